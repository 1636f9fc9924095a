// "go mate N": the mate asked for is found, reported as "mate N" and played.
#include <gtest/gtest.h>

#include <string>

#include "search_protocol.h"

using namespace searchtest;

namespace {

struct TMateCase {
  const char* position;
  const char* go;
  const char* move;  // the only move that mates within the distance asked
  const char* score;
};

// The principal lines must not show a mate score that is only an upper bound.
void ExpectNoPseudoMate(const Output& lines) {
  for (const std::string& line : PrincipalLines(lines)) {
    const bool mate = line.find(" score mate ") != std::string::npos;
    EXPECT_FALSE(mate && line.find(" upperbound") != std::string::npos) << line;
  }
}

}  // namespace

TEST(SearchMate, TheMateAskedForIsFoundAndPlayed) {
  const TMateCase cases[] = {
      // Black's pawns can still move: the mate shows only once their moves are made.
      {"position fen 6k1/5ppp/8/8/8/8/8/R6K w - - 0 1", "go mate 1", "a1a8", "mate 1"},
      // The mating queen move is not the first of the root order.
      {"position fen 8/R3Q3/8/K7/8/7k/8/8 w - - 0 1", "go mate 2", "e7g5", "mate 2"},
      // In the quiescence search after Rxf7 Rg7 Re7, Black's only capture is by the
      // pinned rook: that is no mate.
      {"position fen r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go mate 3", "f6a6", "mate 3"},
      // 66 plies asked for: the search stays within its 65 and finds the short mate.
      {"position fen 6k1/5ppp/8/8/8/8/8/R6K w - - 0 1", "go mate 33", "a1a8", "mate 1"},
  };
  EngineProcess engine;
  Start(engine);
  for (const TMateCase& c : cases) {
    const Output lines = Search(engine, c.position, c.go);
    ASSERT_FALSE(lines.empty()) << c.position;
    EXPECT_EQ(BestMove(lines), c.move) << c.position;
    const Output pv = PrincipalLines(lines);
    ASSERT_FALSE(pv.empty());
    EXPECT_NE(pv.back().find(std::string(" score ") + c.score), std::string::npos) << pv.back();
    ExpectNoPseudoMate(lines);
  }
}

TEST(SearchMate, MateZeroStillAnswersALegalMove) {
  EngineProcess engine;
  Start(engine);
  // "mate 128" asks for 256 plies, which the byte of the time control reads as 0.
  for (const char* go : {"go mate 0", "go mate 128"}) {
    const Output lines = Search(engine, "position startpos", go);
    ASSERT_FALSE(lines.empty()) << go;
    EXPECT_TRUE(IsLegal("position startpos", BestMove(lines))) << go;
  }
}

// A quiescence node searches only its captures that reach its threshold. When those all
// walk into a mate, the node is not mated: a move it passed over may escape.
TEST(SearchMate, ACaptureThatWalksIntoAMateProvesNoMate) {
  EngineProcess engine;
  Start(engine);
  // After Rf1-d1 Black's free captures allow Rxd8 mate, but Rxd8-d1 ends it.
  const std::string backRank = "position fen 3r2k1/p4ppp/1p2p3/4b2P/2K5/2N5/Pr4P1/5R2 w - - 0 28";
  Output lines = Search(engine, backRank, "go depth 6");
  EXPECT_EQ(IterationDepths(lines).back(), 6);
  EXPECT_NE(BestMove(lines), "f1d1");
  for (const std::string& line : PrincipalLines(lines)) {
    EXPECT_EQ(line.find(" score mate "), line.find(" score mate -")) << line;  // no mate for White
  }
  // Re6 fxe6 is no mate either; Qxg6 mates in two.
  const std::string position =
      "position fen 5rkr/pp2Rp2/1b1p1Pb1/3P2Q1/2n3P1/2p5/P4P2/4R1K1 w - - 1 1";
  lines = Search(engine, position, "go movetime 1000");
  EXPECT_EQ(BestMove(lines), "g5g6");
  for (const std::string& line : PrincipalLines(lines)) {
    if (line.find(" score mate ") != std::string::npos) {
      EXPECT_NE(line.find(" pv g5g6 "), std::string::npos) << line;
    }
  }
  ASSERT_FALSE(PrincipalLines(lines).empty());
  EXPECT_NE(PrincipalLines(lines).back().find(" score mate 2 "), std::string::npos);
}

