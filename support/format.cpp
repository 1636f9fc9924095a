/*
 * Turns numbers, byte counts and durations into text, with the separators and group sizes held in
 * the global NumberLocale. LoadNumberLocale fills that from the system, and SetGrouping replaces
 * the group sizes alone. FormatNumber lays out the digits for the number and size functions, while
 * MsToStr builds its own fields and takes only separators from the locale.
 */
#include "support/format.h"

#include <cstdint>

#include "platform/platform.h"
#include "support/strings.h"

TNumberLocale NumberLocale;

namespace {

// Holds references, not copies, so the strings must outlive it; both sets used here have static
// storage.
struct TSeparators {
  const std::string& Decimal;
  const std::string& Thousand;
  int32_t Group, FractionGroup;
};

const std::string FixedDecimal = ".";
const std::string FixedThousand = ",";

// Locale texts are kept to three characters.
std::string Cut(const std::string& text) { return text.substr(0, 3); }

std::string ItemOr(const std::string& item, const std::string& fallback) {
  return item.empty() ? fallback : Cut(item);
}

// A whole field such as "3" or "-1"; false for anything else.
bool ParseInt(const std::string& text, int32_t& value) {
  // A sign counts only with something after it, so "-" alone fails in the digit loop and an empty
  // text fails at the next test.
  size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Checked after each digit, so v cannot overflow however long the field is; value stays
    // untouched on failure.
    if (v > INT32_MAX) return false;
  }
  value = int32_t(text[0] == '-' ? -v : v);
  return true;
}

std::string TwoDigits(int64_t n) { return std::string{char('0' + n / 10), char('0' + n % 10)}; }

std::string ThreeDigits(int64_t n) {
  return std::string{char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
}

}  // namespace

void SetGrouping(const std::string& grouping) {
  int32_t pos = 1;
  // pos carries over to the second call, so "3;0" gives groups of 3 before the decimal point and
  // none after it.
  if (!ParseInt(ReadToChar(grouping, pos, ';'), NumberLocale.GroupSize)) NumberLocale.GroupSize = 3;
  if (!ParseInt(ReadToChar(grouping, pos, ';'), NumberLocale.FractionGroupSize))
    NumberLocale.FractionGroupSize = 0;
}

void LoadNumberLocale() {
  const platform::TLocaleItems items = platform::ReadLocaleItems();
  const TNumberLocale fallback;
  NumberLocale.DecimalSep = ItemOr(items.DecimalSep, fallback.DecimalSep);
  NumberLocale.ThousandSep = ItemOr(items.ThousandSep, fallback.ThousandSep);
  // No grouping from the system means size 0, which turns grouping off; an unreadable field gives
  // 3 instead.
  SetGrouping(items.Grouping.empty() ? "0" : items.Grouping);
  // FormatNumber writes the 0 before the decimal separator only for 1, so with 2 a half reads
  // ".5".
  if (!ParseInt(items.LeadingZero, NumberLocale.LeadingZero)) NumberLocale.LeadingZero = 2;
  NumberLocale.ListSep = ItemOr(items.ListSep, fallback.ListSep);
  NumberLocale.TimeSep = ItemOr(items.TimeSep, fallback.TimeSep);
}

// value counts units of the last decimal place, and the sign of places decides on trailing zeros:
// 150 gives "1.50" with places 2 and "1.5" with -2.
std::string FormatNumber(int64_t value, bool useLocale, int32_t places) {
  const TSeparators sep = useLocale
                              ? TSeparators{NumberLocale.DecimalSep, NumberLocale.ThousandSep,
                                            NumberLocale.GroupSize, NumberLocale.FractionGroupSize}
                              : TSeparators{FixedDecimal, FixedThousand, 3, 3};
  // No caller formats a negative value; it gets its sign in front.
  const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  const std::string digits = magnitude > 0 ? std::to_string(magnitude) : std::string();
  const int32_t fraction = places < 0 ? -places : places;
  int32_t n = int32_t(digits.size());
  int32_t i = -fraction;       // position relative to the decimal point
  bool started = places >= 0;  // trailing zeros are shown
  // Built from the right, in reverse, then turned round once.
  std::string reversed;
  // Appends the separator backwards, so one of several characters reads correctly after the final
  // turn.
  const auto prepend = [&reversed](const std::string& s) { reversed.append(s.rbegin(), s.rend()); };
  for (;;) {
    const char d = n >= 1 ? digits[size_t(n - 1)] : '0';
    if (d != '0') {
      started = true;
      reversed += d;
    } else if (started) {
      reversed += '0';
    }
    --n;
    ++i;
    // Leaving before the grouping below keeps 123 from becoming ",123"; the test on i lets a short
    // number such as 5 with places 2 be padded to "05" first.
    if (n < 1 && i > 0) break;
    if (i == 0) {
      if (started) prepend(sep.Decimal);
      // From here on zeros belong to the whole part and must stay: 100 with places -1 is "10".
      started = true;
      if (n >= 1) continue;
      if (!useLocale || NumberLocale.LeadingZero == 1) reversed += '0';
      break;
    }
    if (i < 0) {
      if (sep.FractionGroup > 0 && started && -i % sep.FractionGroup == 0) prepend(sep.Thousand);
    } else if (sep.Group > 0 && i % sep.Group == 0) {
      prepend(sep.Thousand);
    }
  }
  if (value < 0) reversed += '-';
  return std::string(reversed.rbegin(), reversed.rend());
}

