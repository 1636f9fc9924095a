// What a search reports and plays: MultiPV lines, mates, draws by repetition, legal moves
// from many positions, and "go"/"stop" at random moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "search_protocol.h"

using namespace searchtest;

// The move a line starts with.
std::string FirstMove(const std::string& line) {
  const size_t at = line.find(" pv ") + 4;
  return line.substr(at, line.find(' ', at) - at);
}

TEST(SearchResults, MultiPVRanksTheLinesAndPlaysTheBestOne) {
  // The second position: the mate in 2 is found at the end of the root order, where a
  // line once took the number of its loop position and the announced move was not played.
  // From the start no line scores a mate: a line searched with a window just above minus
  // infinity once reported a false mate bound.
  const struct {
    const char* position;
    const char* go;
    const char* best;
  } cases[] = {
      {"position startpos", "go depth 4", ""},
      {"position startpos moves e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 b8c6 b1c3 d8c7 c1e3 a7a6 "
       "f1e2 g8f6 e1g1 b7b6 d4c6 d7c6 e4e5 c7e5 e3b6 f6d7 b6d4 e5f4 g2g3 f4c7 d4e3 f8e7 d1d4 "
       "e7f6 d4e4 c8b7 e4g4 h7h5 g4c4 e8g8 e2h5 c6c5 e3f4 c7c6 f2f3 f6d4 g1g2 g7g6 h5g4 g6g5 "
       "f4g5 d7e5 c4e2 e5g4 g2h3 f7f6 h3g4 c6d7 g5f6 e6e5 g4g5 f8f6 g3g4 d7h7 g5f6 h7g7 f6e6 "
       "g7h6 e6e7 h6g7 e7e6",
       "go depth 6", "g7f7"},
  };
  EngineProcess engine;
  Start(engine);
  for (const auto& c : cases) {
    engine.Send("setoption name MultiPV value 3");
    const Output lines = Search(engine, c.position, c.go);
    ASSERT_FALSE(lines.empty()) << c.position;
    std::string rankOne;
    std::set<long long> ranks;
    for (const std::string& line : PrincipalLines(lines)) {
      ASSERT_TRUE(StartsWith(line, "info multipv ")) << line;
      const long long rank = Field(line, "multipv");
      EXPECT_TRUE(rank >= 1 && rank <= 3) << line;
      ranks.insert(rank);
      if (!*c.best) {
        EXPECT_EQ(line.find(" mate "), std::string::npos) << line;
      }
      if (rank == 1) rankOne = FirstMove(line);
    }
    EXPECT_EQ(ranks, (std::set<long long>{1, 2, 3})) << c.position;
    EXPECT_EQ(BestMove(lines), rankOne) << c.position;
    if (*c.best) {
      EXPECT_EQ(BestMove(lines), c.best);
    }
    // One line alone plays the same move.
    engine.Send("setoption name MultiPV value 1");
    EXPECT_EQ(BestMove(Search(engine, c.position, c.go)), BestMove(lines)) << c.position;
  }
}

// A score as a number that orders as the scores do: mates beyond every centipawn score,
// the shorter mate the better.
long long ScoreValue(const std::string& line) {
  const long long cp = Field(line, "cp");
  if (line.find(" score cp ") != std::string::npos) return cp;
  const long long mate = Field(line, "mate");
  return mate > 0 ? 1000000 - mate : -1000000 - mate;
}

