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
// square in each of the eight directions up to the edge. Directions 0-3 run towards
// higher bits, 4-7 are their opposites in the same order; the even ones are diagonal.
extern TBitboard KnightTargets[64], KingTargets[64];
extern TBitboard Rays[8][64];
// The direction from one square to another plus one, or 0 when they share no line.
extern uint8_t RayTowards[64][64];
// The square after `to` on the line from `from` through `to`, or NoBit when the line
// leaves the board there or the two squares share no line.
extern uint8_t Beyond[64][64];

// A step of dx files and dy ranks for a whole set: the squares it leaves the board from,
// left out first, and the bit distance, by which a rotation then moves the rest.
struct TBitStep {
  TBitboard from;
  int32_t shift;
};

// Each side's pawn moves: its two captures and its step forward, its promotion rank and
// the squares from which a first step may go on.
struct TPawnBits {
  TBitStep capture[2], forward;
  TBitboard promotion, doubleStep;
};
extern TPawnBits PawnBits[2];

// Whether the board is 8 x 8, so that bitboards describe it.
inline bool BoardFitsBits() { return MaxX == 7 && MaxY == 7; }
// Builds the tables above for a new game's geometry and side tables (when 8 x 8).
void PrepareBoardBits();

// The processor's population count, where the build may not assume it: code compiled for
// a processor with the instruction (see CpuHasPopcount) counts with it, everything else by
// halving. Instruction is true only inside code compiled for that processor.
template <bool Instruction = false>
[[gnu::always_inline]] inline int32_t BitCount(TBitboard b) {
#if defined(__POPCNT__)
  return std::popcount(b);
#else
  if constexpr (Instruction) {
    return std::popcount(b);  // the instruction, in code compiled for it
  } else {
    // Without the processor's instruction the library's count is a call; this is not.
    b -= (b >> 1) & 0x5555555555555555;
    b = (b & 0x3333333333333333) + ((b >> 2) & 0x3333333333333333);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int32_t>((b * 0x0101010101010101) >> 56);
  }
#endif
}

// Whether code may be compiled for the popcount instruction and chosen at run time: x86
// builds that do not assume the instruction anyway.
#if !defined(__POPCNT__) && (defined(__x86_64__) || defined(__i386__)) && \
    (defined(__GNUC__) || defined(__clang__))
#define KPX_POPCOUNT_CHOICE 1
#else
#define KPX_POPCOUNT_CHOICE 0
#endif

// Whether this processor has the population count instruction (asked once).
bool CpuHasPopcount();

inline int32_t LowestBit(TBitboard b) { return std::countr_zero(b); }

// The square of `squares` (not empty, all on one of a square's rays) nearest that
// square: the lowest bit on a ray towards higher bits, else the highest.
inline int32_t NearestOnRay(int32_t ray, TBitboard squares) {
  return ray < 4 ? LowestBit(squares) : 63 - std::countl_zero(squares);
}

// A slider's targets from a square by the occupancy of the squares that can block it
// (each ray without its last square, which blocks nothing beyond it): the blockers
// multiplied by a factor found when the tables are built bring their bits together at the
// top of the word, which then indexes the square's own part of one table, with no two
// occupancies of different targets on one index.
struct TMagic {
  TBitboard mask;
  TBitboard factor;
  const TBitboard* targets;
  uint32_t shift;
};
extern TMagic DiagonalMagic[64], StraightMagic[64];
// The factors of the bishop-like and the rook-like tables, by bit (tools/magics.cpp finds
// them and checks them).
extern const TBitboard DiagonalFactors[64], StraightFactors[64];

// The squares a bishop-like (the two diagonals) or rook-like piece (its file and rank) on
// bit `from` attacks: each ray up to and including its first occupied square.
template <bool Diagonal>
inline TBitboard SliderTargets(int32_t from, TBitboard occupied) {
  const TMagic& m = Diagonal ? DiagonalMagic[from] : StraightMagic[from];
  return m.targets[((occupied & m.mask) * m.factor) >> m.shift];
}

// b moved by a set step; what leaves the board is dropped. No branch on the direction.
inline TBitboard StepBits(TBitboard b, const TBitStep& step) {
  return std::rotl(b & step.from, step.shift);
}
