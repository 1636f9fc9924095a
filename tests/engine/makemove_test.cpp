/*
 * Tests making and unmaking moves on the global CurPos, one kind of move at a time. Most tests set
 * up a position, build a move record from its board and pass it to a shared helper, which compares
 * the incrementally kept key and piece sets with freshly computed ones, unmakes the move and
 * compares the result with the starting position. The helper then puts the position after the move
 * back into CurPos, so a test can play several moves in a row, and returns both positions for
 * checks of squares, rights, clock and captured counts. The move record must be built while CurPos
 * still holds the position it is played in.
 */
#include "engine/makemove.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board_fixture.h"

namespace {

// A move record as the generator would build it from the board of CurPos.
TMove MoveOf(const std::string& from, const std::string& to, uint8_t kind = mkNormal) {
  TMove m{};
  m.FromSq = TSquare(Sq(from));
  m.ToSq = TSquare(Sq(to));
  m.Piece = CurPos.Board[m.FromSq];
  // The square an en passant capture enters is empty, so the record names no captured piece; the
  // pawn taken stands beside the mover.
  m.Captured = kind == mkEnPassant ? 0 : CurPos.Board[m.ToSq];
  m.Kind = kind;
  return m;
}

struct Played {
  TPosition Before, After;
};

// Whether pos's piece sets are those of its board.
bool SetsFollowTheBoard(const TPosition& pos) {
  // The sets are recomputed in a copy, so the position under test keeps the ones that were updated
  // move by move.
  TPosition fresh = pos;
  ComputePieceSets(fresh);
  return std::memcmp(fresh.PieceSets, pos.PieceSets, sizeof pos.PieceSets) == 0 &&
         std::memcmp(fresh.ListSet, pos.ListSet, sizeof pos.ListSet) == 0;
}

// Makes the move on CurPos, checks the incremental key before and after the side switch
// and the piece sets, and checks that unmaking it gives the board, the captured counts
// and the piece sets back.
Played MakeChecked(TMove m) {
  Played p;
  p.Before = CurPos;
  CurMove = &m;
  TUndo undo;
  MakeMove(undo);
  // As a copy, fresh starts with the very key under test, so its HashHi proves something only once
  // ComputeHash has run on it. Keep the two checks in this order.
  TPosition fresh = CurPos;
  EXPECT_EQ(ComputeHash(fresh).HashLo, CurPos.HashLo) << "after the move";
  EXPECT_EQ(fresh.HashHi, CurPos.HashHi);
  EXPECT_TRUE(SetsFollowTheBoard(CurPos)) << "after the move";
  SwitchSide();
  fresh = CurPos;
  EXPECT_EQ(ComputeHash(fresh).HashLo, CurPos.HashLo) << "after the side switch";
  EXPECT_EQ(fresh.HashHi, CurPos.HashHi);
  // Unmaking starts from the position as MakeMove left it, before any side switch. After therefore
  // still has the mover as the side to move.
  SwitchSide();
  p.After = CurPos;
  UnmakeMove(undo);
  EXPECT_TRUE(SamePosition(CurPos, p.Before)) << "unmade";
  // CurPos goes on from the position after the move, with the turn not passed, so the next call
  // may move a piece of either side.
  CopyPosition(p.After, CurPos);
  return p;
}

int32_t CapturedOf(const TPosition& pos, TPiece code) {
  // Black's piece codes are negative; the offset shifts them into the array's range. The code is
  // that of the piece taken, so a black pawn lost counts under -Pawn.
  return pos.CapturedCount[code + PieceCodeOffset];
}

class MakeMoveTest : public ::testing::Test {
 protected:
  // Leaves the start position in CurPos, which the MovePieceHashed test uses without setting up
  // its own.
  void SetUp() override { StartChess(); }
};

}  // namespace

