// Positions and commands that reach the fixed limits of the engine's tables: boards at the
// limits of the position reader, more moves than the root list holds, a game longer than
// the repetition table, a book without an empty slot, lines as long as the search goes,
// kings missing or doubled, moves from empty squares and numbers that wrap. Each search must end
// with one legal "bestmove" (or "bestmove 0000" when there is no legal move); the sanitizer builds
// check that no table is read or written outside its bounds on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testutil/engine_process.h"
#include "testutil/referee.h"

namespace {

constexpr int SearchTimeoutMs = 60000;

// The move of the "bestmove" line after the search of the go command; "" when none came.
std::string Search(EngineProcess& engine, const std::string& position, const std::string& go) {
  engine.Send(position);
  engine.Send(go);
  std::vector<std::string> lines = engine.ReadUntil("bestmove ", SearchTimeoutMs);
  if (lines.empty()) return "";
  engine.Send("isready");
  std::vector<std::string> after = engine.ReadUntil("readyok", SearchTimeoutMs);
  for (const std::string& line : after)
    EXPECT_NE(line.rfind("bestmove", 0), 0u) << "a second bestmove for " << position;
  return lines.back().substr(9);
}

void ExpectLegalAnswer(EngineProcess& engine, const std::string& position, const std::string& go) {
  SCOPED_TRACE(position.substr(0, 120) + " / " + go);
  const TRefereeView view = Referee(position);
  const std::string move = Search(engine, position, go);
  ASSERT_FALSE(move.empty()) << "no bestmove";
  if (view.legal.empty()) {
    EXPECT_EQ(move, "0000");
  } else {
    EXPECT_TRUE(IsLegal(view, move)) << move << " is not legal";
  }
}

// A 14 x 13 board (the most squares the reader allows for 14 files) with 39 white queens
// on open lines: 946 moves, far more than the 512 the root list holds.
const char* const QueenBoard =
    "position fen Q2QQQQQQQQQQQ/2QQ9Q/1Q9Q2/QQ11Q/Q10Q2/Q12Q/Q12Q/Q12Q/Q12Q/Q2Q1Q7Q/Q12Q/"
    "QQQQQQQQQQQQQQ/K12k w - - 0 1";
const char* const BlackQueenBoard =
    "position fen q2qqqqqqqqqqq/2qq9q/1q9q2/qq11q/q10q2/q12q/q12q/q12q/q12q/q2q1q7q/q12q/"
    "qqqqqqqqqqqqqq/K12k w - - 0 1";

}  // namespace

TEST(TableBounds, PositionsAtTheLimitsOfTheReaderAndTheRules) {
  const char* const positions[] = {
      QueenBoard,
      // the same queens for the side not to move, which the generator walks for every
      // test of a root move's legality
      BlackQueenBoard,
      // a first row of 24 squares: 23 files, and rows beyond the seventh overwrite it
      "position fen rnbqkbnrrnbqkbnrrnbqkbnr/pppppppppppppppppppppppp/23/23/23/23/23/23/23/"
      "PPPPPPPPPPPPPPPPPPPPPPP/RNBQKBNRRNBQKBNRRNBQKBN w KQkq - 0 1",
      "position fen 23",               // one row: 23 x 2 and no pieces
      "position fen kK w - - 0 1",     // one row with both kings
      "position fen k1/1K w - - 0 1",  // the smallest board
      "position fen 1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/18/19/20/21/22/23/24/25 w",
      "position fen 10/pppppppppp/10/10/10/4k5/10/10/4K5/PPPPPPPPPP w - - 0 1",
      "position fen 8/8/8/8/8/8/8/8 w - - 0 1",                   // no king at all
      "position fen 8/8/8/8/8/8/8/R3K3 w Q - 0 1",                // no black king
      "position fen KKKKKKKK/8/8/8/8/8/8/kkkkkkkk w KQkq - 0 1",  // eight kings a side
      "position fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",            // rights without rooks
      "position fen 4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1",  // an en-passant square without a pawn
      "position fen 4k3/8/8/8/8/8/8/4K2R w K - 2147483647 2147483647",
      "position fen 4k3/8/8/8/8/8/8/4K2R w K - 2147483646 1",  // the largest clock after a move
      "position fen 4k3/8/8/8/8/8/8/4K2R w K - 4294967295 4294967295",
      "position startpos moves e3e4 e6e5 a1a1 h5h4 e2e4 d6d5",  // moves from empty squares
      "position startpos moves e1e8 e8e1 d1h5 h5f7",
  };
  EngineProcess engine;
  for (const char* position : positions) {
    ExpectLegalAnswer(engine, position, "go depth 2");
    ExpectLegalAnswer(engine, position, "go nodes 3000");
  }
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(10000), 0);
}

