// Bitboards of the 8 x 8 board: bit y * 8 + x stands for the square of file x, rank y.
// They let the generator treat all the targets of a piece at once instead of square by
// square, on the one board size that fits a 64-bit word.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/position.h"

using TBitboard = uint64_t;

constexpr int32_t NoBit = 64;  // no square: off the board, or no such square

// The bit of each board square of the current geometry, and the square of each bit.
extern uint8_t SquareBit[BoardBytes];
extern TSquare BitSquare[64];
// Attack masks: a knight's or king's targets, and the squares a slider crosses from a
// square in each of the eight directions up to the edge (0-3 towards higher bits).
extern TBitboard KnightTargets[64], KingTargets[64];
extern TBitboard Rays[8][64];
// The square after `to` on the line from `from` through `to`, or NoBit when the line
// leaves the board there or the two squares share no line.
extern uint8_t Beyond[64][64];

// Each side's pawn moves: the file and rank steps of its two captures and the rank step
// forward, its promotion rank and the squares from which a first step may go on.
struct TPawnBits {
  int32_t captureX[2], captureY[2];
  int32_t forwardY;
  TBitboard promotion, doubleStep;
};
extern TPawnBits PawnBits[2];

// Whether the board is 8 x 8, so that bitboards describe it.
inline bool BoardFitsBits() { return MaxX == 7 && MaxY == 7; }
// Builds the tables above for a new game's geometry and side tables (when 8 x 8).
void PrepareBoardBits();

inline int32_t BitCount(TBitboard b) {
#if defined(__POPCNT__)
  return std::popcount(b);
#else
  // Without the processor's instruction the library's count is a call; this is not.
  b -= (b >> 1) & 0x5555555555555555;
  b = (b & 0x3333333333333333) + ((b >> 2) & 0x3333333333333333);
  b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int32_t>((b * 0x0101010101010101) >> 56);
#endif
}

inline int32_t LowestBit(TBitboard b) { return std::countr_zero(b); }
inline int32_t HighestBit(TBitboard b) { return 63 - std::countl_zero(b); }

// The squares a bishop-like (directions 0, 2 and their opposites) or rook-like piece on bit
// `from` attacks: each ray up to and including its first occupied square.
template <bool Diagonal>
inline TBitboard SliderTargets(int32_t from, TBitboard occupied) {
  TBitboard targets = 0;
#pragma GCC unroll 2
  for (int32_t d = Diagonal ? 0 : 1; d < 4; d += 2) {
    // Towards higher bits the first blocker is the lowest; bit 63 stands in for none,
    // since no ray goes on from it. Towards lower bits bit 0 does the same.
    const TBitboard up = Rays[d][from];
    targets |= up & ~Rays[d][LowestBit((up & occupied) | TBitboard{1} << 63)];
    const TBitboard down = Rays[d + 4][from];
    targets |= down & ~Rays[d + 4][HighestBit((down & occupied) | 1)];
  }
  return targets;
}

// b moved by dx files (-1, 0 or 1) and dy ranks; what leaves the board is dropped.
inline TBitboard ShiftBits(TBitboard b, int32_t dx, int32_t dy) {
  constexpr TBitboard FileA = 0x0101010101010101;
  if (dx > 0) b &= ~(FileA << 7);
  if (dx < 0) b &= ~FileA;
  const int32_t shift = dy * 8 + dx;
  return shift >= 0 ? b << shift : b >> -shift;
}
