// Numbers, byte sizes and durations as text, by the regional settings read at start-up.
#pragma once

#include <cstdint>
#include <string>

// The regional settings. The initial values are the ones used for items that
// cannot be read (no grouping, no leading zero).
struct TNumberLocale {
  std::string DecimalSep = ".";
  std::string ThousandSep = ",";
  int32_t GroupSize = 0;
  int32_t FractionGroupSize = 0;
  int32_t LeadingZero = 2;  // only 1 asks for a zero before a bare fraction
  std::string ListSep = ";";
  std::string TimeSep = ":";
};

// The settings every locale-dependent text uses. Tests may overwrite them.
extern TNumberLocale NumberLocale;

enum TTimeDisplay : uint8_t { tdDays = 0, tdShort = 3, tdSeconds = 4 };

// Fills NumberLocale from the user's regional settings; once, at start-up.
void LoadNumberLocale();
// Sets the group sizes from a grouping text such as "3;0" or "3;2;0": the first
// field (3 when it is no number) groups the integer digits, the second (0 when
// missing) the fraction digits.
void SetGrouping(const std::string& grouping);
// value / 10^|places| with |places| fraction digits: all of them for places > 0,
// up to the last non-zero one for places < 0, none for 0. The separators are the
// locale's when useLocale is set, else ".", "," with groups of three.
std::string FormatNumber(int64_t value, bool useLocale, int32_t places);
std::string NumToStr(int64_t value);                        // whole, locale grouping
std::string NumToStrPlaces(int64_t value, int32_t places);  // with the locale
std::string NumToStrFixed(int64_t value, bool useLocale);   // whole number
// Bytes with a binary unit and up to three significant digits: "1.5 KB", "20 MB".
std::string SizeToStr(int64_t bytes);
// A duration in ms with three decimals: tdSeconds gives "12.500" below a minute
// and "1:15.500" above, tdDays "0:00:01.234" or "1 day,1:01:01.001".
std::string MsToStr(int64_t ms, TTimeDisplay display);
