#include "engine/setup.h"

// TODO(position): stubs until the set-up lands.
void NewGame() {}
void ReadPositionText(const std::string&, int32_t&, std::string&) {}
