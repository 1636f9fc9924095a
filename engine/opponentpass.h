// The generator's first pass, for the opponent of the side to move, on an 8 x 8 board with
// bitboards. That pass stores no move and meets no attack of the other side, so the order
// in which it visits the pieces does not matter: everything it yields is a count, a sum
// or a flag. This version takes each piece's targets as a set instead of square by square
// and yields exactly what the square-by-square pass does.
#pragma once

#include <cstdint>

#include "engine/boardbits.h"

// Runs the pass for `side`, with the board's pieces as the position's piece sets:
// writes side's attack counts into AttackCount[side] on every board square, sets
// CaptureFound[side], PromotionFlag[side] and KingSquare[side], sets KingAttacked[side ^ 1]
// when a piece of side can capture a king, and returns side's sum.
int16_t OpponentPassBits(int32_t side, const TBitboard (&pieces)[16]);
// The same pass with the population count of one form: the instruction (only on a
// processor that has it, see CpuHasPopcount, where the build chooses at run time) or
// halving. OpponentPassBits runs one of them; the tests run both and compare.
int16_t OpponentPassBitsWith(bool instruction, int32_t side, const TBitboard (&pieces)[16]);
