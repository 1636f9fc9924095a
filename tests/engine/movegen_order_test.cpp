// The generator finds the pieces of a rank eight files at a time on narrow boards and
// square by square on wide ones; either way every piece must be visited once, in the
// square list's order (side 1 in reverse), whatever the board's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/evaltables.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/setup.h"

namespace {

constexpr int32_t Room = 1024;

// Where each square stands in the square list.
std::vector<int32_t> ListIndex() {
  std::vector<int32_t> index(BoardBytes, -1);
  for (int32_t i = 0; i < SquareCount; ++i) index[SquareList[i]] = i;
  return index;
}

// The pieces of the side to move that have at least one step to an empty square,
// in its visiting order: each of them must open a run of moves in the list.
std::vector<int32_t> MoversWithQuietSteps(const std::vector<int32_t>& index) {
  const int32_t side = CurPos.SideToMove;
  std::vector<int32_t> squares;
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[side == 0 ? i : SquareCount - 1 - i];
    const TPiece piece = CurPos.Board[sq];
    if (piece == 0 || (piece > 0) != (side == 0)) continue;
    // Every piece but a blocked pawn steps to an empty neighbour if it has one; the
    // king's steps are safe here because the other side has only its king far away.
    const int32_t code = piece < 0 ? -piece : piece;
    const int16_t* dir = SideTables[side];
    bool free = false;
    if (code == Pawn)
      free = CurPos.Board[sq + dir[stForward]] == 0;
    else if (code == Knight)
      for (int32_t e = stKnight; e < stKnight + 8; ++e) free |= CurPos.Board[sq + dir[e]] == 0;
    else
      for (int32_t e = 0; e < 8; ++e) free |= CurPos.Board[sq + dir[e]] == 0;
    if (free) squares.push_back(index[sq]);
  }
  return squares;
}

}  // namespace

TEST(GeneratorOrder, PiecesAreVisitedInSquareListOrderOnEveryBoardWidth) {
  InitColourNames();
  ResetOptions();
  Options[opRandomPlay].Value = 0;
  // Narrow, eight-file and wide boards with pieces scattered over every rank; the
  // kings of the side not to move stand far off so that no step is unsafe.
  const char* const fens[] = {
      "k3/1NP1/P1B1/2R1/1Q1P/K3 w - - 0 1",
      "5k/1N1P2/P3B1/2RQ2/3N1P/BK4/P4R w - - 0 1",
      "6k/1N1P3/P3B1R/2RQ3/3N1P1/BK5/P5N w - - 0 1",
      "7k/1N1P1N2/P3B1R1/2RQ3P/3N1P2/BK3Q2/P5NB/R3P3 w - - 0 1",
      "7k/1n1p1n2/p3b1r1/2rq3p/3n1p2/bk3q2/p5nb/r3p2K b - - 0 1",
      "9k/1N1P1N3B/P3B1R1P1/2RQ3P2/3N1P2N1/BK3Q4/P5NB1R/R3P3N1 w - - 0 1",
      "22k/1N1P1N3B2N1P1N2B1P1/P3B1R1P1RQ3P3N1P1/N1P1N3B2N1P1N3B1P1/K22 w - - 0 1",
  };
  TMove list[Room];
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    int32_t pos = 1;
    std::string messages;
    ReadPositionText(fen, pos, messages);
    ASSERT_EQ(messages, "");
    CopyPosition(FenPos, CurPos);
    const std::vector<int32_t> index = ListIndex();
    MoveTop = list;
    MoveEnd = list + Room;
    GenerateMoves();
    ASSERT_GT(NumMoves, 0);
    // The moves' origins, each run of one piece's moves counted once.
    std::vector<int32_t> origins;
    for (int32_t i = 0; i < NumMoves; ++i) {
      ASSERT_EQ(CurPos.Board[list[i].FromSq], list[i].Piece) << i;
      const int32_t at = index[list[i].FromSq];
      if (origins.empty() || origins.back() != at) origins.push_back(at);
    }
    EXPECT_EQ(origins, MoversWithQuietSteps(index));
  }
}
