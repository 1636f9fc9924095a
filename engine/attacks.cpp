#include "engine/attacks.h"

#include <cstdlib>

#include "engine/position.h"

bool AttackedByPiece(int32_t sq, int32_t by) {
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
  const TPiece queen = sign * Queen;
  for (int32_t entry = 0; entry < 8; ++entry) {
    const int32_t step = dir[entry];
    // Entries 0-3 are the diagonals, 4-7 the lines of the rook.
    const TPiece slider = sign * (entry < stForward ? Bishop : Rook);
    int32_t target = sq + step;
    while (board[target] == 0) target += step;
    if (board[target] == slider || board[target] == queen) return true;
  }
  return false;
}

bool AttackedThrough(int32_t sq, int32_t through, int32_t by) {
  const int32_t dx = SquareXY[through].X - SquareXY[sq].X;
  const int32_t dy = SquareXY[through].Y - SquareXY[sq].Y;
  const bool straight = dx == 0 || dy == 0;
  if (!straight && std::abs(dx) != std::abs(dy)) return false;
  const int32_t step = (dx > 0) - (dx < 0) + ((dy > 0) - (dy < 0)) * RowStride;
  const TPiece* board = CurPos.Board;
  int32_t target = sq + step;
  while (board[target] == 0) target += step;
  const TPiece sign = by == 0 ? 1 : -1;
  return board[target] == sign * Queen || board[target] == sign * (straight ? Rook : Bishop);
}

bool Attacked(int32_t sq, int32_t by) {
  const int16_t* dir = SideTables[by];
  const TPiece king = by == 0 ? King : TPiece(-King);
  for (int32_t entry = 0; entry < 8; ++entry)
    if (CurPos.Board[sq + dir[entry]] == king) return true;
  return AttackedByPiece(sq, by);
}
