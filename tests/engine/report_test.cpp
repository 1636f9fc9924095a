// The report lines built from the search's progress record and principal lines.
#include "engine/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board_fixture.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/search.h"

namespace {

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    SearchStatus = TSearchStatus{};
    // The scratch line as the driver resets it: no score, no moves.
    Lines.assign(1, TSearchLine{});
    Lines[0].Score = ScoreNone;
    LineCount = 1;
    SearchPly = 0;
    MultiPVCount = 1;
    CapturedOutput = &output;
  }
  void TearDown() override {
    CapturedOutput = nullptr;
    HashEntries = HashFilled = 0;
    DebugMode = false;
    ResetOptions();
  }
  std::string output;
};

}  // namespace

TEST_F(Reports, StatisticsShowTheTableFillOnlyWithATable) {
  SearchStatus.SearchTime = 1500;
  SearchStatus.Nodes = 3000000;
  SearchStatus.NodesPerSecond = 2000000;
  const struct {
    uint32_t entries, filled;
    const char* tail;
  } cases[] = {
      {0, 0, ""},
      {1024, 512, " hashfull 500"},
      {1024, 1023, " hashfull 999"},
      {1024, 1, " hashfull 1"},               // 0.98 per mille, rounded up
      {1024, 1000, " hashfull 977"},          // 976.56
      {1u << 28, 3u << 26, " hashfull 750"},  // the per-mille product needs 64 bits
  };
  for (const auto& c : cases) {
    output.clear();
    HashEntries = c.entries;
    HashFilled = c.filled;
    ReportStats();
    EXPECT_EQ(output, std::string("info time 1500 nodes 3000000 nps 2000000") + c.tail + "\n");
  }
}

TEST_F(Reports, PeriodicStatisticsRefreshTheNodeRate) {
  SearchStatus.SearchTime = 0;
  SearchStatus.Nodes = 5000;
  PeriodicStats();
  EXPECT_EQ(SearchStatus.NodesPerSecond, 0);
  SearchStatus.SearchTime = 3000;
  SearchStatus.Nodes = 1000;  // 333.33 per second
  PeriodicStats();
  EXPECT_EQ(SearchStatus.NodesPerSecond, 333);
  SearchStatus.Nodes = 1001;  // 333.67
  PeriodicStats();
  EXPECT_EQ(SearchStatus.NodesPerSecond, 334);
  EXPECT_EQ(output.substr(output.rfind("info")), "info time 3000 nodes 1001 nps 334\n");
}

TEST_F(Reports, NoCurrentMoveWithoutARootMove) {
  // Before the first root move of the search (no move record) and after the last one.
  for (int32_t index : {0, -1}) {
    MoveIndex[1] = index;
    Report(rkCurrMove);
  }
  EXPECT_EQ(output, "");
}

TEST_F(Reports, KindsWithoutALineAreSilent) {
  for (const int32_t kind : {1, 2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 200})
    Report(static_cast<uint8_t>(kind));
  EXPECT_EQ(output, "");
}

TEST_F(Reports, DepthLines) {
  SearchStatus.Depth = 7;
  SearchStatus.SelDepth = 12;
  Report(rkDepth);
  Report(rkSelDepth);
  EXPECT_EQ(output, "info depth 7\ninfo seldepth 12\n");
}

TEST_F(Reports, InfoStringOnlyInDebugMode) {
  InfoString("hidden");
  ReportUnknown("hidden");
  DebugMode = true;
  InfoString("shown");
  ReportUnknown("UCI");
  EXPECT_EQ(output, "info string shown\ninfo string Unknown string \"UCI\"\n");
}

TEST_F(Reports, MutedOutputWritesNothing) {
  OutputMuted = true;
  WriteLine("bestmove e2e4");
  OutputMuted = false;
  EXPECT_EQ(output, "");
}

