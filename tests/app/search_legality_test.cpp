// Nodes whose tried moves all leave the king capturable: a pinned piece makes no mate.
#include <gtest/gtest.h>

#include <string>

#include "search_protocol.h"

using namespace searchtest;

namespace {

// The last principal line whose moves begin with the given move.
std::string LastLineOf(const Output& lines, const std::string& move) {
  std::string found;
  for (const std::string& line : PrincipalLines(lines)) {
    if (line.find(" pv " + move + " ") != std::string::npos) found = line;
  }
  return found;
}

}  // namespace

TEST(SearchLegality, AStalemateWithAPinnedPieceIsADraw) {
  // After b5-b6 Black has only the moves of its pinned knight: stalemate, not mate.
  const std::string position = "position fen k1K5/1n6/8/1P1B4/8/8/8/8 w - - 0 1";
  EngineProcess engine;
  Start(engine);
  Output lines = Search(engine, position, "go depth 2");
  EXPECT_NE(BestMove(lines), "b5b6");
  EXPECT_TRUE(IsLegal(position, BestMove(lines)));

  // Every root move gets its line; the draw is worth "Draw Score" to the engine.
  engine.Send("setoption name MultiPV value 40");
  engine.Send("setoption name Draw Score value 50");
  lines = Search(engine, position, "go depth 2");
  const std::string line = LastLineOf(lines, "b5b6");
  EXPECT_EQ(Field(line, "depth"), 2) << line;
  EXPECT_NE(line.find(" score cp 50 pv "), std::string::npos) << line;
}

TEST(SearchLegality, AQuiescenceNodeWhoseCapturesAreAllPinnedStandsPat) {
  // At ply 2 Black's only captures are by the knight pinned on e7: that is no reason
  // to see a mate and stop.
  const std::string position = "position fen 4k3/4n3/8/3P4/8/8/8/4R1K1 w - - 0 1";
  EngineProcess engine;
  Start(engine);
  const Output lines = Search(engine, position, "go depth 4");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(IterationDepths(lines), (std::vector<int>{0, 1, 2, 3, 4}));
  for (const std::string& line : PrincipalLines(lines)) {
    if (Field(line, "depth") >= 1) {
      EXPECT_NE(line.find(" score cp "), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(IsLegal(position, BestMove(lines)));
}
