#include "engine/attacks.h"

#include <cstdlib>

#include "engine/boardbits.h"
#include "engine/position.h"

namespace {

// The test of AttackedByPiece on the 8 x 8 board, from the position's piece sets.
bool AttackedByPieceBits(int32_t sq, int32_t by) {
  const TBitboard* own = CurPos.PieceSets + 8 * by;
  const int32_t b = SquareBit[sq];
  const TBitboard square = TBitboard{1} << b;
  // Where the side's pawns capture.
  const TPawnBits& pawn = PawnBits[by];
  const TBitboard pawnTargets =
      StepBits(own[Pawn], pawn.capture[0]) | StepBits(own[Pawn], pawn.capture[1]);
  if ((pawnTargets & square) != 0 || (KnightTargets[b] & own[Knight]) != 0) return true;
  const TBitboard occupied = CurPos.PieceSets[0] | CurPos.PieceSets[8];
  if ((SliderTargets<true>(b, occupied) & (own[Bishop] | own[Queen])) != 0) return true;
  return (SliderTargets<false>(b, occupied) & (own[Rook] | own[Queen])) != 0;
}

// AttackedThrough on the 8 x 8 board: the nearest piece on the ray from sq through
// `through`.
bool AttackedThroughBits(int32_t sq, int32_t through, int32_t by) {
  const int32_t from = SquareBit[sq];
  const int32_t ray = RayTowards[from][SquareBit[through]] - 1;
  if (ray < 0) return false;
  const TBitboard pieces = Rays[ray][from] & (CurPos.PieceSets[0] | CurPos.PieceSets[8]);
  if (pieces == 0) return false;
  const TBitboard* own = CurPos.PieceSets + 8 * by;
  const TBitboard sliders = own[Queen] | own[ray % 2 == 0 ? Bishop : Rook];
  return ((sliders >> NearestOnRay(ray, pieces)) & 1) != 0;
}

// Whether the first piece from sq along step is a slider of side `by` that moves along
// such a line: a bishop on a diagonal, a rook on a rank or file, or a queen.
bool SliderAlong(int32_t sq, int32_t step, bool diagonal, int32_t by) {
  const TPiece* board = CurPos.Board;
  int32_t target = sq + step;
  while (board[target] == 0) target += step;
  const TPiece sign = by == 0 ? 1 : -1;
  return board[target] == sign * Queen || board[target] == sign * (diagonal ? Bishop : Rook);
}

}  // namespace

bool AttackedByPiece(int32_t sq, int32_t by) {
  if (BoardFitsBits()) return AttackedByPieceBits(sq, by);
  const TPiece* board = CurPos.Board;
  const int16_t* dir = SideTables[by];
  const TPiece sign = by == 0 ? 1 : -1;
  // The pawns that could capture on sq stand one capture step before it.
  const TPiece pawn = sign * Pawn;
  if (board[sq - dir[stCaptureL]] == pawn || board[sq - dir[stCaptureR]] == pawn) return true;
  // Knight jumps come in opposite pairs, so the jumps from sq reach every knight that
  // reaches sq.
  const TPiece knight = sign * Knight;
  for (int32_t entry = stKnight; entry < stKnight + 8; ++entry)
    if (board[sq + dir[entry]] == knight) return true;
  // Entries 0-3 are the diagonals, 4-7 the lines of the rook.
  for (int32_t entry = 0; entry < 8; ++entry)
    if (SliderAlong(sq, dir[entry], entry < stForward, by)) return true;
  return false;
}

bool AttackedThrough(int32_t sq, int32_t through, int32_t by) {
  if (BoardFitsBits()) return AttackedThroughBits(sq, through, by);
  const int32_t dx = SquareXY[through].X - SquareXY[sq].X;
  const int32_t dy = SquareXY[through].Y - SquareXY[sq].Y;
  const bool straight = dx == 0 || dy == 0;
  if (!straight && std::abs(dx) != std::abs(dy)) return false;
  const int32_t step = (dx > 0) - (dx < 0) + ((dy > 0) - (dy < 0)) * RowStride;
  return SliderAlong(sq, step, !straight, by);
}

bool Attacked(int32_t sq, int32_t by) {
  const int16_t* dir = SideTables[by];
  const TPiece king = by == 0 ? King : TPiece(-King);
  for (int32_t entry = 0; entry < 8; ++entry)
    if (CurPos.Board[sq + dir[entry]] == king) return true;
  return AttackedByPiece(sq, by);
}