namespace {

// The generator index of a move given by its text in CurPos's list at MoveTop.
uint16_t IndexOf(const std::string& text) {
  GenerateMoves();
  for (int32_t i = 0; i < NumMoves; ++i)
    if (MoveToText(MoveTop[i]) == text) return uint16_t(i);
  ADD_FAILURE() << text << " is not generated";
  return 0;
}

// Plays a move given by its text on CurPos.
void Play(const std::string& text) {
  CurMove = MoveTop + IndexOf(text);
  MakeMove();
  SwitchSide();
}

class LineReports : public Reports {
 protected:
  void SetUp() override {
    Reports::SetUp();
    StartChess();
    MoveTop = MoveStack;
    MoveEnd = MoveStack + MoveStackMoves;
    CopyPosition(StartPos, RootPos);
    CopyPosition(StartPos, CurPos);
    // The line e2e4 e7e5, as generator indices from the root.
    TSearchLine line{};
    line.Moves[0] = IndexOf("e2e4");
    Play("e2e4");
    line.Moves[1] = IndexOf("e7e5");
    CopyPosition(StartPos, CurPos);
    line.Length = 2;
    line.Depth = 2;
    line.SelDepth = 3;
    line.Time = 12;
    line.Nodes = 345;
    line.Score = 15;
    Lines.push_back(line);
    LineCount = 2;
  }
};

}  // namespace

TEST_F(LineReports, PrincipalLineEndsWithABlank) {
  SearchStatus.Depth = 2;
  Report(rkPV);
  EXPECT_EQ(output, "info depth 2 seldepth 3 time 12 nodes 345 nps 0 score cp 15 pv e2e4 e7e5 \n");
}

namespace {

// The "multipv N move" of each line printed, one line of the summary each.
std::string RowsSent(const std::string& output) {
  std::string rows;
  for (size_t at = output.find("info multipv "); at != std::string::npos;
       at = output.find("info multipv ", at + 1)) {
    const size_t pv = output.find(" pv ", at) + 4;
    rows += output.substr(at + 13, output.find(' ', at + 13) - at - 13) + " " +
            output.substr(pv, output.find(' ', pv) - pv) + "\n";
  }
  return rows;
}

}  // namespace

TEST_F(LineReports, MultiPVRowsFollowTheRootOrder) {
  // Root moves 0, 1 and 2 have the lines 1 (e2e4 e7e5), 2 (d2d4) and 3 (g1f3) as they come.
  for (const char* move : {"d2d4", "g1f3"}) {
    TSearchLine line = Lines[1];
    line.Moves[0] = IndexOf(move);
    line.Length = 1;
    Lines.push_back(line);
  }
  MultiPVCount = 3;
  SearchStatus.Depth = 2;
  SearchStatus.SearchTime = 40;
  SearchStatus.Nodes = 5000;
  RootMoveCount = 20;
  for (int32_t i = 0; i < RootMoveCount; ++i) RootOrder[i] = i;
  std::fill(RootLine, RootLine + RootMoveCount, 0);
  ClearRows();
  const struct {
    int32_t order[3];
    int32_t root, line;
    const char* sent;
  } steps[] = {
      {{0, 1, 2}, 0, 1, "1 e2e4\n"},
      // A new best line moves the old best down a row: both rows are sent, in rank order.
      {{1, 0, 2}, 1, 2, "1 d2d4\n2 e2e4\n"},
      {{1, 0, 2}, 2, 3, "3 g1f3\n"},
  };
  for (const auto& step : steps) {
    output.clear();
    std::copy(step.order, step.order + 3, RootOrder);
    RootLine[step.root] = step.line;
    LineCount = step.line + 1;
    Report(rkPV);
    EXPECT_EQ(RowsSent(output), step.sent) << step.line;
  }
  // The end of the iteration sends every row; a line sent again carries the time and
  // nodes of now, the number comes right after "info".
  output.clear();
  SearchStatus.SearchTime = 55;
  ReportAllRows();
  EXPECT_EQ(RowsSent(output), "1 d2d4\n2 e2e4\n3 g1f3\n");
  EXPECT_EQ(output.substr(output.find("info multipv 2")),
            "info multipv 2 depth 2 seldepth 3 time 55 nodes 5000 nps 0 score cp 15 pv e2e4 e7e5 "
            "\ninfo multipv 3 depth 2 seldepth 3 time 55 nodes 5000 nps 0 score cp 15 pv g1f3 \n");
  // With one line only the newest is printed, without a number.
  output.clear();
  MultiPVCount = 1;
  ReportAllRows();
  Report(rkPV);
  EXPECT_EQ(output, "info depth 2 seldepth 3 time 12 nodes 345 nps 0 score cp 15 pv g1f3 \n");
}

