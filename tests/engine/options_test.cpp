// "setoption": name and value reading, lookup, kinds, clamping and missing values.
#include "engine/options.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/flags.h"
#include "engine/report.h"

namespace {

// Runs each command against the global option table and collects what the engine prints in output.
class SetOption : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    InitOptionNames();
    // Has to follow ResetOptions, which turns the own book on again.
    Options[opOwnBook].Value = 0;  // keeps "Book File" from loading a book
    DebugMode = true;
    CapturedOutput = &output;
  }
  void TearDown() override {
    // The pointer leads to a member of this fixture, so it is cleared before the string is
    // destroyed.
    CapturedOutput = nullptr;
    DebugMode = false;
    ResetOptions();
  }
  // The line as the interpreter passes it: the read position just after "setoption ".
  void Set(const std::string& arguments) {
    std::string line = "setoption " + arguments;
    // Positions count from 1: "setoption " has ten characters, so the arguments begin at 11.
    int32_t pos = 11;
    SetOptionCommand(line, pos);
  }
  std::string output;
};

struct TValueCase {
  const char* arguments;
  TOptionIndex option;
  int32_t value;
};

}  // namespace

TEST_F(SetOption, SpinAndCheckValuesAreReadAndClamped) {
  // Numbers are read up to the first character that does not fit and then clamped to the option's
  // range, so "12abc" gives 12 and a lone "-" gives 0. A check option is on for the exact word
  // "true" and off for anything else.
  const TValueCase cases[] = {
      {"name MultiPV value 1000", opMultiPV, 512},
      {"name MultiPV value 0", opMultiPV, 1},
      {"name MultiPV value 7", opMultiPV, 7},
      {"name MultiPV", opMultiPV, 1},  // no value reads 0, clamped
      {"name Draw Score value -50", opDrawScore, -50},
      {"name Draw Score value -40000", opDrawScore, -32733},
      {"name Draw Score value 40000", opDrawScore, 32733},
      {"name Draw Score value -", opDrawScore, 0},
      {"name Selectivity value 12abc", opSelectivity, 12},
      {"name Selectivity value  \t 30", opSelectivity, 30},  // blanks after "value" skipped
      {"name  Book Accept   value 9", opBookAccept, 9},      // the name is trimmed
      {"name Ponder value true", opPonder, 1},
      {"name Ponder value True", opPonder, 0},
      {"name Ponder value 1", opPonder, 0},
      {"name Futility Pruning value true", opFutilityPruning, 1},
      {"name Futility Pruning", opFutilityPruning, 0},  // no value: false
  };
  for (const TValueCase& c : cases) {
    // A value no case expects, so a command that leaves the option untouched fails.
    Options[c.option].Value = 99;
    Set(c.arguments);
    EXPECT_EQ(Options[c.option].Value, c.value) << c.arguments;
  }
  // Output gathers over the whole loop: clamping and missing values are silent in every case.
  EXPECT_EQ(output, "");
}

TEST_F(SetOption, StringTakesTheWholeRestOfTheLine) {
  Set("name Book File value my book.dat  ");
  // Trailing blanks stay, unlike those around a name. Without a value the text becomes empty
  // instead of keeping what it had.
  EXPECT_EQ(Options[opBookFile].Text, "my book.dat  ");
  Set("name Book File");
  EXPECT_EQ(Options[opBookFile].Text, "");
}

TEST_F(SetOption, NamesAreMatchedInAnyCaseAndValuesKeepTheirs) {
  const struct {
    const char* arguments;
    TOptionIndex option;
    int32_t value;
  } cases[] = {
      {"name multipv value 5", opMultiPV, 5},
      {"name MultiPv value 6", opMultiPV, 6},
      {"name MultiPV  value 7", opMultiPV, 7},  // trailing blanks are trimmed
      {"name Random Value value 30", opRandomValue, 30},
      // The name itself holds the word "value" in the case that ends a name.
      {"name random value value 20", opRandomValue, 20},
      {"name RANDOM VALUE value 40", opRandomValue, 40},
  };
  // The values are not preset here, but neighbouring cases for the same option expect different
  // numbers, so an ignored command still fails.
  for (const auto& c : cases) {
    Set(c.arguments);
    EXPECT_EQ(Options[c.option].Value, c.value) << c.arguments;
  }
  Set("name book file value My Book.DAT");
  EXPECT_EQ(Options[opBookFile].Text, "My Book.DAT");
  Set("name nalimovpath value /tb");
  // The beginning of a name is no match. As the output holds this one message, all the commands
  // before it, nalimovpath in lower case included, were silent.
  Set("name Multi value 5");
  EXPECT_EQ(output, "info string Unknown string \"Multi\"\n");
}

// Unlike other unknown names, these two produce no message.
TEST_F(SetOption, NalimovNamesAreIgnoredSilently) {
  Set("name NalimovPath value /tb");
  Set("name NalimovCache value 32");
  EXPECT_EQ(output, "");
}

TEST_F(SetOption, AWordOtherThanNameIsReportedAndReadAsName) {
  Set("nom Ponder value true");
  // The wrong keyword does not stop the command: the option is set and the word reported.
  EXPECT_EQ(Options[opPonder].Value, 1);
  EXPECT_EQ(output, "info string Unknown string \"nom\"\n");
}

TEST(OptionTable, NamesAreSortedForTheBinarySearch) {
  InitOptionNames();
  // Strictly less, so a duplicate name fails as well as a misplaced one.
  for (int32_t i = 1; i < OptionCount; ++i) EXPECT_LT(OptionNames[i - 1], OptionNames[i]);
  ResetOptions();
  EXPECT_EQ(Options[opBookFile].Text, "ECO.dat");
  EXPECT_EQ(OptionValue(opOwnBook), 1);
  EXPECT_EQ(OptionValue(opStylePassiveActive), 100);
}
