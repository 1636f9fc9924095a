// Chess on the engine's board for the book builder and the front ends: setting it up,
// playing a move, and the key the book knows a position by.
#pragma once

#include <cstdint>

#include "engine/position.h"

// Sets the engine up for chess on the standard board (the engine's own hash keys)
// and puts CurPos at the initial position.
void InitBookBoard();

// Plays a move found by FindLegalMove and passes the turn.
void PlayBookMove(const TMove& move);

// The key under which the engine looks up CurPos in its book: without an
// en-passant square, as the root filter asks for it.
uint64_t BookKeyOf(const TPosition& pos);
