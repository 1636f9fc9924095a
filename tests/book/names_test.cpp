/*
 * Checks how ReadBookNames splits a text file into code, name and rest. Each test writes a
 * temporary file or names a missing one, reads it into the emptied global table, and compares
 * BookNames and BookNameCount.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"

namespace {

struct TNamesCase {
  const char* Title;
  std::string Text;
  std::vector<TBookName> Expected;
};

// Each test runs in its own process, possibly at the same time as the others.
std::string WriteTemp(const std::string& text) {
  const std::string path = testing::TempDir() + "kpx_names_" + std::to_string(getpid()) + ".txt";
  // The stream is a temporary, so the file is flushed and closed before the path is returned; each
  // case overwrites the one before.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void ReadFresh(const std::string& path) {
  // Table and count are separate globals and must be reset together, or earlier names would
  // remain.
  BookNames.clear();
  BookNameCount = 0;
  ReadBookNames(path);
}

TEST(BookNames, LineRules) {
  const std::vector<TNamesCase> cases = {
      {"line ends CR LF, LF and CR",
       "A00\tPolish\tb2b4\r\nB01\tScandinavian\te2e4 d7d5\nC00\tFrench\te2e4 e7e6\r",
       {{"A00", "Polish", "b2b4"},
        {"B01", "Scandinavian", "e2e4 d7d5"},
        {"C00", "French", "e2e4 e7e6"}}},
      {"code cut to three characters", "ABCDE\tName\tRest\n", {{"ABC", "Name", "Rest"}}},
      {"rest keeps its tabs", "A00\tName\tx\ty\n", {{"A00", "Name", "x\ty"}}},
      {"last line without a line break",
       "A00\tN\tr\nB11\tM\ts",
       {{"A00", "N", "r"}, {"B11", "M", "s"}}},
      {"last line of one character is not read", "A00\tN\tr\nZ", {{"A00", "N", "r"}}},
      {"missing tab takes the next line",
       "A00\tOnlyName\nB01\tN\tR\n",
       {{"A00", "OnlyName\nB01", "N\tR"}}},
      {"empty lines of LF are skipped",
       "A00\tN\tr\n\n\nB01\tM\ts\n",
       {{"A00", "N", "r"}, {"B01", "M", "s"}}},
      {"empty file", "", {}},
  };
  for (const TNamesCase& c : cases) {
    SCOPED_TRACE(c.Title);
    ReadFresh(WriteTemp(c.Text));
    // Stops here on a wrong count, so the loop cannot index past the table.
    ASSERT_EQ(BookNameCount, static_cast<int32_t>(c.Expected.size()));
    for (size_t i = 0; i < c.Expected.size(); ++i) {
      EXPECT_EQ(BookNames[i].Code, c.Expected[i].Code);
      EXPECT_EQ(BookNames[i].Name, c.Expected[i].Name);
      EXPECT_EQ(BookNames[i].Rest, c.Expected[i].Rest);
    }
  }
}

TEST(BookNames, TableGrowsByDoubling) {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "A0" + std::to_string(i) + "\tName\tMoves\n";
  ReadFresh(WriteTemp(text));
  EXPECT_EQ(BookNameCount, 5);
  // The size includes spare entries: the fifth name no longer fits in 4, so the table doubles to
  // 8. Only BookNameCount tells how many are filled.
  EXPECT_EQ(BookNames.size(), 8u);
  EXPECT_EQ(BookNames[4].Code, "A04");
}

TEST(BookNames, MissingFileLeavesTheTableEmpty) {
  ReadFresh(testing::TempDir() + "kpx_no_such_names.txt");
  EXPECT_EQ(BookNameCount, 0);
  // Not even spare entries are made when the file cannot be opened.
  EXPECT_TRUE(BookNames.empty());
}

}  // namespace