TEST_F(MakeMoveTest, QuietMovesAndCaptures) {
  SetUpPosition("r3k2r/8/8/4p3/3P4/8/8/R3K1NR w KQkq - 5 20");
  Played p = MakeChecked(MoveOf("g1", "f3"));
  EXPECT_EQ(p.After.Board[Sq("f3")], Knight);
  EXPECT_EQ(p.After.Board[Sq("g1")], 0);
  EXPECT_EQ(p.After.HalfMoveClock, 6);
  p = MakeChecked(MoveOf("d4", "e5"));
  EXPECT_EQ(p.After.HalfMoveClock, 0);
  EXPECT_EQ(CapturedOf(p.After, -Pawn), 1);
  EXPECT_EQ(p.After.PlyNumber, p.Before.PlyNumber);  // making moves keeps the ply number
}

TEST_F(MakeMoveTest, CastlingBothWaysForBothSides) {
  const struct {
    const char* text;
    const char* from;
    const char* to;
    uint8_t kind;
    const char* rookFrom;
    const char* rookTo;
    int32_t side;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1", "e1", "g1", mkCastleShort, "h1", "f1", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 1", "e1", "c1", mkCastleLong, "a1", "d1", 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 1", "e8", "g8", mkCastleShort, "h8", "f8", 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 1", "e8", "c8", mkCastleLong, "a8", "d8", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + c.to);
    SetUpPosition(c.text);
    const TPiece king = CurPos.Board[Sq(c.from)], rook = CurPos.Board[Sq(c.rookFrom)];
    const Played p = MakeChecked(MoveOf(c.from, c.to, c.kind));
    EXPECT_EQ(p.After.Board[Sq(c.to)], king);
    EXPECT_EQ(p.After.Board[Sq(c.rookTo)], rook);
    EXPECT_EQ(p.After.Board[Sq(c.from)], 0);
    EXPECT_EQ(p.After.Board[Sq(c.rookFrom)], 0);
    EXPECT_EQ(p.After.CastleRight[c.side][0], 0);
    EXPECT_EQ(p.After.CastleRight[c.side][1], 0);
    EXPECT_EQ(p.After.CastleRight[1 - c.side][0], 1);
    EXPECT_EQ(p.After.CastleRight[1 - c.side][1], 1);
    // Castling is neither a capture nor a pawn move, so the clock runs on from 3 to 4.
    EXPECT_EQ(p.After.HalfMoveClock, 4);
  }
}

TEST_F(MakeMoveTest, RightsEndWhenKingOrRookMovesOrARookIsTaken) {
  const struct {
    const char* from;
    const char* to;
    // Index 0 is the short right and 1 the long one, for White (w) and Black (b).
    uint8_t w0, w1, b0, b1;  // rights left afterwards
  } cases[] = {
      {"a1", "a2", 1, 0, 1, 1},  // the a1 rook leaves: the long right only
      {"h1", "h2", 0, 1, 1, 1}, {"e1", "e2", 0, 0, 1, 1},
      {"a1", "a8", 1, 0, 1, 0},  // takes the a8 rook: both long rights
      {"h1", "h8", 0, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + c.to);
    SetUpPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const Played p = MakeChecked(MoveOf(c.from, c.to));
    EXPECT_EQ(p.After.CastleRight[0][0], c.w0);
    EXPECT_EQ(p.After.CastleRight[0][1], c.w1);
    EXPECT_EQ(p.After.CastleRight[1][0], c.b0);
    EXPECT_EQ(p.After.CastleRight[1][1], c.b1);
  }
}

