// "info currline" and "info refutation" name the moves of the line being searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "search_protocol.h"

using namespace searchtest;

namespace {

// The knight on e7 is pinned: its moves, which the generator lists first, are dropped
// from the root moves, so a root move's place in the legal list is not its place in the
// generated list.
const std::string PinnedFirst =
    "position fen 4r2k/4N1pp/8/8/8/8/PPP2PPP/4K2R w K - 0 1";

std::string FirstWordAfter(const std::string& line, const std::string& prefix) {
  const std::string rest = line.substr(prefix.size());
  return rest.substr(0, rest.find(' '));
}

// Each line with the prefix must begin with the root move last named by "info currmove".
// Returns how many non-empty such lines there were.
int ExpectLinesStartWithTheRootMove(const Output& lines, const std::string& prefix) {
  std::string rootMove;
  int checked = 0;
  for (const std::string& line : lines) {
    if (StartsWith(line, "info currmove ")) rootMove = FirstWordAfter(line, "info currmove ");
    if (!StartsWith(line, prefix) || line.size() == prefix.size()) continue;
    EXPECT_EQ(FirstWordAfter(line, prefix), rootMove) << line;
    ++checked;
  }
  return checked;
}

}  // namespace

TEST(SearchLines, RefutationsBeginWithTheRootMoveSearched) {
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name UCI_ShowRefutations value true");
  const Output lines = Search(engine, PinnedFirst, "go depth 4");
  ASSERT_FALSE(lines.empty());
  EXPECT_GT(ExpectLinesStartWithTheRootMove(lines, "info refutation "), 10);
}

TEST(SearchLines, CurrentLinesBeginWithTheRootMoveSearched) {
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name UCI_ShowCurrLine value true");
  // The current line comes with the statistics printed once a second.
  const Output lines = Search(engine, PinnedFirst, "go movetime 2300");
  ASSERT_FALSE(lines.empty());
  EXPECT_GE(ExpectLinesStartWithTheRootMove(lines, "info currline "), 2);
}

TEST(SearchLines, TheCurrentLineOutsideTheTreeHasNoMoves) {
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name UCI_ShowCurrLine value true");
  // The statistics before the first iteration and after the last come from the driver,
  // above the root: their current line is empty.
  const Output lines = Search(engine, "position startpos", "go depth 2");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Count(lines, "info currline"), 2);
  const auto first = std::find(lines.begin(), lines.end(), "info currline ");
  ASSERT_NE(first, lines.end());
  EXPECT_TRUE(StartsWith(*(first - 1), "info time 0 nodes 1 "));
  EXPECT_EQ(lines[lines.size() - 2], "info currline ");
  EXPECT_TRUE(StartsWith(lines[lines.size() - 3], "info time "));
}