TEST_F(LineReports, PartsWithoutContentAreLeftOut) {
  SearchStatus.Depth = 2;
  // The reset scratch line alone, before the first iteration: no score and no moves.
  LineCount = 1;
  Report(rkPV);
  EXPECT_EQ(output, "");
  // No score, or an infinite one, has no UCI form, and a "pv" without a score stops some
  // GUIs' readers: such a line is not printed even with its moves.
  LineCount = 2;
  for (int16_t score : {ScoreNone, ScoreInfinite, int16_t(-ScoreInfinite)}) {
    Lines[1].Score = score;
    Report(rkPV);
    EXPECT_EQ(output, "") << score;
  }
  // A score without moves.
  output.clear();
  Lines[1].Score = 15;
  Lines[1].Length = 0;
  Report(rkPV);
  EXPECT_EQ(output, "info depth 2 seldepth 3 time 12 nodes 345 nps 0 score cp 15\n");
}

TEST_F(LineReports, ReplayLeavesTheSearchStateAsItFoundIt) {
  // The search stands two plies deep in another line, with the generator's outputs of a
  // position in which Black is in check.
  SetUpPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1");
  GenerateMoves();
  TMove* top = MoveTop + NumMoves;
  MoveTop = top;
  const TPosition position = CurPos;
  const int32_t count = NumMoves;
  const int16_t eval = StaticEval, side = SideScore, opp = OppScore;
  const uint8_t check0 = KingAttacked[0], check1 = KingAttacked[1], maxScore = MaxMoveScore;
  uint8_t attacks[2][BoardBytes];
  std::memcpy(attacks, AttackCount, sizeof attacks);
  TSideTable sideTable;
  std::memcpy(sideTable, SideTable, sizeof sideTable);
  TMove* move = CurMove;

  EXPECT_EQ(LineToText(1), "e2e4 e7e5 ");

  EXPECT_EQ(std::memcmp(&CurPos, &position, sizeof position), 0);
  EXPECT_EQ(MoveTop, top);
  EXPECT_EQ(CurMove, move);
  EXPECT_EQ(NumMoves, count);
  EXPECT_EQ(StaticEval, eval);
  EXPECT_EQ(SideScore, side);
  EXPECT_EQ(OppScore, opp);
  EXPECT_EQ(KingAttacked[0], check0);
  EXPECT_EQ(KingAttacked[1], check1);
  EXPECT_EQ(MaxMoveScore, maxScore);
  EXPECT_EQ(std::memcmp(AttackCount, attacks, sizeof attacks), 0);
  EXPECT_EQ(std::memcmp(SideTable, sideTable, sizeof sideTable), 0);
}

TEST_F(LineReports, ReplayStopsAtAnIndexBeyondTheList) {
  Lines[1].Moves[1] = 500;
  EXPECT_EQ(LineToText(1), "e2e4 ");
}

TEST_F(LineReports, CurrentLineAndRefutationFollowTheSearchPath) {
  SearchStatus.SearchTime = 1000;
  SearchStatus.Nodes = 50;
  // At the root MovePos is a place in the legal root list, here its only entry.
  RootMoveCount = 1;
  RootGenIndex[0] = Lines[1].Moves[0];
  MovePos[1] = 0;
  MovePos[2] = Lines[1].Moves[1];
  SearchPly = 3;
  ReportStats();  // the option is off: no current line
  Options[opUCIShowCurrLine].Value = 1;
  ReportStats();
  SearchStatus.Depth = 2;
  ReportRefutation();  // off as well
  Options[opUCIShowRefutations].Value = 1;
  ReportRefutation();
  EXPECT_EQ(output,
            "info time 1000 nodes 50 nps 0\n"
            "info time 1000 nodes 50 nps 0\ninfo currline e2e4 e7e5 \n"
            "info refutation e2e4 e7e5 \n");
}

TEST_F(LineReports, CurrentMoveNumbersTheRootMovesFromOne) {
  GenerateMoves();
  std::memcpy(SearchStatus.RootMove, &MoveTop[IndexOf("b1c3")], sizeof(TMove));
  MoveIndex[1] = 0;
  Report(rkCurrMove);
  EXPECT_EQ(output, "info currmove b1c3 currmovenumber 1\n");
}

TEST_F(LineReports, BestMoveIsTheFirstOfTheRootOrder) {
  GenerateMoves();
  for (int32_t i = 0; i < NumMoves; ++i) RootList[i] = MoveTop[i];
  RootMoveCount = NumMoves;
  RootOrder[0] = IndexOf("g1f3");
  ReportBestMove();
  EXPECT_EQ(output, "bestmove g1f3\n");
}