TEST(TableBounds, AllRootMovesAsPrincipalLines) {
  EngineProcess engine;
  engine.Send("setoption name MultiPV value 512");
  engine.Send("setoption name Hash value 1");
  ExpectLegalAnswer(engine, QueenBoard, "go depth 2");
  ExpectLegalAnswer(engine, "position startpos", "go depth 3");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(10000), 0);
}

// Two queens touring their halves of a 12 x 9 board in cycles of 47 and 46 squares: each
// of the 4400 positions of the game is new, so the repetition table fills up, and every
// later lookup, in the game and in the search, goes once round the whole table.
TEST(TableBounds, AGameLongerThanTheRepetitionTable) {
  std::vector<std::string> white, black;
  for (int y = 1; y <= 4; ++y)
    for (char file = 'a'; file <= 'l'; ++file) {
      const std::string w = std::string(1, file) + char('0' + y);
      const std::string b = std::string(1, file) + char('0' + 10 - y);
      if (w != "l1") white.push_back(w);
      if (b != "l9") black.push_back(b);
    }
  black.pop_back();  // 47 and 46 squares: the pair of places repeats after 2162 moves
  std::string moves;
  for (size_t i = 0; i < 2200; ++i) {
    moves += " " + white[i % white.size()] + white[(i + 1) % white.size()];
    moves += " " + black[i % black.size()] + black[(i + 1) % black.size()];
  }
  EngineProcess engine;
  ExpectLegalAnswer(engine, "position fen q10k/12/12/12/12/12/12/12/Q10K w - - 0 1 moves" + moves,
                    "go depth 3");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(10000), 0);
}

// Bare kings with a table: every child is drawn material, so the iterations run up to
// the last one the per-ply arrays allow (64), also for "infinite", which then ends by
// itself. Two pawns racing on a 7 x 24 board without kings have one move each for 38
// plies: single replies do not shorten the depth, so the line goes that deep.
TEST(TableBounds, IterationsAndLinesAsDeepAsTheSearchGoes) {
  EngineProcess engine;
  engine.Send("setoption name Hash value 1");
  const std::string kings = "position fen 8/8/8/3k4/8/8/3K4/8 w - - 0 1";
  for (const char* go : {"go depth 255", "go infinite", "go mate 200"}) {
    engine.Send(kings);
    engine.Send(go);
    std::vector<std::string> lines;
    if (std::string(go) == "go infinite") {
      // It ends by itself at the ply cap, and then waits for "stop" to name its move.
      lines = engine.ReadUntil("info depth 64", SearchTimeoutMs);
      ASSERT_FALSE(lines.empty()) << go;
      engine.Send("stop");
    }
    std::vector<std::string> rest = engine.ReadUntil("bestmove ", SearchTimeoutMs);
    ASSERT_FALSE(rest.empty()) << go;
    lines.insert(lines.end(), rest.begin(), rest.end());
    std::string lastDepth;
    for (const std::string& line : lines)
      if (line.rfind("info depth ", 0) == 0 && line.find(' ', 11) == std::string::npos)
        lastDepth = line;
    if (std::string(go) != "go mate 200") {
      EXPECT_EQ(lastDepth, "info depth 64") << go;
    }
  }
  engine.Send("setoption name Hash value 0");
  const std::string race =
      "position fen 7/6p/7/7/7/7/7/7/7/7/7/7/7/7/7/7/7/7/7/7/P6/7/7/7 w - - 0 1";
  ExpectLegalAnswer(engine, race, "go depth 3");
  engine.Send("setoption name Hash value 1");
  ExpectLegalAnswer(engine, race, "go depth 3");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(10000), 0);
}

// A book whose every slot is taken by other positions: each probe of a root move's
// position goes once round the table and finds nothing, and the engine searches.
TEST(TableBounds, ABookWithoutAnEmptySlot) {
  const std::string path = KPX_BUILD_DIR "/full-book-test.bin";
  {
    std::ofstream file(path, std::ios::binary);
    for (uint32_t slot = 0; slot < 32768; ++slot) {
      const uint32_t check = slot * 2654435761u + 1;
      const unsigned char bytes[10] = {uint8_t(check),
                                       uint8_t(check >> 8),
                                       uint8_t(check >> 16),
                                       uint8_t(check >> 24),
                                       1,
                                       0,
                                       0,
                                       0,
                                       5,
                                       0};
      file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
  }
  EngineProcess engine;
  engine.Send("setoption name Book File value " + path);
  ExpectLegalAnswer(engine, "position startpos", "go depth 2");
  ExpectLegalAnswer(engine, "position startpos moves e2e4", "go wtime 2000 btime 2000");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(10000), 0);
  std::remove(path.c_str());
}
