#include "engine/boardbits.h"

#include <cstring>

uint8_t SquareBit[BoardBytes];
TSquare BitSquare[64];
TBitboard KnightTargets[64], KingTargets[64];
TLineMasks LineMasks[64];
uint8_t RankTargets[64][8];
uint8_t Beyond[64][64];
TPawnBits PawnBits[2];

namespace {

// The squares a slider crosses from a square in each of the eight directions up to the
// edge, from which the line masks are put together.
TBitboard Rays[8][64];

// The eight directions as file and rank steps, in the order of Rays.
constexpr int32_t RayX[8] = {1, 0, -1, 1, -1, 0, 1, -1};
constexpr int32_t RayY[8] = {1, 1, 1, 0, -1, -1, -1, 0};
constexpr int32_t JumpX[8] = {1, 2, 2, 1, -1, -2, -2, -1};
constexpr int32_t JumpY[8] = {2, 1, -1, -2, -2, -1, 1, 2};

bool MasksBuilt = false;

bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

TBitboard Bit(int32_t x, int32_t y) { return TBitboard{1} << (y * 8 + x); }

void BuildMasks() {
  std::memset(Beyond, NoBit, sizeof Beyond);
  for (int32_t b = 0; b < 64; ++b) {
    const int32_t x = b % 8, y = b / 8;
    KnightTargets[b] = KingTargets[b] = 0;
    for (int32_t i = 0; i < 8; ++i) {
      if (OnBoard(x + JumpX[i], y + JumpY[i])) KnightTargets[b] |= Bit(x + JumpX[i], y + JumpY[i]);
      if (OnBoard(x + RayX[i], y + RayY[i])) KingTargets[b] |= Bit(x + RayX[i], y + RayY[i]);
      Rays[i][b] = 0;
      for (int32_t tx = x + RayX[i], ty = y + RayY[i]; OnBoard(tx, ty); tx += RayX[i], ty += RayY[i]) {
        Rays[i][b] |= Bit(tx, ty);
        const int32_t nx = tx + RayX[i], ny = ty + RayY[i];
        if (OnBoard(nx, ny)) Beyond[b][ty * 8 + tx] = static_cast<uint8_t>(ny * 8 + nx);
      }
    }
    LineMasks[b] = {Rays[1][b] | Rays[5][b], Rays[0][b] | Rays[4][b], Rays[2][b] | Rays[6][b],
                    TBitboard{1} << b};
  }
  for (int32_t inner = 0; inner < 64; ++inner) {
    const int32_t occupied = inner << 1;
    for (int32_t x = 0; x < 8; ++x) {
      int32_t targets = 0;
      for (int32_t tx = x + 1; tx < 8; ++tx) {
        targets |= 1 << tx;
        if ((occupied >> tx) & 1) break;
      }
      for (int32_t tx = x - 1; tx >= 0; --tx) {
        targets |= 1 << tx;
        if ((occupied >> tx) & 1) break;
      }
      RankTargets[inner][x] = static_cast<uint8_t>(targets);
    }
  }
}

// The file and rank steps of a side-table direction of at most one square each way.
void StepOf(int32_t delta, int32_t& dx, int32_t& dy) {
  const int32_t centre = SquareOf(3, 3);
  dx = SquareXY[centre + delta].X - 3;
  dy = SquareXY[centre + delta].Y - 3;
}

// The board squares whose numbers lie from first to last.
TBitboard SquareRange(int32_t first, int32_t last) {
  TBitboard range = 0;
  for (int32_t b = 0; b < 64; ++b)
    if (BitSquare[b] >= first && BitSquare[b] <= last) range |= TBitboard{1} << b;
  return range;
}

TBitStep SetStep(int32_t dx, int32_t dy) {
  TBitStep step{0, dy * 8 + dx};
  for (int32_t b = 0; b < 64; ++b)
    if (OnBoard(b % 8 + dx, b / 8 + dy)) step.from |= TBitboard{1} << b;
  return step;
}

void BuildPawnBits(int32_t side) {
  const int16_t* dir = SideTables[side];
  TPawnBits& pawn = PawnBits[side];
  int32_t dx = 0, dy = 0;
  StepOf(dir[stCaptureL], dx, dy);
  pawn.capture[0] = SetStep(dx, dy);
  StepOf(dir[stCaptureR], dx, dy);
  pawn.capture[1] = SetStep(dx, dy);
  StepOf(dir[stForward], dx, dy);
  pawn.forward = SetStep(0, dy);
  pawn.promotion = GameOpt.PromotionAllowed != 0
                       ? SquareRange(dir[stPromotionFirst], dir[stPromotionLast]) : 0;
  pawn.doubleStep = SquareRange(dir[stDoubleStepFirst], dir[stDoubleStepLast]);
}

}  // namespace

void PrepareBoardBits() {
  if (!BoardFitsBits()) return;
  if (!MasksBuilt) BuildMasks();  // the masks do not depend on the geometry
  MasksBuilt = true;
  std::memset(SquareBit, NoBit, sizeof SquareBit);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      SquareBit[SquareOf(x, y)] = static_cast<uint8_t>(y * 8 + x);
      BitSquare[y * 8 + x] = static_cast<TSquare>(SquareOf(x, y));
    }
  }
  BuildPawnBits(0);
  BuildPawnBits(1);
}

bool CpuHasPopcount() {
#if KPX_POPCOUNT_CHOICE
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
  }();
  return has;
#else
  return false;
#endif
}
