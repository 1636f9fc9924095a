#include "support/format.h"

// TODO(support): stubs until the formatting lands.
TNumberLocale NumberLocale;
void LoadNumberLocale() {}
std::string FormatNumber(int64_t value, bool, int32_t) { return std::to_string(value); }
std::string NumToStr(int64_t value) { return std::to_string(value); }
std::string NumToStrPlaces(int64_t value, int32_t) { return std::to_string(value); }
std::string NumToStrFixed(int64_t value, bool) { return std::to_string(value); }
std::string SizeToStr(int64_t bytes) { return std::to_string(bytes); }
std::string MsToStr(int64_t ms, TTimeDisplay) { return std::to_string(ms); }
