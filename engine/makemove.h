// Making and unmaking the move at CurMove on CurPos, with incremental keys.
#pragma once

#include <cstdint>

// What making a move changes beyond the board, the piece sets and the captured counts:
// MakeMove keeps it here before the move, and UnmakeMove puts it back.
struct TUndo {
  uint64_t Key;  // HashLo and HashHi as KeyWord gives them
  int32_t HalfMoveClock;
  uint8_t EpSquare;
  uint8_t CastleRight[2][2];
};

// Plays *CurMove (nullptr: a null move) on CurPos, keeping the key, castling rights, the
// en-passant square, captured counts and the half-move clock, and fills undo for taking
// it back. The side to move is the caller's: SwitchSide after it.
void MakeMove(TUndo& undo);
// MakeMove for a move that is never taken back.
void MakeMove();
// Takes *CurMove back: the board, piece sets and captured counts, and from undo the key,
// clock, en-passant square and castling rights, so that CurPos is as before MakeMove
// filled undo. Changes after the move to those four are undone too; the side to move is
// the caller's, as for MakeMove.
void UnmakeMove(const TUndo& undo);
// Marks the homes of the kings and rooks, whose moves MakeMove looks at for the castling
// rights; after every change of those homes.
void PrepareCastleSquares();
// Moves the piece on a to b with its keys.
void MovePieceHashed(int32_t a, int32_t b);
