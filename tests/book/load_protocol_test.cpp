// Loading the book as a GUI sees it: the debug reports and when a load happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_files.h"
#include "testutil/engine_process.h"

namespace {

// The lines the engine writes before answering "isready".
std::vector<std::string> UntilReady(EngineProcess& engine) {
  // The answer comes after the output of earlier commands, so the lines are complete without
  // waiting for a fixed time.
  engine.Send("isready");
  std::vector<std::string> lines = engine.ReadUntil("readyok");
  EXPECT_FALSE(lines.empty()) << "no readyok";
  // An empty list means no answer came; pop_back on it would be undefined.
  if (!lines.empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> Command(EngineProcess& engine, const std::string& line) {
  engine.Send(line);
  return UntilReady(engine);
}

bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Each test gets its own engine process, so no book loaded by one test is seen by another.
class BookLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string banner;
    ASSERT_TRUE(engine.ReadLine(banner));
    // Drops whatever this prints, so that later comparisons see only the lines of their own
    // command.
    Command(engine, "debug on");
  }
  std::vector<std::string> SetBookFile(const std::string& path) {
    return Command(engine, "setoption name Book File value " + path);
  }

  // Declared before the engine so that it is destroyed after it: the folder goes only once the
  // engine object is gone.
  TTempDir dir;
  EngineProcess engine;
};

TEST_F(BookLoad, ReportsTheWeightedSlotsCountingTagZeroSlotsWithGroupedDigits) {
  TBookImageBytes image;
  // Slots 0, 20, ... 24640 stay clear of the two set below. With slot 32767 that makes 1234
  // weights, enough to need the comma.
  for (uint32_t slot = 0; slot < 1233; ++slot) image.Set(slot * 20, slot + 1, 1);
  image.Set(32767, 7, 9, 0);  // unused by the probe, but it has a weight
  image.Set(32766, 8, 0);     // used, but without a weight
  WriteFile(dir.File("big.dat"), image.Bytes());
  EXPECT_EQ(
      SetBookFile(dir.File("big.dat")),
      std::vector<std::string>{"info string Book contains 1,234 positions with transpositions"});
}

// Reading no bytes without an error is a valid, empty book, unlike the folder case below.
TEST_F(BookLoad, AnEmptyFileLoadsWithACountOfZero) {
  WriteFile(dir.File("empty.dat"), "");
  EXPECT_EQ(SetBookFile(dir.File("empty.dat")),
            std::vector<std::string>{"info string Book contains 0 positions with transpositions"});
}

TEST_F(BookLoad, AMissingFileIsReportedOnOneLineAndNotRetriedUntilTheFileIsSetAgain) {
  const std::string missing = dir.File("missing.dat");
  const std::vector<std::string> first = SetBookFile(missing);
  ASSERT_EQ(first.size(), 1u);
  // rfind with position 0 matches only at the start of the line.
  EXPECT_EQ(first[0].rfind("info string " + missing + " ", 0), 0u) << first[0];
  // 2 is the system's error number for a file that does not exist (ENOENT).
  EXPECT_NE(first[0].find(" (2)"), std::string::npos) << first[0];

  // A "go" loads a book that is still pending, so silence here shows that the failed try counts as
  // done.
  engine.Send("go depth 1");
  const std::vector<std::string> search = engine.ReadUntil("bestmove");
  ASSERT_FALSE(search.empty());
  EXPECT_FALSE(Mentions(search, missing));

  EXPECT_EQ(SetBookFile(missing), first);
}

TEST_F(BookLoad, AFolderOrAnEmptyNameIsReportedAsAFileThatCannotBeRead) {
  // A folder may open like a file, but reading it fails: that is no book of 0 positions.
  for (const std::string& name : {dir.File(""), std::string()}) {
    // File("") is the folder's own path with a trailing slash.
    const std::vector<std::string> report = SetBookFile(name);
    ASSERT_EQ(report.size(), 1u) << name;
    EXPECT_EQ(report[0].rfind("info string ", 0), 0u) << report[0];
    EXPECT_FALSE(Mentions(report, "Book contains")) << report[0];
    EXPECT_NE(report[0].find(" ("), std::string::npos) << report[0];
  }
}

TEST_F(BookLoad, SettingsLoadOnlyWhileOwnBookIsOn) {
  WriteFile(dir.File("empty.dat"), "");
  const std::vector<std::string> report = {
      "info string Book contains 0 positions with transpositions"};
  EXPECT_TRUE(Command(engine, "setoption name OwnBook value false").empty());
  // The name is kept although nothing loads: switching OwnBook on below reports this very file.
  EXPECT_TRUE(SetBookFile(dir.File("empty.dat")).empty());
  EXPECT_EQ(Command(engine, "setoption name OwnBook value true"), report);
  EXPECT_TRUE(Command(engine, "setoption name OwnBook value true").empty());  // loaded already
  // The path is unchanged, yet setting it loads again; only the repeated OwnBook does not.
  EXPECT_EQ(SetBookFile(dir.File("empty.dat")), report);                      // a new file loads
}

TEST_F(BookLoad, TheFirstGoLoadsTheBookAndLaterOnesDoNot) {
  // Nothing loads the book at start-up; the first "go" loads the default file.
  engine.Send("go depth 1");
  const std::vector<std::string> first = engine.ReadUntil("bestmove");
  // Either report will do, since the default file may or may not be found where the test runs.
  EXPECT_TRUE(Mentions(first, "Book contains") || Mentions(first, "ECO.dat"));
  engine.Send("go depth 1");
  const std::vector<std::string> second = engine.ReadUntil("bestmove");
  // Without this, an engine that never answered would pass the check below, as an empty list
  // mentions nothing.
  ASSERT_FALSE(second.empty());
  EXPECT_FALSE(Mentions(second, "Book contains") || Mentions(second, "ECO.dat"));
}

}  // namespace
