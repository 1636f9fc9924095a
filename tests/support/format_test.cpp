#include "support/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The settings of a typical English locale: ".", ",", grouping "3;0", leading zero.
class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved because the tests overwrite the global, one of them with the settings of the host.
    saved_ = NumberLocale;
    NumberLocale = TNumberLocale{};
    NumberLocale.ThousandSep = ",";
    NumberLocale.DecimalSep = ".";
    // Must follow the reset above, since SetGrouping stores its sizes in NumberLocale and the
    // reset would wipe them.
    SetGrouping("3;0");
    NumberLocale.LeadingZero = 1;
    NumberLocale.ListSep = ",";
    NumberLocale.TimeSep = ":";
  }
  void TearDown() override { NumberLocale = saved_; }

 private:
  TNumberLocale saved_;
};

struct NumberCase {
  // A scaled whole number: the size of places says how many of its last digits are the fraction.
  // So 150 with places -2 is 1.50, shown as "1.5", while 123 with places 2 is "1.23".
  int64_t value;
  int32_t places;
  const char* want;
};

TEST_F(FormatTest, WholeAndDecimalNumbers) {
  const NumberCase cases[] = {
      {0, 0, "0"},
      {999, 0, "999"},
      {1000, 0, "1,000"},
      {1234567, 0, "1,234,567"},
      {9223372036854775807, 0, "9,223,372,036,854,775,807"},
      // Negative places drop trailing zeros, and the point with them.
      {150, -2, "1.5"},
      {100, -2, "1"},
      {5, -2, "0.05"},
      {1234, -1, "123.4"},
      {1230, -1, "123"},
      {0, -2, "0"},
      {123456, -2, "1,234.56"},
      // Positive places always show every fraction digit.
      {123, 2, "1.23"},
      {5, 2, "0.05"},
      {0, 2, "0.00"},
      {100, 2, "1.00"},
      {123456789, 2, "1,234,567.89"},
      {1000000, 3, "1,000.000"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(NumToStrPlaces(c.value, c.places), c.want) << c.value << " " << c.places;
  EXPECT_EQ(NumToStr(1000), "1,000");
}

TEST_F(FormatTest, LocaleSeparatorsAndLeadingZero) {
  NumberLocale.LeadingZero = 0;
  EXPECT_EQ(NumToStrPlaces(5, 2), ".05");
  EXPECT_EQ(NumToStrPlaces(5, -2), ".05");
  EXPECT_EQ(NumToStrPlaces(105, 2), "1.05");
  // Fixed settings ignore the locale, leading zero included.
  EXPECT_EQ(FormatNumber(5, false, 2), "0.05");

  NumberLocale.DecimalSep = ",";
  NumberLocale.ThousandSep = "\xA0\xA0";  // multi-byte separators stay whole
  EXPECT_EQ(NumToStrPlaces(1234567, 2),
            "12\xA0\xA0"
            "345,67");
  EXPECT_EQ(NumToStrFixed(12345, false), "12,345");
  EXPECT_EQ(FormatNumber(123456789, false, 2), "1,234,567.89");

  SetGrouping("0");  // the fallback when the grouping cannot be read
  EXPECT_EQ(NumToStr(12345), "12345");
  EXPECT_EQ(NumToStrFixed(12345, false), "12,345");
}

TEST_F(FormatTest, GroupingText) {
  struct {
    const char* text;
    int32_t group, fraction;
  } cases[] = {
      {"3;0", 3, 0}, {"3;2;0", 3, 2}, {"0", 0, 0}, {"3", 3, 0},
      {"x;2", 3, 2}, {"4;y", 4, 0},   {"", 3, 0},
  };
  for (const auto& c : cases) {
    SetGrouping(c.text);
    EXPECT_EQ(NumberLocale.GroupSize, c.group) << c.text;
    EXPECT_EQ(NumberLocale.FractionGroupSize, c.fraction) << c.text;
  }
  // Integer digits repeat the first group size; fraction digits use the second.
  SetGrouping("2;2;0");
  EXPECT_EQ(NumToStrPlaces(1234567, 4), "1,23.45,67");
}

TEST_F(FormatTest, SizeToStr) {
  struct {
    int64_t bytes;
    const char* want;
  } cases[] = {
      {0, "0 B"},
      {1023, "1,023 B"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      {10239, "9.99 KB"},
      {10240, "10 KB"},
      {102400, "100 KB"},
      {1048575, "1,023 KB"},
      {1048576, "1 MB"},
      {1310720, "1.25 MB"},
      {20971520, "20 MB"},
      {2147483648, "2 GB"},
      {int64_t(1) << 50, "1 PB"},
      {(int64_t(1) << 60) - 1, "1,023 PB"},
      {int64_t(1) << 60, "1 EB"},
      {9223372036854775807, "7.99 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeToStr(c.bytes), c.want) << c.bytes;
}

TEST_F(FormatTest, MsToStr) {
  struct {
    int64_t ms;
    TTimeDisplay display;
    const char* want;
  } cases[] = {
      {15, tdSeconds, "0.015"},
      {12500, tdSeconds, "12.500"},
      {59999, tdSeconds, "59.999"},
      {60000, tdSeconds, "1:00.000"},
      {75500, tdSeconds, "1:15.500"},
      {600000, tdSeconds, "10:00.000"},
      {3600000, tdSeconds, "1:00:00.000"},
      {3661001, tdSeconds, "1:01:01.001"},
      {1234, tdDays, "0:00:01.234"},
      {86400000, tdDays, "1 day,0:00:00.000"},
      {90061001, tdDays, "1 day,1:01:01.001"},
      {172800000, tdDays, "2 days,0:00:00.000"},
      {86399999, tdDays, "23:59:59.999"},
      // From (2^32 - 1) s on the split saturates.
      {4294967295000, tdSeconds, "999:59:59.099"},
      // A wrapped clock's negative limit reads as a signed duration, not as garbage.
      {-57000, tdSeconds, "-57.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(MsToStr(c.ms, c.display), c.want) << c.ms;

  NumberLocale.TimeSep = ".";
  NumberLocale.DecimalSep = ",";
  NumberLocale.ListSep = ";";
  EXPECT_EQ(MsToStr(90061001, tdDays), "1 day;1.01.01,001");
}

TEST_F(FormatTest, LoadNumberLocaleFillsEveryItem) {
  // The separators depend on the host's locale, so the checks cover little more than that each one
  // is filled.
  LoadNumberLocale();
  EXPECT_FALSE(NumberLocale.DecimalSep.empty());
  EXPECT_LE(NumberLocale.DecimalSep.size(), 3u);
  EXPECT_FALSE(NumberLocale.ThousandSep.empty());
  EXPECT_FALSE(NumberLocale.ListSep.empty());
  EXPECT_FALSE(NumberLocale.TimeSep.empty());
  EXPECT_EQ(NumberLocale.LeadingZero, 1);
}

}  // namespace
