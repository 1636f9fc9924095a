// Numbers from the input at the ends of their range: the readers wrap them in 32 bits, and
// nothing that computes with them afterwards may overflow (the sanitizer build checks the
// arithmetic itself, these tests the values that come out).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "board_fixture.h"
#include "engine/driver.h"
#include "engine/evaltables.h"
#include "engine/hash.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/search.h"
#include "engine/timecontrol.h"

namespace {

void ReadGo(const std::string& parameters) {
  TCSide = 0;
  ResetTimeControls();
  const std::string line = "go " + parameters;
  int32_t pos = 4;
  ReadGoParameters(line, pos);
}

}  // namespace

TEST(NumberBounds, GoParametersKeepTheLowBitsOfWrappedNumbers) {
  struct {
    const char* parameters;
    uint8_t depth, matePlies;
  } cases[] = {
      {"depth 4294967298", 2, 5},   // 2^32 + 2 wraps to 2
      {"mate 1073741825", 4, 2},    // 2 x (2^30 + 1) = 2^31 + 2: low byte 2
      {"mate 2147483647", 4, 254},  // 2 x (2^31 - 1)
      {"mate 4294967295", 4, 254},  // reads -1
  };
  for (const auto& c : cases) {
    ReadGo(c.parameters);
    EXPECT_EQ(TimeControl[0].Depth, c.depth) << c.parameters;
    EXPECT_EQ(TimeControl[0].MatePlies, c.matePlies) << c.parameters;
  }
}

TEST(NumberBounds, MovesToGoForAnyPlyNumberAPositionTextCanGive) {
  MovesToGoCap = 75;
  MaxGamePly = 511;
  const int32_t cases[][2] = {{INT_MIN, 37}, {-1000, 37}, {INT_MAX, 2}, {INT_MAX - 600, 2}};
  for (const auto& c : cases) {
    GamePos.PlyNumber = c[0];
    DefaultMovesToGo();
    EXPECT_EQ(MovesToGo, c[1]) << "ply " << c[0];
  }
}

TEST(NumberBounds, TheHalfMoveClockWrapsAtItsLargestValue) {
  StartChess();
  SetUpPosition("4k3/8/8/8/8/8/8/4K2R w - - 2147483647 1");
  ASSERT_EQ(CurPos.HalfMoveClock, INT_MAX);
  TMove rook{0, TSquare(Sq("h1")), TSquare(Sq("h5")), Rook, 0, mkNormal, {}};
  CurMove = &rook;
  MakeMove();
  EXPECT_EQ(CurPos.HalfMoveClock, INT_MIN);
  CurPos.HalfMoveClock = INT_MAX;
  CurMove = nullptr;  // the null move counts a ply too
  MakeMove();
  EXPECT_EQ(CurPos.HalfMoveClock, INT_MIN);
}

// 39 queens on open lines of a 14 x 13 board: 946 moves, more than the mobility table has
// entries (512) and more than the root list holds.
TEST(TableBounds, MoreMovesThanTheMobilityTableAndTheRootList) {
  StartChess();
  SetUpPosition(
      "Q2QQQQQQQQQQQ/2QQ9Q/1Q9Q2/QQ11Q/Q10Q2/Q12Q/Q12Q/Q12Q/Q12Q/Q2Q1Q7Q/Q12Q/"
      "QQQQQQQQQQQQQQ/K12k w - - 0 1");
  static TMove list[4096];
  MoveTop = list;
  MoveEnd = list + 4096;
  GenerateMoves();
  EXPECT_EQ(NumMoves, 946);
  EXPECT_EQ(StaticEval, int16_t(SideScore - OppScore + MobilityBonus[511]));
  MoveTop = RootList;
  MoveEnd = RootList + MaxRootMoves;
  GenerateMoves();
  EXPECT_EQ(NumMoves, MaxRootMoves);
  FilterLegalMoves(true);
  EXPECT_LE(NumMoves, MaxRootMoves);
  EXPECT_GT(NumMoves, 0);
}

// Without a table a principal line is the search's triangular line, which can reach ply 65;
// the line record holds 56 moves, and so does the "pv" printed from it.
TEST(TableBounds, ALineWithoutATableKeepsItsFirstFiftySixMoves) {
  StartChess();
  ResetOptions();
  ResizeHash(0);
  CopyPosition(StartPos, RootPos);
  MoveTop = MoveStack;
  MoveEnd = MoveStack + MoveStackMoves;
  Lines.assign(1, TSearchLine{});
  LineCount = 1;
  SearchPly = 1;
  MovePos[1] = 0;
  MoveIndex[1] = 0;
  // The knights out and back, again and again: a legal line of any length.
  const char* cycle[4][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
  CopyPosition(RootPos, CurPos);
  for (int32_t j = 0; j < MaxPly; ++j) {
    GenerateMoves();
    int32_t index = 0;
    while (MoveTop[index].FromSq != Sq(cycle[j % 4][0]) ||
           MoveTop[index].ToSq != Sq(cycle[j % 4][1]))
      ++index;
    if (j == 0)
      RootGenIndex[0] = uint16_t(index);
    else
      PV[2][j - 1] = uint16_t(index);
    CurMove = MoveTop + index;
    MakeMove();
    SwitchSide();
  }
  LineEnd[2] = MaxPly - 1;
  std::string output;
  CapturedOutput = &output;
  AppendLine(sbExact);
  CapturedOutput = nullptr;
  ASSERT_EQ(LineCount, 2);
  EXPECT_EQ(Lines[1].Length, MaxLineMoves);
  const size_t pv = output.find(" pv ");
  ASSERT_NE(pv, std::string::npos) << output;
  size_t words = 0;
  for (size_t i = pv + 4; i < output.size(); ++i) words += output[i] == ' ';
  EXPECT_EQ(words, size_t(MaxLineMoves)) << output;
}
