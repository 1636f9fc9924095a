// Game-level rules: legal root moves, the game's repetition table.
#pragma once

#include <cstdint>

#include "engine/position.h"

constexpr int32_t RepSlots = 2048;
struct TRepSlot { uint32_t HashHi; int32_t Count; };
extern TRepSlot RepTable[RepSlots];

void ResetRepetitions(TPosition& pos);
void RecordPosition(const TPosition& pos);
int32_t RepetitionCount();
// Turns the NumMoves moves at MoveTop into the legal ones, keeping their order.
// With extras it also fills RootInfo[i].BookWeight and RootGenIndex[i].
void FilterLegalMoves(bool extras);
