/*
 * Integer helpers, a small insertion sort and a pseudo-random generator whose whole state is the
 * global RandSeed. Random32 draws through RandomDraw, so each call moves the shared seed on by two
 * steps, and GrowCapacity takes its rounding from CeilLog2. The other functions work only on their
 * arguments.
 */
#include "support/mathutil.h"

#include "platform/platform.h"

uint32_t RandSeed = 0;

void SortByKey(int32_t* indices, int16_t* keys, int32_t count) {
  for (int32_t j = 1; j < count; ++j) {
    const int16_t key = keys[j];
    const int32_t idx = indices[j];
    int32_t lo = 0, hi = j - 1;
    while (hi >= lo) {
      int32_t mid;
      // Equal end keys would make the interpolation divide by zero, so the middle is probed
      // instead.
      if (keys[hi] == keys[lo]) {
        mid = (lo + hi) / 2;
      } else {
        // Keys span the full 16-bit range, so the product needs 64 bits.
        mid = lo + int32_t(int64_t(key - keys[lo]) * (hi - lo) / (keys[hi] - keys[lo]));
        // A key outside keys[lo]..keys[hi] interpolates to a place outside lo..hi, so the probe is
        // pulled back in.
        if (mid < lo) mid = lo;
        if (mid > hi) mid = hi;
      }
      // An equal key sends the search right: the new element goes after its equals.
      if (keys[mid] > key)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    for (int32_t k = j; k > lo; --k) {
      keys[k] = keys[k - 1];
      indices[k] = indices[k - 1];
    }
    keys[lo] = key;
    indices[lo] = idx;
  }
}

int32_t RoundDiv(int32_t a, int32_t b) {
  // Widened so that a dividend near the 32-bit limits cannot overflow.
  const int64_t half = b / 2;
  // Half the divisor is added away from zero before the truncating division: 7 / 2 gives 8 / 2 =
  // 4, and -7 / 2 gives -8 / 2 = -4.
  return int32_t(a >= 0 ? (int64_t(a) + half) / b : (int64_t(a) - half) / b);
}

int64_t RoundDiv64(int64_t dividend, int64_t divisor) { return (dividend + divisor / 2) / divisor; }

int32_t ClampInt(int32_t low, int32_t value, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

void DivMod64(uint64_t dividend, uint32_t divisor, uint32_t& quotient, uint32_t& remainder) {
  quotient = uint32_t(dividend / divisor);
  remainder = uint32_t(dividend % divisor);
}

void DivMod8(uint16_t dividend, uint8_t divisor, uint8_t& quotient, uint8_t& remainder) {
  quotient = uint8_t(dividend / divisor);
  remainder = uint8_t(dividend % divisor);
}

int32_t CeilLog2(uint32_t x) {
  if (x == 0) return -1;
  int32_t k = 0;
  // p has 64 bits so that it can pass an x above 2^31 instead of wrapping to 0 and looping
  // forever.
  for (uint64_t p = 1; p < x; p <<= 1) ++k;
  return k;
}

bool GrowCapacity(int32_t have, int32_t& need) {
  if (have < need) {
    // A need of 5 becomes 8; with 8 in place, needs from 1 to 8 return false.
    need = int32_t(1) << CeilLog2(uint32_t(need));
    return true;
  }
  return need == 0 && have > 0;
}

uint32_t RandomDraw(uint32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  return uint32_t((uint64_t(RandSeed) * n) >> 32);
}

uint32_t Random32() {
  const uint32_t lo = RandomDraw(65536);
  const uint32_t hi = RandomDraw(65536);
  return (hi << 16) | lo;
}

void RandomizeSeed() { RandSeed = uint32_t(platform::HighResolutionCounter()); }