TEST_F(MakeMoveTest, DoubleStepSetsTheEnPassantSquareOnlyWhenItCanBeUsed) {
  // The black pawn on d4 could take on e3, the square passed over, so the double step records it.
  // Without that pawn, as in the next position, EpSquare stays 0.
  SetUpPosition("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  Played p = MakeChecked(MoveOf("e2", "e4", mkDoubleStep));
  EXPECT_EQ(p.After.EpSquare, Sq("e3"));
  EXPECT_EQ(p.After.HalfMoveClock, 0);
  // The chance lasts one move.
  p = MakeChecked(MoveOf("e8", "d8"));
  EXPECT_EQ(p.After.EpSquare, 0);

  SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  p = MakeChecked(MoveOf("e2", "e4", mkDoubleStep));
  EXPECT_EQ(p.After.EpSquare, 0);

  SetUpPosition("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
  p = MakeChecked(MoveOf("d7", "d5", mkDoubleStep));
  EXPECT_EQ(p.After.EpSquare, Sq("d6"));
}

TEST_F(MakeMoveTest, EnPassantRemovesThePawnBesideTheTarget) {
  SetUpPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  Played p = MakeChecked(MoveOf("e5", "d6", mkEnPassant));
  EXPECT_EQ(p.After.Board[Sq("d6")], Pawn);
  EXPECT_EQ(p.After.Board[Sq("d5")], 0);
  EXPECT_EQ(p.After.EpSquare, 0);
  EXPECT_EQ(CapturedOf(p.After, -Pawn), 1);
  EXPECT_EQ(CurPos.HalfMoveClock, 0);

  SetUpPosition("4k3/8/8/8/4pP2/8/8/4K3 b - f3 0 1");
  // Black captures down the board, so the pawn removed is on f4, one rank above the target f3.
  p = MakeChecked(MoveOf("e4", "f3", mkEnPassant));
  EXPECT_EQ(p.After.Board[Sq("f4")], 0);
  EXPECT_EQ(CapturedOf(p.After, Pawn), 1);
}

TEST_F(MakeMoveTest, PromotionsWithAndWithoutCapture) {
  SetUpPosition("r3k2r/3P2P1/8/8/8/8/1p6/R3K3 w Qkq - 7 1");
  Played p = MakeChecked(MoveOf("d7", "d8", Queen));
  EXPECT_EQ(p.After.Board[Sq("d8")], Queen);
  EXPECT_EQ(p.After.HalfMoveClock, 0);
  SetUpPosition("r3k2r/3P2P1/8/8/8/8/1p6/R3K3 w Qkq - 7 1");
  // Taking the h8 rook while promoting ends Black's short right.
  p = MakeChecked(MoveOf("g7", "h8", Knight));
  EXPECT_EQ(p.After.Board[Sq("h8")], Knight);
  EXPECT_EQ(p.After.CastleRight[1][0], 0);
  EXPECT_EQ(p.After.CastleRight[1][1], 1);
  EXPECT_EQ(CapturedOf(p.After, -Rook), 1);

  SetUpPosition("r3k2r/3P2P1/8/8/8/8/1p6/R3K3 b Qkq - 7 1");
  // The kind of a promotion is the unsigned piece code for both sides; the piece placed takes the
  // mover's sign, here -Rook. Taking the a1 rook also ends White's long right.
  p = MakeChecked(MoveOf("b2", "a1", Rook));
  EXPECT_EQ(p.After.Board[Sq("a1")], -Rook);
  EXPECT_EQ(p.After.CastleRight[0][1], 0);
  EXPECT_EQ(CapturedOf(p.After, Rook), 1);
}

TEST_F(MakeMoveTest, NullMoveOnlyCountsAPly) {
  SetUpPosition("4k3/8/8/8/3p4/8/8/4K3 w - - 9 1");
  const TPosition before = CurPos;
  CurMove = nullptr;
  TUndo undo;
  MakeMove(undo);
  EXPECT_EQ(CurPos.HalfMoveClock, 10);
  // MakeMove leaves the turn to SwitchSide, so a null move on its own does not touch the key.
  EXPECT_EQ(CurPos.HashLo, before.HashLo);
  UnmakeMove(undo);
  EXPECT_TRUE(SamePosition(CurPos, before));
}

TEST_F(MakeMoveTest, MovePieceHashedCarriesTheKey) {
  const uint32_t lo = CurPos.HashLo;
  MovePieceHashed(Sq("b1"), Sq("c3"));
  EXPECT_EQ(CurPos.Board[Sq("c3")], Knight);
  EXPECT_EQ(CurPos.Board[Sq("b1")], 0);
  TPosition fresh = CurPos;
  EXPECT_EQ(ComputeHash(fresh).HashLo, CurPos.HashLo);
  EXPECT_NE(CurPos.HashLo, lo);
  EXPECT_TRUE(SetsFollowTheBoard(CurPos));
}