// A true mate whose last move is a capture below the horizon: at depth 2 White's second
// move is searched among the captures only, and Bxd4 mates after either pawn move.
TEST(SearchMate, AMateByACaptureBelowTheHorizonIsExact) {
  EngineProcess engine;
  Start(engine);
  const Output lines =
      Search(engine, "position fen 7k/1p3K1p/7P/8/3p4/3P4/8/2B5 w - - 0 1", "go depth 2");
  EXPECT_EQ(BestMove(lines), "c1b2");
  const Output pv = PrincipalLines(lines);
  ASSERT_FALSE(pv.empty());
  EXPECT_NE(pv.back().find(" score mate 2 pv c1b2 "), std::string::npos) << pv.back();
  EXPECT_NE(pv.back().find(" b2d4"), std::string::npos) << pv.back();
}

namespace {

// The last line of each of the rows 1 to `rows` (a single line has no multipv number).
Output LastRows(const Output& lines, int rows) {
  Output last(rows);
  for (const std::string& line : PrincipalLines(lines)) {
    const long long rank = rows == 1 ? 1 : Field(line, "multipv");
    if (rank >= 1 && rank <= rows) last[rank - 1] = line;
  }
  return last;
}

}  // namespace

// A root move already known to be mated is not searched again and keeps its older score,
// which a deeper search may show to be too long a defence. The moves searched after it must
// still take the rows from the moves that now fall to a faster mate. In each case every
// move that lasts longest is mated in two; the row 1 move is the move played.
TEST(SearchMate, EveryRowHoldsTheLongestDefenceFoundWhenEveryMoveIsMated) {
  struct TCase {
    const char* hash;
    const char* rows;
    std::string warmUp;  // searched first in the same process: its table entries stay
    std::string position;
    const char* go;
  };
  const std::string game =
      "position startpos moves d2d4 g8f6 c2c4 g7g6 b1c3 d7d5 c4d5 f6d5 e2e4 d5c3 b2c3 f8g7 "
      "f1c4 c7c5 g1e2 b8c6 c1e3 e8g8 e1g1 c5d4 c3d4 a7a6 a1c1 c8g4 f2f3 g4d7 d4d5 c6e5 g1h1 "
      "g6g5 c4b3 e5d3 d1d3 g7b2 c1e1 a8c8 d3d2 b2e5 f3f4 g5f4 e3f4 e5f4 e2f4 d8b6 e4e5 g8g7 "
      "f4h5 g7h8 e5e6 f7e6 d2b2 e6e5 b2e5 f8f6 h5f6 b6d6 f6e8";
  const TCase cases[] = {
      // The table brings the mate after Rxf6 into the first iteration; the head, Rce8, then
      // falls to a mate in one and once stayed first, to be played after a mate-in-two line.
      {"64", "1", game, game + " d6f6 f1f6", "go depth 2"},
      // Without a table: the second row once kept Rxh2's mate in one from depth 2 after Rd3
      // was found to be mated only in two.
      {"0", "2", "", "position fen 8/3pk1p1/4n3/3KP3/2p4r/8/3R3p/8 w - - 0 56", "go depth 4"},
  };
  for (const TCase& c : cases) {
    EngineProcess engine;
    Start(engine);
    engine.Send(std::string("setoption name Hash value ") + c.hash);
    engine.Send(std::string("setoption name MultiPV value ") + c.rows);
    if (!c.warmUp.empty()) {
      ASSERT_FALSE(Search(engine, c.warmUp, "go depth 6").empty());
    }
    const Output lines = Search(engine, c.position, c.go);
    const Output rows = LastRows(lines, std::stoi(c.rows));
    for (const std::string& row : rows) {
      EXPECT_NE(row.find(" score mate -2 pv "), std::string::npos) << c.position << "\n" << row;
    }
    const std::string played = " pv " + BestMove(lines) + " ";
    EXPECT_NE((rows[0] + " ").find(played), std::string::npos) << c.position << "\n" << rows[0];
  }
}
