// Numbers, byte sizes and durations as text, by the regional settings read at start-up.
#pragma once

#include <cstdint>
#include <string>

struct TNumberLocale {
  std::string DecimalSep = ".";
  std::string ThousandSep = ",";
  int32_t GroupSize = 0;
  int32_t FractionGroupSize = 0;
  int32_t LeadingZero = 2;
  std::string ListSep = ";";
  std::string TimeSep = ":";
};

// The settings every locale-dependent text uses. Tests may overwrite them.
extern TNumberLocale NumberLocale;

enum TTimeDisplay : uint8_t { tdDays = 0, tdShort = 3, tdSeconds = 4 };

void LoadNumberLocale();
std::string FormatNumber(int64_t value, bool useLocale, int32_t places);
std::string NumToStr(int64_t value);
std::string NumToStrPlaces(int64_t value, int32_t places);
std::string NumToStrFixed(int64_t value, bool useLocale);
std::string SizeToStr(int64_t bytes);
std::string MsToStr(int64_t ms, TTimeDisplay display);
