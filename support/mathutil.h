// Sorting, rounded division, clamping, the shared random generator and power-of-two sizing.
#pragma once

#include <cstdint>

// Sorts keys[0..count-1] ascending and permutes indices alongside. Stable: equal
// keys keep their order. An insertion sort that finds each insertion point by
// interpolation, which suits the nearly sorted root lists it is used for.
void SortByKey(int32_t* indices, int16_t* keys, int32_t count);
// a / b (b > 0) rounded to the nearest integer, halves away from zero.
int32_t RoundDiv(int32_t a, int32_t b);
// (dividend + divisor / 2) / divisor, for non-negative dividends and divisor > 0.
int64_t RoundDiv64(int64_t dividend, int64_t divisor);
// value limited to low..high; the lower bound wins when low > high.
int32_t ClampInt(int32_t low, int32_t value, int32_t high);
// Quotient and remainder; the quotient must fit the result type.
void DivMod64(uint64_t dividend, uint32_t divisor, uint32_t& quotient, uint32_t& remainder);
void DivMod8(uint16_t dividend, uint8_t divisor, uint8_t& quotient, uint8_t& remainder);
// Smallest k with 2^k >= x; -1 for x = 0.
int32_t CeilLog2(uint32_t x);
// have: current length; need: the length required. True when the array must be
// resized, need then holding the new length (the next power of two, or 0 to free).
bool GrowCapacity(int32_t have, int32_t& need);

// The one pseudo-random generator: seed := seed * 134775813 + 1 (mod 2^32).
// The hash keys are drawn from it starting at seed 0, so its exact sequence matters.
extern uint32_t RandSeed;
uint32_t RandomDraw(uint32_t n);  // advances the seed; uniform in [0, n): (seed * n) >> 32
uint32_t Random32();              // two 16-bit draws, the low half drawn first
void RandomizeSeed();             // from the high-resolution counter
