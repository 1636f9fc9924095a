// What "position", "go" and "setoption" report, and the answer to every "go".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testutil/engine_process.h"

namespace {

// An engine past its banner, in debug mode.
class DebugEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string banner;
    ASSERT_TRUE(engine.ReadLine(banner));
    engine.Send("debug on");
  }
  // What the commands sent so far printed, up to "readyok" (excluded).
  std::vector<std::string> Answer() {
    engine.Send("isready");
    std::vector<std::string> lines = engine.ReadUntil("readyok");
    EXPECT_FALSE(lines.empty()) << "no readyok";
    if (!lines.empty()) lines.pop_back();
    return lines;
  }
  EngineProcess engine;
};

using Lines = std::vector<std::string>;

struct TAnswerCase {
  const char* command;
  Lines answer;
};

}  // namespace

TEST_F(DebugEngine, PositionReportsWhatItCannotRead) {
  const TAnswerCase cases[] = {
      {"position startpos", {}},
      {"position startpos moves", {}},
      {"position startpos  moves e2e4", {}},  // an empty word ends the command
      {"position nowhere moves e2e4", {"info string Unknown string \"nowhere\""}},
      {"position startpos e2e4", {"info string Unknown string \"e2e4\""}},
      {"position startpos moves e2e4 zz e7e5", {"info string Invalid move format"}},
      {"position startpos moves e2 e2e4x4 Z2e4 e9e4",
       {"info string Invalid move format", "info string Can not do move Z2e4"}},
      {"position startpos moves e2e4 e7e5 ", {}},  // a trailing blank adds no word
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2", {}},
      {"position fen 4k3/8/8/8/8/8/8/4K2X w - - 0 1", {"info string Unknown figure X"}},
      // One diagnostic per message of the position reader; then the word after the text.
      {"position fen 4k3/8/8/8/8/8/8/4K3 w ?? ? 0 0 moves e1e2",
       {"info string - expected", "info string ep square expected",
        "info string Unknown string \"?\""}},
      {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 0", {"info string Game offset out of range"}},
  };
  for (const TAnswerCase& c : cases) {
    engine.Send(c.command);
    EXPECT_EQ(Answer(), c.answer) << c.command;
  }
}

TEST_F(DebugEngine, SetoptionReportsUnknownNamesOnly) {
  const TAnswerCase cases[] = {
      {"setoption name NalimovPath value /tablebases", {}},
      {"setoption name NalimovCache value 16", {}},
      {"setoption name Hashes value 16", {"info string Unknown string \"Hashes\""}},
      {"setoption name Ponder value true", {}},
      {"setoption name UCI_ShowCurrLine", {}},
      {"setoption nom Ponder value true", {"info string Unknown string \"nom\""}},
      {"setoption name", {"info string Unknown string \"\""}},
  };
  for (const TAnswerCase& c : cases) {
    engine.Send(c.command);
    EXPECT_EQ(Answer(), c.answer) << c.command;
  }
}

TEST_F(DebugEngine, HashSizeIsClampedAndAMissingValueFreesTheTable) {
  engine.Send("setoption name Hash value 1");
  Lines lines = Answer();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("info string Hash tables 131072 / ", 0), 0u) << lines[0];
  engine.Send("setoption name Hash");
  lines = Answer();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("info string Hash freed at ", 0), 0u) << lines[0];
  engine.Send("setoption name Hash value -5");
  lines = Answer();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("info string Hash freed at ", 0), 0u) << lines[0];
}

TEST(SearchJobFailure, StillAnswersBestmoveBeforeTheRootMoves) {
  setenv("KPX_FAIL_SEARCH_JOB", "before-moves", 1);
  EngineProcess engine;
  unsetenv("KPX_FAIL_SEARCH_JOB");
  engine.Send("debug on");
  engine.Send("go depth 1");
  Lines lines = engine.ReadUntil("bestmove");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "bestmove 0000");
  EXPECT_EQ(lines[lines.size() - 2], "info string Search job failed on purpose (test hook)");
  // The engine is idle again and takes the next search.
  engine.Send("go depth 1");
  EXPECT_EQ(engine.ReadUntil("bestmove").back(), "bestmove 0000");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(), 0);
}

// After a position text of another board size, "position startpos" and "ucinewgame"
// give the chess start position again: its 20 moves, counted by the first iteration.
TEST(StartPosition, ComesBackOnTheChessBoardAfterAnotherSize) {
  for (const char* reset : {"position startpos", "ucinewgame"}) {
    EngineProcess engine;
    engine.Send("setoption name OwnBook value false");
    engine.Send("position fen rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
    engine.Send(reset);
    if (std::string(reset) == "ucinewgame") engine.Send("position startpos");
    engine.Send("go depth 1");
    std::vector<std::string> lines = engine.ReadUntil("bestmove");
    ASSERT_FALSE(lines.empty()) << reset;
    int32_t rootMoves = 0;
    for (const std::string& line : lines)
      if (line.rfind("info currmove ", 0) == 0 && line.rfind("info currmove 0000", 0) != 0)
        ++rootMoves;
    EXPECT_EQ(rootMoves, 20) << reset;
  }
}

TEST_F(DebugEngine, OptionNamesMatchInAnyCaseWhileValuesStayAsWritten) {
  // As Scid sends its MultiPV spinner: the search numbers three lines.
  engine.Send("setoption name MultiPv value 3");
  engine.Send("setoption name ownbook value false");
  engine.Send("setoption name hash value 1");
  Lines lines = Answer();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("info string Hash tables 131072 / ", 0), 0u) << lines[0];
  engine.Send("position startpos");
  engine.Send("go depth 2");
  lines = engine.ReadUntil("bestmove");
  bool third = false;
  for (const std::string& line : lines) third = third || line.rfind("info multipv 3 ", 0) == 0;
  EXPECT_TRUE(third);
  // The book's path keeps its capitals: the report of the missing file names it so.
  engine.Send("setoption name OWNBOOK value true");
  engine.Send("setoption name book file value Missing/Book.DAT");
  lines = Answer();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Missing/Book.DAT"), std::string::npos) << lines.back();
}
