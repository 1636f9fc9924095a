// Sorting, rounded division, clamping, the shared random generator and power-of-two sizing.
#pragma once

#include <cstdint>

// Stable ascending sort of keys, carrying indices along.
void SortByKey(int32_t* indices, int16_t* keys, int32_t count);
int32_t RoundDiv(int32_t a, int32_t b);
int64_t RoundDiv64(int64_t dividend, int64_t divisor);
int32_t ClampInt(int32_t low, int32_t value, int32_t high);
void DivMod64(uint64_t dividend, uint32_t divisor, uint32_t& quotient, uint32_t& remainder);
void DivMod8(uint16_t dividend, uint8_t divisor, uint8_t& quotient, uint8_t& remainder);
int32_t CeilLog2(uint32_t x);
bool GrowCapacity(int32_t have, int32_t& need);

// The one pseudo-random generator: seed := seed * 134775813 + 1 (mod 2^32).
extern uint32_t RandSeed;
uint32_t RandomDraw(uint32_t n);   // uniform in [0, n): (seed * n) >> 32
uint32_t Random32();               // low half drawn first
void RandomizeSeed();              // from the high-resolution counter
