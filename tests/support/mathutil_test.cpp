#include "support/mathutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct SortCase {
  std::vector<int16_t> keys;
  std::vector<int32_t> wantKeys;
  std::vector<int32_t> wantIndices;
};

// Equal keys must keep their input order. In the first case the two 1s come from places 1 and 4,
// the 2 from 3 and the two 3s from 0 and 2, which gives the indices 1, 4, 3, 0, 2.
TEST(SortByKey, SortsStablyCarryingIndices) {
  const SortCase cases[] = {
      {{3, 1, 3, 2, 1}, {1, 1, 2, 3, 3}, {1, 4, 3, 0, 2}},
      {{-32768, 32767, 0, -32768, 32767}, {-32768, -32768, 0, 32767, 32767}, {0, 3, 2, 1, 4}},
      {{32767, 0, -32768}, {-32768, 0, 32767}, {2, 1, 0}},
      {{5, 5, 5, 5}, {5, 5, 5, 5}, {0, 1, 2, 3}},
      {{4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}},
  };
  for (const SortCase& c : cases) {
    std::vector<int16_t> keys = c.keys;
    std::vector<int32_t> indices(keys.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Both arrays are rearranged in place and in step, so the indices must be numbered before the
    // call.
    SortByKey(indices.data(), keys.data(), int32_t(keys.size()));
    EXPECT_EQ(std::vector<int32_t>(keys.begin(), keys.end()), c.wantKeys);
    EXPECT_EQ(indices, c.wantIndices);
  }
}

TEST(SortByKey, MatchesStableSortOnRandomKeys) {
  // The fixed seed repeats the same keys on every run, so a failure can be reproduced.
  std::mt19937 gen(7);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + int(gen() % 60);
    // Narrow ranges give many equal keys; wide ones exercise the interpolation.
    const int span = round % 2 ? 8 : 65536;
    std::vector<int16_t> keys(n);
    // A span of 8 gives keys from -4 to 3; 65536 covers the whole 16-bit range, -32768 to 32767.
    for (int16_t& k : keys) k = int16_t(int(gen() % span) - span / 2);
    std::vector<int32_t> indices(n);
    std::iota(indices.begin(), indices.end(), 0);
    std::vector<int32_t> want = indices;
    std::stable_sort(want.begin(), want.end(),
                     [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    // Sorting a copy keeps keys in input order, which the lookup through want below relies on.
    std::vector<int16_t> sorted = keys;
    SortByKey(indices.data(), sorted.data(), n);
    ASSERT_EQ(indices, want);
    for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], keys[want[i]]);
  }
}

TEST(SortByKey, CountBelowTwoTouchesNothing) {
  int16_t keys[2] = {9, 1};
  int32_t indices[2] = {7, 8};
  SortByKey(indices, keys, 0);
  SortByKey(indices, keys, 1);
  EXPECT_EQ(keys[0], 9);
  EXPECT_EQ(keys[1], 1);
  EXPECT_EQ(indices[0], 7);
  EXPECT_EQ(indices[1], 8);
}

TEST(Arithmetic, RoundingDivisions) {
  struct {
    int32_t a, b, want;
  } cases[] = {
      {5, 2, 3},
      {-5, 2, -3},
      {7, 4, 2},
      {-7, 2, -4},
      {7, 2, 4},
      {1, 3, 0},
      {-1, 3, 0},
      {0, 5, 0},
      {2147483647, 2, 1073741824},
      {-2147483647 - 1, 3, -715827883},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundDiv(c.a, c.b), c.want) << c.a << "/" << c.b;
  EXPECT_EQ(RoundDiv64(2500, 1000), 3);
  EXPECT_EQ(RoundDiv64(2499, 1000), 2);
  EXPECT_EQ(RoundDiv64(int64_t(1) << 40, 3), 366503875925);
}

TEST(Arithmetic, ClampTestsTheLowerBoundFirst) {
  EXPECT_EQ(ClampInt(0, -1, 7), 0);
  EXPECT_EQ(ClampInt(0, 9, 7), 7);
  EXPECT_EQ(ClampInt(0, 4, 7), 4);
  // The arguments are lower bound, value, upper bound. With crossed bounds 5 and 2, the value 3 is
  // already below 5 and gives 5, while 9 passes that test and is cut to 2.
  EXPECT_EQ(ClampInt(5, 3, 2), 5);
  EXPECT_EQ(ClampInt(5, 9, 2), 2);
}

TEST(Arithmetic, DivMod) {
  uint32_t q, r;
  DivMod64(4294967295000ull - 1, 1000, q, r);
  EXPECT_EQ(q, 4294967294u);
  EXPECT_EQ(r, 999u);
  uint8_t q8, r8;
  DivMod8(99, 10, q8, r8);
  EXPECT_EQ(q8, 9);
  EXPECT_EQ(r8, 9);
}

TEST(Arithmetic, CeilLog2) {
  struct {
    uint32_t x;
    int32_t want;
  } cases[] = {
      {0, -1},        {1, 0},         {2, 1},
      {3, 2},         {4, 2},         {5, 3},
      {1000, 10},     {1u << 20, 20}, {(1u << 20) + 1, 21},
      {1u << 31, 31},
  };
  for (const auto& c : cases) EXPECT_EQ(CeilLog2(c.x), c.want) << c.x;
}

TEST(Arithmetic, GrowCapacity) {
  struct {
    int32_t have, need;
    bool grow;
    int32_t newNeed;
  } cases[] = {
      {4, 5, true, 8}, {8, 5, false, 5}, {0, 1, true, 1},
      {1, 2, true, 2}, {2, 3, true, 4},  {8, 8, false, 8},
      {8, 0, true, 0}, {0, 0, false, 0}, {1000, 1025, true, 2048},
  };
  for (const auto& c : cases) {
    int32_t need = c.need;
    EXPECT_EQ(GrowCapacity(c.have, need), c.grow) << c.have << " " << c.need;
    EXPECT_EQ(need, c.newNeed) << c.have << " " << c.need;
  }
}

TEST(Random, ReproducesTheGeneratorSequence) {
  RandSeed = 0;
  EXPECT_EQ(RandomDraw(0), 0u);  // only advances the seed
  EXPECT_EQ(RandSeed, 1u);
  // The first hash key half drawn from seed 0: the low half comes first.
  EXPECT_EQ(Random32(), 0xDC6D0808u);
  // Random32 advances the seed twice; the top 16 bits of this final seed are the high half of the
  // result.
  EXPECT_EQ(RandSeed, 0xDC6DAC1Fu);
  // Each draw continues from the seed left by the last one, so adding or moving a draw changes
  // every expected value until RandSeed is set again.
  EXPECT_EQ(RandomDraw(100), 20u);
  EXPECT_EQ(RandomDraw(100), 27u);
  EXPECT_EQ(RandSeed, 0x45DE2B0Du);
  RandSeed = 0xFFFFFFFFu;  // the seed wraps modulo 2^32
  EXPECT_EQ(RandomDraw(1000), 968u);
  EXPECT_EQ(RandSeed, 0xF7F77BFCu);
}

}  // namespace
