// The bitboard tables against a walk along the rays, square by square.
#include "engine/boardbits.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/board_fixture.h"

namespace {

// The squares a slider on bit b reaches along its four directions, stopping on the first
// occupied square.
TBitboard WalkedTargets(bool diagonal, int32_t b, TBitboard occupied) {
  static constexpr int32_t Diagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  static constexpr int32_t Straight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  TBitboard targets = 0;
  for (const auto& step : diagonal ? Diagonal : Straight) {
    for (int32_t x = b % 8 + step[0], y = b / 8 + step[1]; x >= 0 && x < 8 && y >= 0 && y < 8;
         x += step[0], y += step[1]) {
      targets |= TBitboard{1} << (y * 8 + x);
      if ((occupied >> (y * 8 + x)) & 1) break;
    }
  }
  return targets;
}

TEST(BoardBits, SliderTargetsMatchAWalkForEveryBlockerPatternAndAnyOtherPieces) {
  StartChess();
  std::mt19937_64 random(7);
  for (const bool diagonal : {true, false}) {
    for (int32_t b = 0; b < 64; ++b) {
      // The squares that may block: the empty board's targets without the edge squares
      // beyond which nothing lies.
      const TBitboard all = WalkedTargets(diagonal, b, 0);
      TBitboard blockers = 0;
      for (TBitboard t = all; t != 0; t &= t - 1) {
        const int32_t sq = std::countr_zero(t);
        if (WalkedTargets(diagonal, b, TBitboard{1} << sq) != all) blockers |= TBitboard{1} << sq;
      }
      // Every pattern of blockers, each with random pieces elsewhere and on the slider.
      TBitboard pattern = 0;
      do {
        const TBitboard occupied = pattern | (random() & ~blockers);
        const TBitboard got =
            diagonal ? SliderTargets<true>(b, occupied) : SliderTargets<false>(b, occupied);
        ASSERT_EQ(got, WalkedTargets(diagonal, b, occupied))
            << (diagonal ? "diagonal" : "straight") << " from bit " << b << " occupied " << std::hex
            << occupied;
        pattern = (pattern - blockers) & blockers;
      } while (pattern != 0);
    }
  }
}

}  // namespace
