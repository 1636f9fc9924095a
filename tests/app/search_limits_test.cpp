// How a search ends: depth, time, node and mate limits, the clock, "stop", and the
// commands that arrive while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "search_protocol.h"

using namespace searchtest;

namespace {

// A quiet middlegame: the tree is never exhausted within these tests' limits.
const std::string Middlegame =
    "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";

}  // namespace

TEST(SearchLimits, DepthRunsTheIterationsUpToIt) {
  EngineProcess engine;
  Start(engine);
  const Output lines = Search(engine, Middlegame, "go depth 3");
  ASSERT_FALSE(lines.empty());
  // "info depth 0" belongs to the report of everything before the first iteration.
  EXPECT_EQ(IterationDepths(lines), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(IsLegal(Middlegame, BestMove(lines))) << lines.back();
}

TEST(SearchLimits, MoveTimeStopsTheSearchAtTheHardLimit) {
  EngineProcess engine;
  Start(engine);
  const auto start = std::chrono::steady_clock::now();
  const Output lines = Search(engine, Middlegame, "go movetime 400");
  const long long elapsed = MillisecondsSince(start);
  ASSERT_FALSE(lines.empty());
  EXPECT_GE(elapsed, 400);
  EXPECT_LT(elapsed, 5000);
  EXPECT_GE(Field(LastStatistics(lines), "time"), 400);
  EXPECT_GE(IterationDepths(lines).back(), 2);
  EXPECT_TRUE(IsLegal(Middlegame, BestMove(lines)));
}

TEST(SearchLimits, NodesStopTheSearchAtExactlyTheLimit) {
  EngineProcess engine;
  Start(engine);
  // The first iteration needs far fewer nodes; from the second on every move checks.
  const Output lines = Search(engine, Middlegame, "go nodes 30000");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Field(LastStatistics(lines), "nodes"), 30000);
  EXPECT_TRUE(IsLegal(Middlegame, BestMove(lines)));
}

TEST(SearchLimits, MateLimitsTheIterationsToThePliesAsked) {
  EngineProcess engine;
  Start(engine);
  // "mate 2" searches 4 plies and one more to see the mated side's moves fail:
  // iterations 1 to 4 run.
  const Output lines = Search(engine, Middlegame, "go mate 2");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(IterationDepths(lines), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(IsLegal(Middlegame, BestMove(lines)));
}

TEST(SearchLimits, InfiniteRunsUntilStop) {
  EngineProcess engine;
  Start(engine);
  engine.Send(Middlegame);
  engine.Send("go infinite");
  EXPECT_EQ(Count(engine.ReadFor(1500), "bestmove"), 0);
  engine.Send("stop");
  const Output lines = engine.ReadUntil("bestmove", 3000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(IsLegal(Middlegame, BestMove(lines)));
}

TEST(SearchLimits, InfiniteWaitsForStopOrQuitAfterEndingByItself) {
  // Each search ends by itself at once: a mate in one found, a single legal move, no move.
  const struct {
    const char* position;
    const char* end;
    const char* best;
  } cases[] = {
      {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "stop", "d1d8"},
      {"position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1", "quit", "a1b2"},
      {"position fen rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "stop",
       "0000"},
  };
  for (const auto& c : cases) {
    EngineProcess engine;
    Start(engine);
    engine.Send(c.position);
    engine.Send("go infinite");
    EXPECT_EQ(Count(engine.ReadFor(1500), "bestmove"), 0) << c.position;
    engine.Send(c.end);
    EXPECT_EQ(BestMove(engine.ReadUntil("bestmove", 5000)), c.best) << c.position;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(5000), 0);
  }
}

TEST(SearchLimits, ClockLimitsFollowTheRemainingTime) {
  EngineProcess engine;
  Start(engine);
  engine.Send("debug on");
  // 60 s each at the start: hard limit 4.865 s, target 1.521 s.
  const auto start = std::chrono::steady_clock::now();
  Output lines = Search(engine, "position startpos", "go wtime 60000 btime 60000");
  EXPECT_LT(MillisecondsSince(start), 8000);
  EXPECT_EQ(Count(lines, "info string Remain 37 moves"), 1);
  EXPECT_EQ(Count(lines, "info string Avg TL: "), 1);
  EXPECT_EQ(Count(lines, "info string Max TL: "), 1);
  // The margin allows for a loaded machine holding the engine back between its polls.
  EXPECT_LE(Field(LastStatistics(lines), "time"), 4865 + 3000);
  EXPECT_TRUE(IsLegal("position startpos", BestMove(lines)));

  // Half a second left: hard limit and target 0, so the first iteration is the last.
  lines = Search(engine, "position startpos", "go wtime 500 btime 500");
  EXPECT_EQ(IterationDepths(lines), (std::vector<int>{0, 1}));
  EXPECT_TRUE(IsLegal("position startpos", BestMove(lines)));
}

TEST(SearchLimits, ASingleLegalMoveIsPlayedWithoutIterationsUnderAClock) {
  EngineProcess engine;
  Start(engine);
  const std::string position = "position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1";
  Output lines = Search(engine, position, "go wtime 60000 btime 60000");
  EXPECT_EQ(IterationDepths(lines), (std::vector<int>{0}));
  EXPECT_EQ(BestMove(lines), "a1b2");
  lines = Search(engine, position, "go");
  EXPECT_EQ(IterationDepths(lines), (std::vector<int>{0}));
  EXPECT_EQ(BestMove(lines), "a1b2");
}

TEST(SearchLimits, IsReadyIsAnsweredDuringASearch) {
  EngineProcess engine;
  Start(engine);
  engine.Send(Middlegame);
  engine.Send("go infinite");
  engine.ReadFor(200);
  engine.Send("isready");
  // The search never ends by itself: any answer before "stop" came during it.
  const Output lines = engine.ReadUntil("readyok", 10000);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Count(lines, "bestmove"), 0);
  engine.Send("stop");
  EXPECT_FALSE(engine.ReadUntil("bestmove", 10000).empty());
}