std::string NumToStr(int64_t value) { return FormatNumber(value, true, 0); }

std::string NumToStrPlaces(int64_t value, int32_t places) {
  return FormatNumber(value, true, places);
}

std::string NumToStrFixed(int64_t value, bool useLocale) {
  return FormatNumber(value, useLocale, 0);
}

std::string SizeToStr(int64_t bytes) {
  if (bytes < 1024) return NumToStrPlaces(bytes, 0) + " B";
  static const char* const Units[] = {"KB", "MB", "GB", "TB", "PB"};
  for (int u = 0; u < 5; ++u) {
    // Division rounds down: 1536 bytes give 150 hundredths, "1.5 KB", and 10239 give "9.99 KB".
    // Even for PB the scaled product stays near 1.1e18, within 64 bits.
    const int64_t unit = int64_t(1) << (10 * (u + 1));
    // Up to two decimals below 10 units, one below 100, whole numbers above.
    if (bytes < 10 * unit) return NumToStrPlaces(bytes * 100 / unit, -2) + " " + Units[u];
    if (bytes < 100 * unit) return NumToStrPlaces(bytes * 10 / unit, -1) + " " + Units[u];
    if (bytes < 1024 * unit) return NumToStrPlaces(bytes / unit, 0) + " " + Units[u];
  }
  // Pre-divided so that the hundredths cannot overflow.
  return NumToStrPlaces(bytes / 128 * 100 / (int64_t(1) << 53), -2) + " EB";
}

std::string MsToStr(int64_t ms, TTimeDisplay display) {
  // A hard limit from a clock that wrapped through the number reader can be negative.
  if (ms < 0) return "-" + MsToStr(ms == INT64_MIN ? INT64_MAX : -ms, display);
  int64_t hours, minutes, seconds, millis;
  if (ms >= 4294967295000) {  // beyond what the 32-bit split can hold
    hours = 999, minutes = 59, seconds = 59, millis = 99;
  } else {
    const int64_t total = ms / 1000;
    millis = ms % 1000;
    seconds = total % 60;
    minutes = total / 60 % 60;
    hours = total / 3600;
  }
  // From a minute on, seconds alone no longer do: 59999 gives "59.999" but 60000 gives "1:00.000",
  // with "." and ":" as separators.
  if (display == tdSeconds && ms >= 60000) display = tdShort;
  std::string text;
  if (display == tdDays && ms >= 86400000) {
    const int64_t days = ms / 86400000;
    text += std::to_string(days) + " day" + (days > 1 ? "s" : "") + NumberLocale.ListSep;
    // Whole days are already written, so only the rest remains: 90061001 ms is "1 day", the list
    // separator, then "1:01:01.001".
    hours %= 24;
  }
  if (display == tdDays || (display != tdSeconds && hours != 0))
    text += std::to_string(hours) + NumberLocale.TimeSep;
  if (display != tdSeconds) {
    // Minutes lose their leading zero only where they come first in the short form; after hours
    // they keep it, as in "25:01:01.001".
    text += minutes < 10 && hours == 0 && display == tdShort ? std::to_string(minutes)
                                                             : TwoDigits(minutes);
    text += NumberLocale.TimeSep;
  }
  text += display == tdSeconds ? std::to_string(seconds) : TwoDigits(seconds);
  return text + NumberLocale.DecimalSep + ThreeDigits(millis);
}
