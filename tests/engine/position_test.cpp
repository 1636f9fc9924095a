/*
 * Checks the board geometry, the hash keys and the position operations built on them. StartChess
 * sets the board size and rebuilds the global tables and keys, so each test that reads them calls
 * it first, and a test that changes the size calls it again. CurPos, SideTable and the hash have
 * to stay in step: SwitchSide and CopyPosition are checked for keeping them so, with ComputeHash
 * as the reference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "board_fixture.h"
#include "engine/notation.h"
#include "support/mathutil.h"

namespace {

std::vector<std::string> ListTexts(int32_t from, int32_t count) {
  std::vector<std::string> texts;
  for (int32_t i = from; i < from + count; ++i) texts.push_back(SquareToText(SquareList[i]));
  return texts;
}

// Every byte that is not a square of the board is a guard.
void ExpectGuardsAround(const TPosition& pos) {
  // Collects the squares of the current board, so the check fits the size set last.
  std::set<int32_t> real(SquareList, SquareList + SquareCount);
  for (int32_t i = 0; i < BoardBytes; ++i) {
    if (!real.count(i)) {
      ASSERT_EQ(pos.Board[i], OffBoard) << "index " << i;
    }
  }
}

}  // namespace

TEST(Geometry, ChessBoardLayoutAndSquareOrder) {
  StartChess();
  // A row is the eight files and two guard columns. The first square is 2 * 10 + 1 = 21: two guard
  // rows and one guard column come before it. The last is 21 + 7 * 10 + 7 = 98.
  EXPECT_EQ(RowStride, 10);
  EXPECT_EQ(FirstSquare, 21);
  EXPECT_EQ(LastSquare, 98);
  EXPECT_EQ(SquareCount, 64);
  EXPECT_EQ(SquareOf(7, 0), 28);
  EXPECT_EQ(SquareOf(0, 7), 91);
  EXPECT_EQ(DrawPlyLimit, 100);
  using V = std::vector<std::string>;
  EXPECT_EQ(ListTexts(0, 9), (V{"h8", "a8", "g8", "b8", "f8", "c8", "e8", "d8", "h7"}));
  EXPECT_EQ(ListTexts(56, 8), (V{"d1", "e1", "c1", "f1", "b1", "g1", "a1", "h1"}));
  // Entry i and its counterpart from the end share a file on mirrored ranks, as h8 at 0 and h1 at
  // 63 do. A side that walks the list backwards thus meets its squares in the same pattern.
  for (int32_t i = 0; i < SquareCount; ++i) {
    const TSquareXY a = SquareXY[SquareList[i]], b = SquareXY[SquareList[SquareCount - 1 - i]];
    ASSERT_EQ(a.X, b.X) << i;
    ASSERT_EQ(a.Y, MaxY - b.Y) << i;
  }
  ExpectGuardsAround(StartPos);
}

TEST(Geometry, OtherBoardSizes) {
  StartChess(10, 10);
  // The same layout with ten files: the stride is 12 and the first square 2 * 12 + 1 = 25.
  EXPECT_EQ(RowStride, 12);
  EXPECT_EQ(FirstSquare, 25);
  EXPECT_EQ(LastSquare, SquareOf(9, 9));
  EXPECT_EQ(SquareCount, 100);
  EXPECT_EQ(DrawPlyLimit, 164);
  EXPECT_EQ(SquareToText(SquareList[0]), "j10");
  EXPECT_EQ(SquareToText(SquareList[99]), "j1");
  // A square listed twice would make the set smaller than 100.
  std::set<int32_t> distinct(SquareList, SquareList + SquareCount);
  EXPECT_EQ(distinct.size(), 100u);
  ExpectGuardsAround(StartPos);

  StartChess(8, 7);
  EXPECT_EQ(SquareCount, 56);
  EXPECT_EQ(LastSquare, SquareOf(7, 6));
  ExpectGuardsAround(StartPos);
  // The middle rank belongs to the upper half: its files run from the edges in.
  EXPECT_EQ(SquareToText(SquareList[3 * 8]), "h4");
  EXPECT_EQ(SquareToText(SquareList[4 * 8]), "d3");
}

TEST(Geometry, SideTablesFollowTheBoardSize) {
  StartChess();
  // The first eight entries are steps to a neighbouring square, the last eight knight leaps.
  // Black's entry reverses the rank part and keeps the file part: 19 is two ranks up and one file
  // left, -21 two ranks down and one file left.
  const int16_t white[16] = {9, 11, -11, -9, 10, -1, 1, -10, 19, 21, 8, 12, -12, -8, -21, -19};
  const int16_t black[16] = {-11, -9, 9, 11, -10, -1, 1, 10, -21, -19, -12, -8, 8, 12, 19, 21};
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(SideTables[0][i], white[i]) << i;
    EXPECT_EQ(SideTables[1][i], black[i]) << i;
  }
  EXPECT_EQ(SideTables[0][stDoubleStepFirst], Sq("a2"));
  EXPECT_EQ(SideTables[0][stDoubleStepLast], Sq("h3"));
  EXPECT_EQ(SideTables[1][stDoubleStepFirst], Sq("a6"));
  EXPECT_EQ(SideTables[1][stDoubleStepLast], Sq("h7"));
  EXPECT_EQ(SideTables[0][stPromotionFirst], Sq("a8"));
  EXPECT_EQ(SideTables[0][stPromotionLast], Sq("h8"));
  EXPECT_EQ(SideTables[1][stPromotionFirst], Sq("a1"));
  EXPECT_EQ(SideTables[1][stPromotionLast], Sq("h1"));
  // SideTable is a copy of the table of the side to move, which is White after StartChess.
  EXPECT_EQ(std::memcmp(SideTable, SideTables[0], sizeof SideTable), 0);

  // Seven ranks leave no room for a double step: the zone shrinks to the second rank.
  StartChess(8, 7);
  EXPECT_EQ(SideTables[0][stDoubleStepLast], Sq("h2"));
  EXPECT_EQ(SideTables[1][stDoubleStepFirst], Sq("a6"));
  StartChess(10, 10);
  // Steps follow the stride: one rank is now 12, and the first knight leap is 2 * 12 - 1 = 23.
  EXPECT_EQ(SideTables[0][stForward], 12);
  EXPECT_EQ(SideTables[0][stKnight], 23);
  EXPECT_EQ(SideTables[0][stDoubleStepLast], Sq("j3"));
}

TEST(Geometry, SquareConversions) {
  StartChess();
  // Numbers outside the board give a point just off its corner: 20 gives -1, -1 and 99 gives 8, 8.
  EXPECT_EQ(SquareToXY(FirstSquare - 1).X, -1);
  EXPECT_EQ(SquareToXY(FirstSquare - 1).Y, -1);
  EXPECT_EQ(SquareToXY(LastSquare + 1).X, 8);
  EXPECT_EQ(SquareToXY(LastSquare + 1).Y, 8);
  EXPECT_EQ(SquareToXY(-1).X, 8);  // compared unsigned: above the board
  EXPECT_EQ(SquareToXY(Sq("e4")).X, 4);
  EXPECT_EQ(SquareToXY(Sq("e4")).Y, 3);

  // Files and ranks beyond the board are pulled to its edge: z9 becomes h8 and e0 becomes e1. Only
  // two characters are read, so a10 is a1. Text that does not start with a small letter and a
  // digit gives 0, which is a guard and not a square.
  const struct {
    const char* text;
    int32_t sq;
  } cases[] = {{"e4", 55}, {"a1", 21}, {"h8", 98},  {"z9", 98}, {"e0", 25}, {"e", 0},
               {"E4", 0},  {"", 0},    {"e4x", 55}, {"4e", 0},  {"a10", 21}};
  for (const auto& c : cases) EXPECT_EQ(SquareFromText(c.text), c.sq) << c.text;

  EXPECT_EQ(PieceFromLetter("N"), Knight);
  EXPECT_EQ(PieceFromLetter("K"), King);
  EXPECT_EQ(PieceFromLetter("n"), 0);
  EXPECT_EQ(PieceFromLetter("L"), 0);  // shogi letters are not chess pieces
  EXPECT_EQ(PieceFromLetter("NN"), 0);
}

TEST(Position, DemotedAndColourNames) {
  InitColourNames();
  EXPECT_EQ(Demoted(5), 5);
  EXPECT_EQ(Demoted(-1), -1);
  // Codes 12 to 17 are promoted pieces and go back to their base piece with the sign kept; lower
  // codes stay as they are. The step is not constant: 12 becomes 7, but 17 becomes 4.
  EXPECT_EQ(Demoted(12), 7);
  EXPECT_EQ(Demoted(-16), -3);
  EXPECT_EQ(Demoted(17), 4);
  EXPECT_EQ(ColourName[gkChess][0], "White");
  EXPECT_EQ(ColourLetter[gkChess][0], 'w');
  EXPECT_EQ(ColourLetter[gkChess][1], 'b');
  EXPECT_EQ(ColourLetter[gkShogi][0], 'r');
  EXPECT_EQ(ColourName[gkDraughts][0], "Black");
}

TEST(Keys, MatchTheBookVector) {
  // Set before StartChess to show that building the keys does not disturb this seed.
  RandSeed = 0xDEADBEEF;
  StartChess();
  EXPECT_EQ(RandSeed, 0xDEADBEEFu);  // the run's own seed is left alone
  // Codes are negative for Black, so the offset turns them into an array index; -6 is the black
  // king. The literals pin the keys, and any change in how they are generated fails here.
  EXPECT_EQ(PieceKey[-6 + PieceCodeOffset][Sq("h8")].Lo, 0xDC6D0808u);
  EXPECT_EQ(PieceKey[-6 + PieceCodeOffset][Sq("h8")].Hi, 0x45DE33DCu);
  EXPECT_EQ(StartPos.HashLo, 0x3638DF15u);
  EXPECT_EQ(StartPos.HashHi, 0x3E370E29u);
  EXPECT_EQ(CurPos.HashLo, StartPos.HashLo);
  // An empty square, a piece foreign to chess and a guard square have zero keys, so an XOR with
  // them leaves the hash as it was.
  EXPECT_EQ(PieceKey[PieceCodeOffset][Sq("e4")].Lo, 0u);
  EXPECT_EQ(PieceKey[7 + PieceCodeOffset][Sq("e4")].Lo, 0u);
  EXPECT_EQ(PieceKey[1 + PieceCodeOffset][0].Hi, 0u);
}

TEST(Keys, IdenticalWhateverTheSeedWas) {
  RandSeed = 12345;
  StartChess();
  // Copied, because the second StartChess builds the same arrays anew.
  const THashKey side = SideKey, ep = EpKey, castle = CastleKey[1][1];
  const THashKey piece = PieceKey[3 + PieceCodeOffset][Sq("c1")];
  RandSeed = 987654321;
  StartChess();
  EXPECT_EQ(SideKey.Lo, side.Lo);
  EXPECT_EQ(EpKey.Hi, ep.Hi);
  EXPECT_EQ(CastleKey[1][1].Lo, castle.Lo);
  EXPECT_EQ(PieceKey[3 + PieceCodeOffset][Sq("c1")].Hi, piece.Hi);
  EXPECT_NE(SideKey.Lo, EpKey.Lo);
}

TEST(Keys, SquaresThatLeaveTheBoardLoseTheirKeys) {
  StartChess(10, 10);
  // On the 8 by 8 board this index, 142, lies beyond h8 at 98, so the second StartChess has to
  // clear the key left by the larger board.
  const int32_t j10 = SquareOf(9, 9);
  EXPECT_NE(PieceKey[1 + PieceCodeOffset][j10].Lo, 0u);
  StartChess();
  EXPECT_EQ(PieceKey[1 + PieceCodeOffset][j10].Lo, 0u);
}

TEST(Position, SwitchSideTogglesSideKeyAndTable) {
  StartChess();
  EXPECT_EQ(CurPos.SideToMove, 0);
  SwitchSide();
  EXPECT_EQ(CurPos.SideToMove, 1);
  EXPECT_EQ(CurPos.HashLo, StartPos.HashLo ^ SideKey.Lo);
  EXPECT_EQ(CurPos.HashHi, StartPos.HashHi ^ SideKey.Hi);
  EXPECT_EQ(std::memcmp(SideTable, SideTables[1], sizeof SideTable), 0);
  // ComputeHash writes the result into its argument. Working on a copy keeps the hash that
  // SwitchSide updated in CurPos for the comparison.
  TPosition check = CurPos;
  EXPECT_EQ(ComputeHash(check).HashLo, CurPos.HashLo);
  // The side key goes in by XOR, so a second switch takes it out again.
  SwitchSide();
  EXPECT_EQ(CurPos.HashLo, StartPos.HashLo);
  EXPECT_EQ(CurPos.HashHi, StartPos.HashHi);
}

TEST(Position, CopyPositionRefreshesTheSideTable) {
  StartChess();
  TPosition blackToMove = StartPos;
  blackToMove.SideToMove = 1;
  blackToMove.HalfMoveClock = 7;
  blackToMove.CastleRight[0][1] = 0;
  blackToMove.Board[Sq("e2")] = 0;
  // The fields above were changed directly, which leaves the old hash in place until it is
  // computed anew.
  ComputeHash(blackToMove);
  CopyPosition(blackToMove, CurPos);
  EXPECT_EQ(CurPos.SideToMove, 1);
  EXPECT_EQ(std::memcmp(SideTable, SideTables[1], sizeof SideTable), 0);
  EXPECT_EQ(CurPos.HashLo, blackToMove.HashLo);
  EXPECT_EQ(CurPos.HalfMoveClock, 7);
  EXPECT_EQ(CurPos.CastleRight[0][1], 0);
  EXPECT_EQ(CurPos.Board[Sq("e2")], 0);
  ExpectGuardsAround(CurPos);

  // Copying back must restore the side table too, not only the position's own fields.
  CopyPosition(StartPos, CurPos);
  EXPECT_EQ(std::memcmp(SideTable, SideTables[0], sizeof SideTable), 0);
  EXPECT_EQ(std::memcmp(CurPos.Board, StartPos.Board, sizeof CurPos.Board), 0);
  EXPECT_EQ(CurPos.HashLo, StartPos.HashLo);
  EXPECT_EQ(CurPos.HalfMoveClock, 0);
}

TEST(Position, ComputeHashCoversEveryField) {
  StartChess();
  TPosition pos = StartPos;
  pos.EpSquare = TSquare(Sq("e3"));
  // EpKey is a single key, not one for each square.
  EXPECT_EQ(ComputeHash(pos).HashLo, StartPos.HashLo ^ EpKey.Lo);
  pos.EpSquare = 0;
  pos.CastleRight[1][0] = 0;
  // A castling right that is present has its key in the hash, so removing the right takes that key
  // out.
  EXPECT_EQ(ComputeHash(pos).HashHi, StartPos.HashHi ^ CastleKey[1][0].Hi);
  // Starts afresh, as the castling right removed above would otherwise stay in the hash.
  pos = StartPos;
  pos.Board[Sq("g1")] = 0;
  pos.Board[Sq("f3")] = Knight;
  const THashKey from = PieceKey[Knight + PieceCodeOffset][Sq("g1")];
  const THashKey to = PieceKey[Knight + PieceCodeOffset][Sq("f3")];
  // Moving a piece is two XORs: its key on the old square goes out, the one on the new square
  // comes in.
  EXPECT_EQ(ComputeHash(pos).HashLo, StartPos.HashLo ^ from.Lo ^ to.Lo);
}
