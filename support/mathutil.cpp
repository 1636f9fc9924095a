#include "support/mathutil.h"

// TODO(support): stubs until the helpers land.
uint32_t RandSeed = 0;
void SortByKey(int32_t*, int16_t*, int32_t) {}
int32_t RoundDiv(int32_t a, int32_t b) { return a / b; }
int64_t RoundDiv64(int64_t dividend, int64_t divisor) { return (dividend + divisor / 2) / divisor; }
int32_t ClampInt(int32_t low, int32_t value, int32_t high) { return value < low ? low : value > high ? high : value; }
void DivMod64(uint64_t d, uint32_t v, uint32_t& q, uint32_t& r) { q = uint32_t(d / v); r = uint32_t(d % v); }
void DivMod8(uint16_t d, uint8_t v, uint8_t& q, uint8_t& r) { q = uint8_t(d / v); r = uint8_t(d % v); }
int32_t CeilLog2(uint32_t) { return 0; }
bool GrowCapacity(int32_t, int32_t&) { return false; }
uint32_t RandomDraw(uint32_t) { return 0; }
uint32_t Random32() { return 0; }
void RandomizeSeed() {}
