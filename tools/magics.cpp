// kpx-magics: finds the factors of the slider tables of the 8 x 8 board, and checks the
// ones the engine uses (engine/boardbits.cpp).
//
//   kpx-magics [--seed N]   finds a factor for every square, bishop-like and rook-like,
//                           and prints both tables as they stand in the source (seed 1
//                           gives the tables the engine has)
//   kpx-magics --check      checks the engine's factors; exit code 1 when one is wrong
//
// A factor is right for a square when the index it gives, (blockers * factor) >> shift,
// never puts two occupancies of the square's blockers with different targets on one
// entry of the square's part of the table; shift leaves one index bit per blocker.
// Factors are tried at random among numbers with few bits set, which bring the blockers'
// bits together at the top of the word far more often than any number does.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/boardbits.h"

namespace {

// The four directions of a bishop-like and of a rook-like piece, as file and rank steps.
constexpr int32_t DiagonalSteps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int32_t StraightSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

// The targets of a slider on bit b, each direction up to and including its first
// occupied square; with blockersOnly, the squares that can block instead: each direction
// without its last square, beyond which nothing lies.
TBitboard Walk(bool diagonal, int32_t b, TBitboard occupied, bool blockersOnly) {
  TBitboard squares = 0;
  for (const auto& step : diagonal ? DiagonalSteps : StraightSteps) {
    for (int32_t x = b % 8 + step[0], y = b / 8 + step[1]; OnBoard(x, y);
         x += step[0], y += step[1]) {
      if (blockersOnly && !OnBoard(x + step[0], y + step[1])) break;
      squares |= TBitboard{1} << (y * 8 + x);
      if ((occupied >> (y * 8 + x)) & 1) break;
    }
  }
  return squares;
}

// Every occupancy of a square's blockers with its targets.
struct TSquareCase {
  TBitboard mask;
  std::vector<TBitboard> occupancies, targets;
};

TSquareCase CaseOf(bool diagonal, int32_t b) {
  TSquareCase c;
  c.mask = Walk(diagonal, b, 0, true);
  TBitboard occupied = 0;
  do {  // every subset of the mask, by the carry-rippler
    c.occupancies.push_back(occupied);
    c.targets.push_back(Walk(diagonal, b, occupied, false));
    occupied = (occupied - c.mask) & c.mask;
  } while (occupied != 0);
  return c;
}

// Whether the factor gives no two occupancies of different targets one entry. A slider
// always has a target, so an empty entry is 0.
bool FactorFits(const TSquareCase& c, TBitboard factor, std::vector<TBitboard>& table) {
  const int32_t shift = 64 - std::popcount(c.mask);
  table.assign(size_t{1} << (64 - shift), 0);
  for (size_t i = 0; i < c.occupancies.size(); ++i) {
    TBitboard& entry = table[(c.occupancies[i] * factor) >> shift];
    if (entry != 0 && entry != c.targets[i]) return false;
    entry = c.targets[i];
  }
  return true;
}

TBitboard FindFactor(const TSquareCase& c, std::mt19937_64& random) {
  std::vector<TBitboard> table;
  for (;;) {
    const TBitboard factor = random() & random() & random();
    // A factor that brings few of the mask's bits to the top byte cannot spread them.
    if (std::popcount((c.mask * factor) & 0xFF00000000000000) < 6) continue;
    if (FactorFits(c, factor, table)) return factor;
  }
}

void PrintTable(const char* name, const TBitboard (&factors)[64]) {
  std::printf("const TBitboard %s[64] = {\n", name);
  for (int32_t b = 0; b < 64; ++b) {
    std::printf("%s0x%016" PRIX64 "ull,", b % 3 == 0 ? "    " : " ", factors[b]);
    if (b % 3 == 2 || b == 63) std::printf("\n");
  }
  std::printf("};\n");
}

int Find(uint64_t seed) {
  std::mt19937_64 random(seed);
  TBitboard diagonal[64], straight[64];
  for (int32_t b = 0; b < 64; ++b) diagonal[b] = FindFactor(CaseOf(true, b), random);
  for (int32_t b = 0; b < 64; ++b) straight[b] = FindFactor(CaseOf(false, b), random);
  PrintTable("DiagonalFactors", diagonal);
  PrintTable("StraightFactors", straight);
  return 0;
}

int Check() {
  std::vector<TBitboard> table;
  int32_t wrong = 0;
  for (const bool diagonal : {true, false}) {
    const TBitboard* factors = diagonal ? DiagonalFactors : StraightFactors;
    for (int32_t b = 0; b < 64; ++b) {
      if (FactorFits(CaseOf(diagonal, b), factors[b], table)) continue;
      std::printf("%s factor of bit %d is wrong: 0x%016" PRIX64 "\n",
                  diagonal ? "diagonal" : "straight", b, factors[b]);
      ++wrong;
    }
  }
  if (wrong == 0) std::printf("all 128 factors fit\n");
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--check") return Check();
  if (argc == 1) return Find(1);
  if (argc == 3 && first == "--seed") return Find(std::strtoull(argv[2], nullptr, 10));
  std::fprintf(stderr, "usage: kpx-magics [--seed N] | --check\n");
  return 2;
}