TEST(SearchResults, AMultiPVLineThatTiesAnotherRanksAfterIt) {
  // Each position has root moves of equal score among the first three: Rd5 and Rd3 here,
  // e2-e4 and e2-e3 from the start. The move searched later must not overtake.
  const struct {
    const char* position;
    const char* go;
  } cases[] = {
      {"position startpos", "go depth 1"},
      {"position startpos", "go depth 3"},
      {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 1"},
      {"position fen 2r2rk1/1p1nbppp/p2p4/3Pp3/4P3/1N2BP2/PP4PP/2R2RK1 w - - 0 18", "go depth 3"},
  };
  EngineProcess engine;
  Start(engine);
  engine.Send("setoption name MultiPV value 3");
  for (const auto& c : cases) {
    const Output lines = Search(engine, c.position, c.go);
    ASSERT_FALSE(lines.empty()) << c.position;
    // The latest score of each root move that has a line in the iteration; a new line's
    // rank is one more than the number of other lines scored at least as high.
    std::vector<std::pair<std::string, long long>> scored;
    long long depth = 0;
    for (const std::string& line : PrincipalLines(lines)) {
      if (Field(line, "depth") != depth) scored.clear();
      depth = Field(line, "depth");
      const std::string move = FirstMove(line);
      const long long score = ScoreValue(line);
      // A line sent again because another one moved it says nothing new of its rank.
      if (std::find(scored.begin(), scored.end(), std::make_pair(move, score)) != scored.end())
        continue;
      long long ahead = 0;
      for (auto it = scored.begin(); it != scored.end();) {
        if (it->first == move) {
          it = scored.erase(it);
        } else {
          ahead += it->second >= score;
          ++it;
        }
      }
      EXPECT_EQ(Field(line, "multipv"), ahead + 1) << c.position << " " << c.go << ": " << line;
      scored.emplace_back(move, score);
    }
  }
}

// A GUI keeps one row per multipv number and overwrites it when that number comes again.
// After every line the rows must hold different moves, the rows of each depth in score
// order, the newest depth on top; and each iteration must end with its lines ranked 1 to
// N together, the first one naming the move played.
TEST(SearchResults, MultiPVRowsHoldDifferentMovesInRankOrder) {
  struct Row {
    std::string move;
    long long score = 0, depth = 0;
  };
  const struct {
    const char* position;
    int rows;
    int depth;
  } cases[] = {
      // Here a new best move once left the old best unsent, and d7d6 stood in two rows.
      {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4", 3, 6},
      {"position startpos moves d2d4 g8f6 c2c4 e7e6", 4, 5},
      // Three legal moves: three rows, whatever the option.
      {"position fen k7/8/8/8/8/7p/7P/K7 w - - 0 1", 4, 4},
  };
  EngineProcess engine;
  Start(engine);
  for (const auto& c : cases) {
    engine.Send("setoption name MultiPV value " + std::to_string(c.rows));
    const Output lines = Search(engine, c.position, "go depth " + std::to_string(c.depth));
    ASSERT_FALSE(lines.empty()) << c.position;
    const size_t rows = std::min(size_t(c.rows), LegalMoves(c.position).size());
    std::vector<Row> shown(rows);
    size_t run = 0;  // the ranks 1, 2, ... sent one after another up to now
    long long iteration = 0;
    int iterationsEnded = 0;
    for (size_t at = 0; at < lines.size(); ++at) {
      const std::string& line = lines[at];
      const bool depthLine =
          StartsWith(line, "info depth ") && line.find(' ', 11) == std::string::npos;
      if ((depthLine || StartsWith(line, "bestmove")) && iteration > 0) {
        // The iteration just ended sent all its rows together, at its own depth.
        EXPECT_EQ(run, rows) << c.position << ": before " << line;
        for (const Row& row : shown) EXPECT_EQ(row.depth, iteration) << c.position << ": " << line;
        ++iterationsEnded;
      }
      if (depthLine) iteration = std::stoll(line.substr(11));
      if (!StartsWith(line, "info multipv ")) continue;
      const long long rank = Field(line, "multipv");
      ASSERT_TRUE(rank >= 1 && rank <= (long long)rows) << line;
      run = rank == 1 ? 1 : size_t(rank) == run + 1 ? run + 1 : 0;
      shown[size_t(rank - 1)] = {FirstMove(line), ScoreValue(line), Field(line, "depth")};
      // The rows a new line moves are sent with it, at the same count of nodes.
      if (at + 1 < lines.size() && StartsWith(lines[at + 1], "info multipv ") &&
          Field(lines[at + 1], "nodes") == Field(line, "nodes"))
        continue;
      std::set<std::string> moves;
      for (size_t i = 0; i < rows && !shown[i].move.empty(); ++i) {
        EXPECT_TRUE(moves.insert(shown[i].move).second) << c.position << ": twice after " << line;
        if (i == 0) continue;
        EXPECT_GE(shown[i - 1].depth, shown[i].depth) << c.position << ": after " << line;
        if (shown[i - 1].depth == shown[i].depth) {
          EXPECT_GE(shown[i - 1].score, shown[i].score) << c.position << ": after " << line;
        }
      }
    }
    EXPECT_EQ(iterationsEnded, c.depth) << c.position;
    EXPECT_EQ(BestMove(lines), shown[0].move) << c.position;
  }
}

// Whether the words of an "info" line are UCI as GUIs read them: a "score" is "cp" or
// "mate" with a number, a "pv" has at least one move and comes with a score.
bool ReadableInfo(const std::string& line) {
  if (line.find("None") != std::string::npos || line.find('\x96') != std::string::npos)
    return false;
  if (line.find(" pv ") != std::string::npos && line.find(" score ") == std::string::npos)
    return false;
  std::istringstream words(line);
  std::string word, previous;
  while (words >> word) {
    if (previous == "score" && word != "cp" && word != "mate") return false;
    if ((previous == "cp" || previous == "mate") &&
        word.find_first_not_of("-0123456789") != std::string::npos)
      return false;
    previous = word;
  }
  return previous != "pv" && previous != "score";
}

TEST(SearchResults, EveryInfoLineIsReadableUCI) {
  // Among them the first report of every search, which comes before any score or move.
  const struct {
    const char* option;
    const char* position;
    const char* go;
  } cases[] = {
      {"MultiPV value 1", "position startpos", "go depth 3"},
      {"MultiPV value 3", "position startpos moves e2e4", "go depth 3"},
      {"Hash value 1", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 4"},
      {"MultiPV value 1", "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", "go depth 4"},
      {"UCI_ShowCurrLine value true", "position startpos", "go nodes 3000"},
  };
  EngineProcess engine;
  Start(engine);
  for (const auto& c : cases) {
    engine.Send(std::string("setoption name ") + c.option);
    const Output lines = Search(engine, c.position, c.go);
    ASSERT_FALSE(lines.empty()) << c.position;
    EXPECT_FALSE(PrincipalLines(lines).empty()) << c.position;
    for (const std::string& line : lines) EXPECT_TRUE(ReadableInfo(line)) << line;
  }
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
  // Queen and king mate in six: with a table, mates read back at other plies than they
  // were stored at must come out as far as they are, as without one.
  for (const char* hash : {"0", "16"}) {
    EngineProcess engine;
    Start(engine);
    engine.Send(std::string("setoption name Hash value ") + hash);
    const Output lines = Search(engine, "position fen 8/8/8/8/8/2k5/8/K6Q w - - 0 1", "go depth 8");
    const Output pv = PrincipalLines(lines);
    ASSERT_FALSE(pv.empty());
    EXPECT_NE(pv.back().find(" depth 8 "), std::string::npos) << pv.back();
    EXPECT_NE(pv.back().find(" score mate 6 pv "), std::string::npos)
        << "Hash " << hash << ": " << pv.back();
  }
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

TEST(SearchResults, AMoveListMovesWhatTheBoardHoldsAndSearchesThatBoard) {
  // The moves after "position" are played as the board says, legal or not; the search
  // must then see the board they leave, as it sees the same board given as a text.
  struct TCase {
    const char* Moves;
    const char* Fen;
  };
  const TCase cases[] = {
      // A rook "moved" onto its own square leaves it empty.
      {"position startpos moves h1h1 a7a6 h2h4 a6a5 h4h5 a5a4",
       "position fen rnbqkbnr/1ppppppp/8/7P/p7/8/PPPPPPP1/RNBQKBN1 w Qkq - 0 4"},
      // A move from an empty square moves nothing.
      {"position startpos moves e2e4 e7e5 d4d5 b8c6",
       "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3"},
  };
  const auto scoreAndLine = [](const Output& lines) {
    const Output pv = PrincipalLines(lines);
    const std::string last = pv.empty() ? "" : pv.back();
    return last.substr(std::min(last.size(), last.find(" score "))) + " | " + BestMove(lines);
  };
  EngineProcess engine;
  Start(engine);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Moves);
    const std::string played = scoreAndLine(Search(engine, c.Moves, "go depth 4"));
    EXPECT_EQ(played, scoreAndLine(Search(engine, c.Fen, "go depth 4")));
  }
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
