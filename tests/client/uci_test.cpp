/*
 * Checks the reading of an engine's UCI output. ReadInfoLine fills a TEngineInfo and returns
 * whether the line was full, that is, had a depth, a score and moves; BestMoveOf picks the move
 * from a bestmove line. A line that is not full can still fill some fields, so the result has to
 * be looked at before they are used.
 */
#include "client/uci.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(InfoLine, ReadsTheFieldsOfALineWithDepthScoreAndMoves) {
  struct TCase {
    std::string Line;
    bool Full;
    int32_t Depth, MultiPv, Score;
    bool Mate, Bound;
    int64_t Nps;
    std::vector<std::string> Pv;
  };
  // Time is in milliseconds: 5000 nodes in 250 make 5000 * 1000 / 250 = 20000 per second. For a
  // mate, Score holds the number of moves, negative when the engine is being mated. Whatever
  // follows "string" is free text, so the pv there is not read.
  const std::vector<TCase> cases = {
      {"info depth 8 seldepth 12 score cp 35 nodes 200000 nps 1000000 time 200 pv e2e4 e7e5",
       true,
       8,
       1,
       35,
       false,
       false,
       1000000,
       {"e2e4", "e7e5"}},
      // Without nps the speed comes from the nodes and the time.
      {"info depth 3 score cp -20 nodes 5000 time 250 pv d2d4",
       true,
       3,
       1,
       -20,
       false,
       false,
       20000,
       {"d2d4"}},
      {"info multipv 2 depth 5 score mate -3 pv h7h8q hashfull 10",
       true,
       5,
       2,
       -3,
       true,
       false,
       0,
       {"h7h8q"}},
      {"info depth 9 score cp 80 lowerbound pv g1f3", true, 9, 1, 80, false, true, 0, {"g1f3"}},
      // Not a full line: no moves, no score, a bad number, a text.
      {"info depth 4 score cp 10 nodes 99", false, 4, 1, 10, false, false, 0, {}},
      {"info depth 4 nodes 99 pv e2e4", false, 4, 1, 0, false, false, 0, {"e2e4"}},
      {"info depth 4 score cp x pv e2e4", false, 4, 1, 0, false, false, 0, {"e2e4"}},
      {"info depth 4 score cp 5 string pv e2e4", false, 4, 1, 5, false, false, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // A fresh object for each row keeps fields from carrying over; lines that name no multipv are
    // expected to give 1.
    TEngineInfo info;
    EXPECT_EQ(ReadInfoLine(c.Line, info), c.Full);
    EXPECT_EQ(info.Depth, c.Depth);
    EXPECT_EQ(info.MultiPv, c.MultiPv);
    EXPECT_EQ(info.Score, c.Score);
    EXPECT_EQ(info.Mate, c.Mate);
    EXPECT_EQ(info.Bound, c.Bound);
    EXPECT_EQ(info.Nps, c.Nps);
    EXPECT_EQ(info.Pv, c.Pv);
  }
  TEngineInfo info;
  EXPECT_FALSE(ReadInfoLine("bestmove e2e4", info));
}

TEST(BestMoveLine, GivesTheMoveOfABestmoveLineOnly) {
  EXPECT_EQ(BestMoveOf("bestmove e2e4 ponder e7e5"), "e2e4");
  EXPECT_EQ(BestMoveOf("bestmove 0000"), "0000");
  // A bestmove line without a move gives the same empty text as a line of another kind.
  EXPECT_EQ(BestMoveOf("bestmove"), "");
  EXPECT_EQ(BestMoveOf("info depth 1 pv e2e4"), "");
}

}  // namespace
