// "go" as a GUI sees it: the limits it reports, the one "bestmove" of every search, the
// commands that arrive during a search, and the answers right after "bestmove".
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "testutil/engine_process.h"

namespace {

using Lines = std::vector<std::string>;

bool StartsWith(const std::string& line, const std::string& prefix) {
  return line.compare(0, prefix.size(), prefix) == 0;
}

Lines WithPrefix(const Lines& lines, const std::string& prefix) {
  Lines found;
  for (const std::string& line : lines)
    if (StartsWith(line, prefix)) found.push_back(line);
  return found;
}

// An engine past its banner, playing without its book so that every "go" searches.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string banner;
    ASSERT_TRUE(engine.ReadLine(banner));
    engine.Send("setoption name OwnBook value false");
  }
  Lines Search(const std::string& position, const std::string& go) {
    engine.Send(position);
    engine.Send(go);
    Lines lines = engine.ReadUntil("bestmove", 60000);
    EXPECT_FALSE(lines.empty()) << "no bestmove for " << position << " / " << go;
    return lines;
  }
  std::string BestMove(const Lines& lines) {
    return lines.empty() ? "" : lines.back().substr(std::string("bestmove ").size());
  }
  // The root moves of the first iteration: every legal move of the position searched.
  std::set<std::string> RootMoves(const Lines& lines) {
    std::set<std::string> moves;
    for (const std::string& line : WithPrefix(lines, "info currmove ")) {
      std::string move = line.substr(14, line.find(' ', 14) - 14);
      if (move != "0000") moves.insert(move);
    }
    return moves;
  }
  EngineProcess engine;
};

struct TLimitCase {
  const char* position;
  const char* go;
  Lines reports;
};

}  // namespace

TEST_F(Engine, GoReportsItsLimitsInDebugMode) {
  const TLimitCase cases[] = {
      {"position startpos",
       "go",
       {"info string Remain 37 moves", "info string Avg TL: 5.000", "info string Max TL: 15.000"}},
      {"position startpos",
       "go wtime 60000 btime 60000",
       {"info string Remain 37 moves", "info string Avg TL: 1.521", "info string Max TL: 4.865"}},
      {"position startpos",
       "go wtime 60000 btime 60000 movestogo 1",
       {"info string Remain 1 moves", "info string Avg TL: 59.900", "info string Max TL: 59.000"}},
      {"position startpos",
       "go wtime 500",
       {"info string Remain 37 moves", "info string Avg TL: 0.000", "info string Max TL: 0.000"}},
      {"position startpos",
       "go movetime 2000",
       {"info string Remain 37 moves", "info string Max TL: 2.000"}},
      {"position startpos",
       "go nodes 50000",
       {"info string Remain 37 moves", "info string Max TL: 50.000"}},
      {"position startpos", "go depth 6", {"info string Remain 37 moves"}},
      {"position startpos", "go mate 3", {"info string Remain 37 moves"}},
      {"position startpos", "go infinite", {"info string Remain 37 moves"}},
      // Ply 500 (move 251, White to move): min(511 - 500, 75) / 2 = 5 moves to go.
      {"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 251",
       "go depth 1",
       {"info string Remain 5 moves"}},
  };
  engine.Send("debug on");
  for (const TLimitCase& c : cases) {
    engine.Send(c.position);
    engine.Send(c.go);
    engine.Send("stop");
    Lines lines = engine.ReadUntil("bestmove", 60000);
    ASSERT_FALSE(lines.empty()) << c.go;
    Lines reports;
    for (const char* prefix :
         {"info string Remain ", "info string Avg TL: ", "info string Max TL: "}) {
      Lines found = WithPrefix(lines, prefix);
      reports.insert(reports.end(), found.begin(), found.end());
    }
    EXPECT_EQ(reports, c.reports) << c.go;
  }
}

TEST_F(Engine, MultiPVIsClampedToItsRange) {
  // 1000 is taken as 512: every root move of the start position gets its line, ranked
  // among the 20.
  engine.Send("setoption name MultiPV value 1000");
  Lines lines = WithPrefix(Search("position startpos", "go depth 1"), "info multipv ");
  std::set<std::string> moves;
  for (const std::string& line : lines) {
    const int rank = std::stoi(line.substr(13));
    EXPECT_TRUE(rank >= 1 && rank <= 20) << line;
    moves.insert(line.substr(line.find(" pv ")));
  }
  EXPECT_EQ(moves.size(), 20u);
  // 0 is taken as 1: the lines carry no number.
  engine.Send("setoption name MultiPV value 0");
  lines = Search("position startpos", "go depth 2");
  EXPECT_TRUE(WithPrefix(lines, "info multipv").empty());
  EXPECT_FALSE(WithPrefix(lines, "info depth 2 seldepth ").empty());
}

