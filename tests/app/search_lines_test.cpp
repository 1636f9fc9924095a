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
const std::string PinnedFirst = "position fen 4r2k/4N1pp/8/8/8/8/PPP2PPP/4K2R w K - 0 1";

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

TEST(SearchLines, LinesThatNameNoMoveAreNotPrinted) {
  // Above the root, before the first root move and after the last, there is no current
  // line and no root move: the statistics come alone. The first search of the program
  // once announced "currmove 0000 currmovenumber 1", every iteration's end "currmove 0000
  // currmovenumber 0", and the statistics there an empty "currline".
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name UCI_ShowCurrLine value true");
  for (const char* go : {"go depth 2", "go depth 3"}) {
    const Output lines = Search(engine, "position startpos", go);
    ASSERT_GE(lines.size(), 3u) << go;
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return StartsWith(l, "info time ");
    });
    ASSERT_NE(first, lines.end()) << go;
    EXPECT_TRUE(StartsWith(*first, "info time 0 nodes 1 ")) << go << ": " << *first;
    EXPECT_TRUE(StartsWith(lines[lines.size() - 2], "info time ")) << go;
    int roots = 0;
    for (const std::string& line : lines) {
      EXPECT_FALSE(StartsWith(line, "info currline") && line.size() <= 14) << go;
      EXPECT_EQ(line.find("0000"), std::string::npos) << go << ": " << line;
      if (StartsWith(line, "info currmove ") && ++roots == 1) {
        EXPECT_NE(line.find(" currmovenumber 1"), std::string::npos) << go << ": " << line;
      }
    }
    EXPECT_GT(roots, 20) << go;
  }
}
