/*
 * Pins down how the text helpers cut up, trim, compare and replace strings. The readers share a
 * convention: the caller owns a 1-based cursor, passed by reference, and a read moves it on, so
 * calls can be chained along one line. Where the cursor stops therefore matters as much as the
 * text returned, and the tests check both.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ReadToChar, SplitsWordsAndStepsPastTheDelimiter) {
  // With no delimiter found, the cursor still moves as if one stood after the text, to length + 2:
  // here 0 + 2.
  int32_t pos = 1;
  EXPECT_EQ(ReadToChar("", pos, ' '), "");
  EXPECT_EQ(pos, 2);

  // A number leaves the cursor on the blank, so the next word read is empty.
  const std::string line = "go wtime 900 btime 900";
  pos = 1;
  EXPECT_EQ(ReadToChar(line, pos, ' '), "go");
  EXPECT_EQ(ReadToChar(line, pos, ' '), "wtime");
  EXPECT_EQ(ReadNumber(line, pos), 900);
  EXPECT_EQ(pos, 13);
  EXPECT_EQ(ReadToChar(line, pos, ' '), "");
  EXPECT_EQ(ReadToChar(line, pos, ' '), "btime");
  EXPECT_EQ(ReadToChar(line, pos, ' '), "900");
  EXPECT_EQ(pos, 24);  // length + 2
  EXPECT_EQ(ReadToChar(line, pos, ' '), "");
  EXPECT_EQ(pos, 25);

  // Adjacent delimiters are not merged: the second blank ends an empty word of its own.
  pos = 1;
  const std::string twoBlanks = "go  depth";
  EXPECT_EQ(ReadToChar(twoBlanks, pos, ' '), "go");
  EXPECT_EQ(ReadToChar(twoBlanks, pos, ' '), "");
  EXPECT_EQ(ReadToChar(twoBlanks, pos, ' '), "depth");

  // Delimiter 0 takes the rest of the line, blanks included.
  pos = 3;
  EXPECT_EQ(ReadToChar("x C:/book file.dat", pos, '\0'), "C:/book file.dat");
}

// A line end is a CR, if present, together with the whole run of LFs behind it. So three LFs in a
// row part only two lines, while a second CR begins a new end and yields an empty line.
TEST(ReadLine, EndsLinesAtCrLfOrEitherAlone) {
  struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\n\nb", {"a", "b"}},   {"a\r\rb", {"a", "", "b"}}, {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\n\nb\n", {"a", "b"}}, {"one", {"one"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    int32_t pos = 1;
    while (pos <= int32_t(c.text.size())) got.push_back(ReadLine(c.text, pos));
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

// There is no sign or blank handling: anything but a digit in front gives 0 and leaves the cursor
// in place. Large values wrap at 32 bits, so 4294967306 (2^32 + 10) reads as 10 while the cursor
// still passes all ten digits.
TEST(ReadNumber, ReadsDigitsOnlyAndWraps) {
  struct {
    std::string text;
    int32_t value, pos;
  } cases[] = {
      {"12abc", 12, 3},
      {"-5", 0, 1},
      {" 7", 0, 1},
      {"4294967306", 10, 11},
      {"2147483648", -2147483647 - 1, 11},
      {"", 0, 1},
      {"007", 7, 4},
  };
  for (const auto& c : cases) {
    int32_t pos = 1;
    EXPECT_EQ(ReadNumber(c.text, pos), c.value) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
}

TEST(SkipBlanks, SkipsBlanksAndTabsOnly) {
  int32_t pos = 1;
  // The cursor stops on the CR at 4, which is not skipped.
  SkipBlanks(" \t \rx", pos);
  EXPECT_EQ(pos, 4);
  pos = 1;
  SkipBlanks("   ", pos);
  EXPECT_EQ(pos, 4);
}

// A delimiter that ends the text does not count: "Foo value" comes back whole, with the cursor at
// length + 1, but one more blank makes it match.
TEST(ReadToText, FindsTheDelimiterOnlyWithSomethingAfterIt) {
  struct {
    std::string text;
    std::string word;
    int32_t pos;
  } cases[] = {
      {"Hash value 32", "Hash ", 11}, {"Clear Hash", "Clear Hash", 11},
      {"Foo value", "Foo value", 10}, {"Foo value ", "Foo ", 10},
      {"valuevalue x", "", 6},
  };
  for (const auto& c : cases) {
    int32_t pos = 1;
    EXPECT_EQ(ReadToText(c.text, pos, "value"), c.word) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
  int32_t pos = 1;
  const std::string option = "Hash value 32";
  EXPECT_EQ(TrimmedCopy(ReadToText(option, pos, "value")), "Hash");
  // ReadToText left the cursor on the blank at 11, where ReadNumber would give 0.
  SkipBlanks(option, pos);
  EXPECT_EQ(ReadNumber(option, pos), 32);
}

TEST(Trim, RemovesBlanksOnlyAtBothEnds) {
  struct {
    std::string text, want;
  } cases[] = {
      {"  Hash  ", "Hash"}, {"\tx ", "\tx"}, {"a b", "a b"},
      {"\r\n", "\r\n"},     {"   ", ""},     {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimmedCopy(c.text), c.want);
    std::string inPlace = c.text;
    TrimSpaces(inPlace);
    EXPECT_EQ(inPlace, c.want);
  }
}

// '@' and '[' are the ASCII neighbours of 'A' and 'Z', so they catch a range that is off by one.
TEST(LowerChar, ChangesAsciiCapitalsOnly) {
  EXPECT_EQ(LowerChar('A'), 'a');
  EXPECT_EQ(LowerChar('Z'), 'z');
  EXPECT_EQ(LowerChar('a'), 'a');
  EXPECT_EQ(LowerChar('@'), '@');
  EXPECT_EQ(LowerChar('['), '[');
  EXPECT_EQ(LowerChar(char(0xC4)), char(0xC4));
  EXPECT_EQ(LowerCase("Book File \xC4Z@"), "book file \xC4z@");
}

TEST(FindSortedName, MatchesExactlyInByteOrder) {
  const std::string names[] = {
      "Aspiration Window", "Book File", "Clear Hash", "Hash", "MultiPV", "Ponder", "hash",
      "\xC4rger",  // above every ASCII name: bytes compare unsigned
  };
  // The last valid index, not the count.
  const int32_t high = 7;
  struct {
    std::string key;
    bool found;
    int32_t index;
  } cases[] = {
      {"Book File", true, 1}, {"book file", false, 6},        {"Hash", true, 3},
      {"Hash ", false, 4},    {"Aspiration Window", true, 0}, {"A", false, 0},
      {"hash", true, 6},      {"\xC4rger", true, 7},          {"\xFF", false, 7},
  };
  for (const auto& c : cases) {
    // On a miss the index is where the key would be inserted ("Hash " gives 4, before "MultiPV"),
    // except that a key above all names stays at high: "\xFF" gives 7, not 8.
    int32_t index = -1;
    EXPECT_EQ(FindSortedName(names, high, c.key, index), c.found) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  struct {
    std::string text, find, repl, want;
  } cases[] = {
      {"a\r\n\r\nb", "\r\n", " ", "a  b"},
      {"abc", "x", "y", "abc"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"aaaa", "aa", "b", "bb"},
      {"xyx", "x", "", "y"},
      {"line\r\n", "\r\n", " ", "line "},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceAll(text, c.find, c.repl);
    EXPECT_EQ(text, c.want);
  }
  EXPECT_EQ(PosFrom("b", "abab", 3), 4);
  // A start below 1 searches from the first character; 0 means not found.
  EXPECT_EQ(PosFrom("b", "abab", -4), 2);
  EXPECT_EQ(PosFrom("abc", "ab", 1), 0);
}

}  // namespace
