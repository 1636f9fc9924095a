// What a search reports and plays: MultiPV lines, mates, draws by repetition, legal moves
// from many positions, and "go"/"stop" at random moments.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "search_protocol.h"

using namespace searchtest;

TEST(SearchResults, MultiPVNumbersTheRootLinesAfterInfo) {
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name MultiPV value 3");
  const Output lines = Search(engine, "position startpos", "go depth 2");
  ASSERT_FALSE(lines.empty());
  std::vector<long long> firstIteration;
  for (const std::string& line : PrincipalLines(lines)) {
    EXPECT_TRUE(StartsWith(line, "info multipv ")) << line;
    if (Field(line, "depth") == 1) firstIteration.push_back(Field(line, "multipv"));
  }
  ASSERT_GE(firstIteration.size(), 3u);
  EXPECT_EQ(firstIteration[0], 1);
  EXPECT_EQ(firstIteration[1], 2);
  EXPECT_EQ(firstIteration[2], 3);
}

TEST(SearchResults, AMateInOneIsReportedAndPlayed) {
  EngineProcess engine;
  Start(engine);
  const Output lines =
      Search(engine, "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 4");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(BestMove(lines), "d1d8");
  const Output pv = PrincipalLines(lines);
  ASSERT_FALSE(pv.empty());
  EXPECT_NE(pv.back().find(" score mate 1"), std::string::npos) << pv.back();
  EXPECT_NE(pv.back().find(" pv d1d8 "), std::string::npos) << pv.back();
}

TEST(SearchResults, AMateSeenThroughTheTableKeepsItsDistance) {
  // Without a table depth 7 finds no mate here; with one, the mate scores read back at
  // odd plies decide the distance reported.
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name Hash value 16");
  const Output lines = Search(engine, "position fen 8/8/8/8/8/2k5/8/K6Q w - - 0 1", "go depth 7");
  const Output pv = PrincipalLines(lines);
  ASSERT_FALSE(pv.empty());
  EXPECT_NE(pv.back().find(" score mate 8 "), std::string::npos) << pv.back();
}

TEST(SearchResults, RepeatingAGamePositionScoresTheDrawScore) {
  // After Nf3 Nf6 Ng1, Black's Ng8 brings back the start position.
  const std::string position = "position startpos moves g1f3 g8f6 f3g1";
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name Draw Score value 500");
  Output lines = Search(engine, position, "go depth 3");
  EXPECT_EQ(BestMove(lines), "f6g8");
  Output pv = PrincipalLines(lines);
  ASSERT_FALSE(pv.empty());
  EXPECT_NE(pv.back().find(" score cp 500 "), std::string::npos) << pv.back();

  engine.Send("setoption name Draw Score value -500");
  lines = Search(engine, position, "go depth 3");
  EXPECT_NE(BestMove(lines), "f6g8");
  EXPECT_TRUE(IsLegal(position, BestMove(lines)));
}

TEST(SearchResults, APerpetualCheckInsideTheLineScoresTheDrawScore) {
  // Qe8+ Kh7 Qh5+ Kg8 Qe8+ brings back the position after the first check: a repetition
  // within the searched line, which a draw score above the evaluation makes the choice.
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name Draw Score value 500");
  const Output lines =
      Search(engine, "position fen 6k1/3Q2p1/8/8/8/8/rr3PPP/6K1 w - - 0 1", "go depth 6");
  EXPECT_EQ(BestMove(lines), "d7e8");
  const Output pv = PrincipalLines(lines);
  ASSERT_FALSE(pv.empty());
  EXPECT_NE(pv.back().find(" score cp 500 pv d7e8 g8h7 e8h5 h7g8 h5e8 "), std::string::npos)
      << pv.back();
}

TEST(SearchResults, AHalfMoveClockAtTheTopOfItsRangeStillSearches) {
  // The clock of a position text wraps through the number reader; the move-count draw
  // test must not overflow on it (the sanitizer builds stop on signed overflow).
  const std::string position = "position fen 4k3/8/8/8/8/8/8/R3K3 w - - 2147483646 1";
  EngineProcess engine;
  Start(engine);
  const Output lines = Search(engine, position, "go depth 3");
  EXPECT_TRUE(IsLegal(position, BestMove(lines))) << (lines.empty() ? "" : lines.back());
}

TEST(SearchResults, TheTableKeepsTheSearchesChoice) {
  // The table holds exact scores only: bounds stored as scores made every later root move
  // "beat" the best by one point through the table and ended on a poor move.
  for (const char* hash : {"0", "16"}) {
    EngineProcess engine;
    Start(engine);
    engine.Send(std::string("setoption name Hash value ") + hash);
    const Output lines = Search(engine, "position startpos", "go depth 5");
    EXPECT_EQ(BestMove(lines), "e2e4") << "Hash " << hash;
  }
}

TEST(SearchResults, DepthSixReturnsALegalMoveFromManyPositions) {
  const char* const positions[] = {
      "position startpos",
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
      "position fen r1b2rk1/pp3ppp/2n1pn2/2b5/2B5/2N1PN2/PP3PPP/R1B2RK1 w - - 0 10",
      "position fen 8/8/1p1r1k2/p1pPN1p1/P3KnP1/1P6/8/3R4 b - - 0 1",
      "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  EngineProcess engine;
  Start(engine);
  for (const char* position : positions) {
    const Output lines = Search(engine, position, "go depth 6", 120000);
    ASSERT_FALSE(lines.empty()) << position;
    EXPECT_EQ(IterationDepths(lines).back(), 6) << position;
    EXPECT_TRUE(IsLegal(position, BestMove(lines))) << position << ": " << lines.back();
  }
}

TEST(SearchResults, EveryGoStoppedAtARandomMomentEndsWithOneBestMove) {
  const char* const positions[] = {
      "position startpos",
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
      "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  const char* const gos[] = {"go infinite", "go depth 4", "go movetime 30", "go nodes 5000",
                             "go wtime 2000 btime 2000"};
  std::mt19937 random(20240611);
  EngineProcess engine;
  Start(engine);
  for (int round = 0; round < 200; ++round) {
    const char* position = positions[random() % 3];
    engine.Send(position);
    engine.Send(gos[random() % 5]);
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 25));
    engine.Send("stop");
    const Output lines = engine.ReadUntil("bestmove", 10000);
    ASSERT_FALSE(lines.empty()) << "round " << round;
    ASSERT_TRUE(IsLegal(position, BestMove(lines))) << "round " << round << ": " << lines.back();
  }
  engine.Send("isready");
  const Output rest = engine.ReadUntil("readyok", 5000);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(Count(rest, "bestmove"), 0);
}
