#include "engine/options.h"

// TODO(frontend): stubs until the option table lands.
TOption Options[OptionCount];
std::string OptionNames[OptionCount];
void ResetOptions() {}
void InitOptionNames() {}
std::string OptionLine(int32_t) { return ""; }
void SetOptionCommand(const std::string&, int32_t&) {}
void ApplyOption(int32_t) {}