TEST_F(Engine, NoLegalMoveAnswersNullMoveAlone) {
  engine.Send("position fen rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
  engine.Send("go depth 3");
  Lines lines = engine.ReadUntil("bestmove");
  EXPECT_EQ(lines, Lines{"bestmove 0000"});
}

TEST_F(Engine, GoWithoutPositionSearchesTheStartPosition) {
  Lines lines = Search("isready", "go depth 1");
  EXPECT_EQ(RootMoves(lines).size(), 20u);
}

TEST_F(Engine, IsreadyIsAnsweredDuringASearch) {
  engine.Send("go infinite");
  ASSERT_FALSE(engine.ReadUntil("info depth 2", 20000).empty());
  engine.Send("isready");
  Lines lines = engine.ReadUntil("readyok", 5000);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(WithPrefix(lines, "bestmove").empty()) << "the search went on";
  engine.Send("stop");
  EXPECT_FALSE(engine.ReadUntil("bestmove").empty());
}

TEST_F(Engine, EveryAcceptedGoHasExactlyOneBestmove) {
  // A second "go" and a "position" during a search are ignored.
  engine.Send("go infinite");
  engine.Send("position startpos moves e2e4");
  engine.Send("go infinite");
  engine.Send("stop");
  Lines lines = engine.ReadUntil("bestmove");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(BestMove(lines), "0000");
  Lines rest = engine.ReadFor(1500);
  EXPECT_TRUE(WithPrefix(rest, "bestmove").empty());
  // The ignored "position" left the start position: White moves next.
  Lines next = Search("isready", "go depth 1");
  EXPECT_EQ(RootMoves(next).count("e2e4"), 1u);
}

TEST_F(Engine, StopRightAfterGoInfiniteEndsWithBestmove) {
  for (int i = 0; i < 20; ++i) {
    engine.Send("go infinite");
    engine.Send("stop");
    Lines lines = engine.ReadUntil("bestmove");
    ASSERT_FALSE(lines.empty()) << "round " << i;
  }
}

TEST_F(Engine, QuitDuringASearchStillWritesItsBestmove) {
  engine.Send("go infinite");
  ASSERT_FALSE(engine.ReadUntil("info depth 1", 20000).empty());
  engine.Send("quit");
  EXPECT_FALSE(engine.ReadUntil("bestmove").empty());
  EXPECT_EQ(engine.WaitExit(5000), 0);
}

TEST_F(Engine, OptionsSentDuringASearchActAfterItsBestmove) {
  engine.Send("debug on");
  engine.Send("go infinite");
  ASSERT_FALSE(engine.ReadUntil("info depth 1", 20000).empty());
  engine.Send("setoption name Hash value 64");
  engine.Send("ucinewgame");
  engine.Send("setoption name Hash value 2");
  Lines during = engine.ReadFor(500);
  EXPECT_TRUE(WithPrefix(during, "info string Hash").empty());
  engine.Send("stop");
  ASSERT_FALSE(engine.ReadUntil("bestmove").empty());
  engine.Send("isready");
  Lines after = WithPrefix(engine.ReadUntil("readyok"), "info string Hash");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_TRUE(StartsWith(after[0], "info string Hash tables 8388608 / ")) << after[0];
  EXPECT_TRUE(StartsWith(after[1], "info string Hash cleared at ")) << after[1];
  EXPECT_TRUE(StartsWith(after[2], "info string Hash tables 262144 / ")) << after[2];
  // The next search has the table.
  Lines lines = Search("position startpos", "go depth 3");
  EXPECT_FALSE(WithPrefix(lines, "info time").empty());
  EXPECT_NE(WithPrefix(lines, "info time").back().find(" hashfull "), std::string::npos);
}

TEST_F(Engine, StatisticsShowTheTableFillOnlyWithATable) {
  Lines lines = Search("position startpos", "go depth 3");
  for (const std::string& line : WithPrefix(lines, "info time"))
    EXPECT_EQ(line.find("hashfull"), std::string::npos) << line;
  engine.Send("setoption name Hash value 1");
  lines = Search("position startpos", "go depth 3");
  ASSERT_FALSE(WithPrefix(lines, "info time").empty());
  EXPECT_NE(WithPrefix(lines, "info time").back().find(" hashfull "), std::string::npos);
}

TEST_F(Engine, ACleanedTableReportsTheFillOfAnEmptyOne) {
  // The same search from an empty table fills it alike, whichever way it was emptied.
  engine.Send("setoption name OwnBook value false");
  engine.Send("setoption name Hash value 1");
  std::vector<std::string> fills;
  for (const char* empty : {"", "setoption name Clear Hash", "ucinewgame"}) {
    if (*empty) engine.Send(empty);
    Lines lines = WithPrefix(Search("position startpos", "go depth 5"), "info time");
    ASSERT_FALSE(lines.empty());
    const size_t at = lines.back().find(" hashfull ");
    ASSERT_NE(at, std::string::npos) << lines.back();
    fills.push_back(lines.back().substr(at));
  }
  EXPECT_NE(fills[0], " hashfull 0");
  EXPECT_EQ(fills[1], fills[0]);
  EXPECT_EQ(fills[2], fills[0]);
}

TEST_F(Engine, EnPassantAfterADoubleStepOfTheMoveList) {
  // The double step d7d5 arrives through "moves"; e5d6 must be among the replies.
  Lines lines = Search("position startpos moves e2e4 a7a6 e4e5 d7d5", "go depth 1");
  EXPECT_EQ(RootMoves(lines).count("e5d6"), 1u);
  // The pawn that just advanced gives check, and taking it en passant is the only answer.
  lines = Search("position fen 5r1k/3p4/2p5/1n2P3/4K3/r7/8/8 b - - 0 1 moves d7d5", "go depth 1");
  EXPECT_EQ(BestMove(lines), "e5d6");
}

TEST_F(Engine, PositionAndGoRightAfterBestmoveAreAccepted) {
  // First, calmly: a game of depth-1 moves and the legal moves of each of its positions.
  // Each game starts with another first move, and ends after 40 plies or at its end.
  struct TRound {
    std::string position;
    std::set<std::string> legal;
  };
  std::vector<TRound> rounds;
  std::set<std::string> firstMoves = RootMoves(Search("position startpos", "go depth 1"));
  auto first = firstMoves.begin();
  while (rounds.size() < 1000) {
    std::string moves = " moves " + *first;
    if (++first == firstMoves.end()) first = firstMoves.begin();
    for (int ply = 0; ply < 40 && rounds.size() < 1000; ++ply) {
      std::string position = "position startpos" + moves;
      engine.Send("isready");
      ASSERT_FALSE(engine.ReadUntil("readyok").empty());
      Lines lines = Search(position, "go depth 1");
      ASSERT_FALSE(lines.empty());
      rounds.push_back({position, RootMoves(lines)});
      std::string best = BestMove(lines);
      if (best == "0000") break;
      ASSERT_EQ(rounds.back().legal.count(best), 1u) << position << " " << best;
      moves += " " + best;
    }
  }
  // Then the same positions, each sent the instant the previous "bestmove" arrives.
  for (size_t i = 0; i < rounds.size(); ++i) {
    engine.Send(rounds[i].position);
    engine.Send("go depth 1");
    Lines lines = engine.ReadUntil("bestmove", 30000);
    ASSERT_FALSE(lines.empty()) << "round " << i;
    std::string best = BestMove(lines);
    if (rounds[i].legal.empty()) {
      EXPECT_EQ(best, "0000") << rounds[i].position;
    } else {
      EXPECT_EQ(rounds[i].legal.count(best), 1u)
          << "round " << i << ": " << rounds[i].position << " answered " << best;
    }
  }
}

TEST(SearchJobFailure, AfterTheRootMovesAnswersTheFirstOfThem) {
  setenv("KPX_FAIL_SEARCH_JOB", "after-moves", 1);
  EngineProcess engine;
  unsetenv("KPX_FAIL_SEARCH_JOB");
  engine.Send("debug on");
  engine.Send("position startpos moves e2e4");
  engine.Send("go depth 1");
  Lines lines = engine.ReadUntil("bestmove");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "info string Search job failed on purpose (test hook)");
  // The first legal move generated for Black: a pawn step, never a null move.
  EXPECT_NE(lines.back(), "bestmove 0000");
  EXPECT_EQ(lines.back().size(), std::string("bestmove a7a6").size());
  EXPECT_EQ(WithPrefix(engine.ReadFor(500), "bestmove").size(), 0u);
}
