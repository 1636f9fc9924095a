// "go mate N": the mate asked for is found, reported as "mate N" and played.
#include <gtest/gtest.h>

#include <string>

#include "search_protocol.h"

using namespace searchtest;

namespace {

struct TMateCase {
  const char* position;
  const char* go;
  const char* move;   // the only move that mates within the distance asked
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
