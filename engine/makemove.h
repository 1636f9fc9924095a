// Making and unmaking the move at CurMove on CurPos, with incremental keys.
#pragma once

#include <cstdint>

// Plays *CurMove (nullptr: a null move) on CurPos, keeping the key, castling rights, the
// en-passant square, captured counts and the half-move clock. The side to move is the
// caller's: SwitchSide after it.
void MakeMove();
// Takes *CurMove back on the board and the captured counts only; the caller restores the
// key, clock, en-passant square and castling rights it saved.
void UnmakeMove();
// Marks the homes of the kings and rooks, whose moves MakeMove looks at for the castling
// rights; after every change of those homes.
void PrepareCastleSquares();
// Moves the piece on a to b with its keys.
void MovePieceHashed(int32_t a, int32_t b);
