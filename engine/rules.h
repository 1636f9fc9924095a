// Game-level rules: legal root moves, the game's repetition table.
#pragma once

#include <cstdint>

#include "engine/driver.h"
#include "engine/position.h"

// The positions of the game so far. A position lives at the slot given by the low 11 bits
// of HashLo, or at the next free slot after it (wrapping); Count 0 marks a free slot.
constexpr int32_t RepSlots = 2048;
struct TRepSlot {
  uint32_t HashHi;
  int32_t Count;
};
extern TRepSlot RepTable[RepSlots];

// Empties the table, recomputes pos's key and records pos as the game's first position.
void ResetRepetitions(TPosition& pos);
// Counts one more occurrence of pos (by its current key). Positions are told apart by
// HashHi along their chain. Once every slot holds another position, pos is not recorded.
void RecordPosition(const TPosition& pos);
// RepetitionCount along the probe chain of CurPos.
int32_t ChainRepetitionCount();
// How often CurPos occurred in the game (0 if it never did). The search asks at every
// move, and the chain's first slot is mostly free.
inline int32_t RepetitionCount() {
  if (RepTable[CurPos.HashLo & (RepSlots - 1)].Count == 0) return 0;
  return ChainRepetitionCount();
}
// The positions a line replayed from the root has reached, in order.
struct TLinePositions {
  uint64_t Keys[MaxLineMoves];
  int32_t Count = 0;
};
// Records CurPos, just reached by a move of such a line, with its own side to move. True
// when the game would end there in a draw: the position stands for the third time, its
// occurrences in the game and earlier in the line counted, or the half-move clock has
// reached the move-count limit. A line shown beyond that point is no longer a game.
bool LineReachesDraw(TLinePositions& line);
// Whether a move of the list just generated for CurPos is legal: no castling out of
// check, and the mover's king not left capturable. CurPos is left as it was and
// CurMove at the move; without a sole king the test generation overwrites the
// generator's outputs.
bool IsLegalMove(TMove* move);
// Turns the NumMoves moves at MoveTop, just generated for CurPos, into the legal ones,
// keeping their order, and sets NumMoves to their number; KingAttacked of the side to
// move keeps the value of that generation. With extras (the root list) it also fills
// RootGenIndex[i] with each kept move's generated index and, while a book is loaded,
// RootInfo[i].BookWeight with the book weight of the position after the move.
void FilterLegalMoves(bool extras);