TEST(SearchLimits, CommandsAfterAStopWaitForTheBestmoveAndKeepTheirOrder) {
  const std::string afterE4 = "position startpos moves e2e4";
  const struct {
    std::vector<const char*> burst;
    int searches;
  } cases[] = {
      // As polyglot sends an option change during a search.
      {{"stop", "setoption name MultiPV value 2", "position startpos moves e2e4",
        "go wtime 60000 btime 60000"},
       2},
      // A stop that follows a queued "go" ends that search in its turn.
      {{"stop", "position startpos", "go infinite", "stop", "position startpos moves e2e4",
        "go depth 3"},
       3},
  };
  for (const auto& c : cases) {
    EngineProcess engine;
    Start(engine);
    engine.Send(Middlegame);
    engine.Send("go infinite");
    for (const char* line : c.burst) engine.Send(line);
    Output lines;
    for (int i = 0; i < c.searches; ++i) {
      lines = engine.ReadUntil("bestmove", 30000);
      ASSERT_FALSE(lines.empty()) << "search " << i + 1 << " of " << c.searches;
    }
    // The last search is Black's, after e2e4.
    EXPECT_TRUE(IsLegal(afterE4, BestMove(lines))) << BestMove(lines);
    engine.Send("isready");
    EXPECT_EQ(Count(engine.ReadUntil("readyok", 5000), "bestmove"), 0);
  }
  // The option of the first burst reached the search after it.
  EngineProcess engine;
  Start(engine);
  engine.Send("go infinite");
  engine.Send("stop");
  engine.Send("setoption name MultiPV value 2");
  engine.Send("go depth 2");
  ASSERT_FALSE(engine.ReadUntil("bestmove", 30000).empty());
  const Output lines = engine.ReadUntil("bestmove", 30000);
  EXPECT_GT(Count(lines, "info multipv 2 "), 0);
}

TEST(SearchLimits, ASecondGoDuringASearchIsIgnored) {
  EngineProcess engine;
  Start(engine);
  engine.Send(Middlegame);
  engine.Send("go infinite");
  engine.Send("go depth 1");
  EXPECT_EQ(Count(engine.ReadFor(1000), "bestmove"), 0);
  engine.Send("stop");
  EXPECT_FALSE(engine.ReadUntil("bestmove", 3000).empty());
  EXPECT_EQ(Count(engine.ReadFor(1000), "bestmove"), 0);
}
