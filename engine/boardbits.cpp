#include "engine/boardbits.h"

#include <cstring>

uint8_t SquareBit[BoardBytes];
TSquare BitSquare[64];
TBitboard KnightTargets[64], KingTargets[64];
TBitboard Rays[8][64];
uint8_t RayTowards[64][64];
TMagic DiagonalMagic[64], StraightMagic[64];
uint8_t Beyond[64][64];
TPawnBits PawnBits[2];

namespace {

// The eight directions as file and rank steps, in the order of Rays.
constexpr int32_t RayX[8] = {1, 0, -1, 1, -1, 0, 1, -1};
constexpr int32_t RayY[8] = {1, 1, 1, 0, -1, -1, -1, 0};
constexpr int32_t JumpX[8] = {1, 2, 2, 1, -1, -2, -2, -1};
constexpr int32_t JumpY[8] = {2, 1, -1, -2, -2, -1, 1, 2};

bool MasksBuilt = false;

bool OnBoard(int32_t x, int32_t y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

TBitboard Bit(int32_t x, int32_t y) { return TBitboard{1} << (y * 8 + x); }

// Each square's part of a table holds an entry for every occupancy of its blockers: 2^9
// at most for a bishop, 2^12 for a rook, 5,248 and 102,400 in all.
TBitboard DiagonalTargets[5248], StraightTargets[102400];

// A ray's squares from bit b up to and including the first occupied one: the ray cut
// behind its nearest blocker.
TBitboard RayTargets(int32_t ray, int32_t b, TBitboard occupied) {
  const TBitboard squares = Rays[ray][b], blockers = squares & occupied;
  if (blockers == 0) return squares;
  return squares & ~Rays[ray][NearestOnRay(ray, blockers)];
}

// The diagonal rays are the even ones, the file and rank rays the odd ones.
TBitboard SlowTargets(bool diagonal, int32_t b, TBitboard occupied) {
  TBitboard targets = 0;
  for (int32_t ray = diagonal ? 0 : 1; ray < 8; ray += 2) targets |= RayTargets(ray, b, occupied);
  return targets;
}

TBitboard Blockers(bool diagonal, int32_t b) {
  TBitboard mask = 0;
  for (int32_t ray = diagonal ? 0 : 1; ray < 8; ray += 2) {
    // The ray's last square blocks nothing: it is the one whose own ray goes no further.
    for (TBitboard squares = Rays[ray][b]; squares != 0; squares &= squares - 1) {
      const int32_t sq = std::countr_zero(squares);
      if (Rays[ray][sq] != 0) mask |= TBitboard{1} << sq;
    }
  }
  return mask;
}

// The factors of the bishop-like and the rook-like tables, by bit. They were found once
// by trying random numbers with few bits set; each maps every occupancy of its square's
// blockers to an entry that holds that occupancy's targets (a test checks them all).
constexpr TBitboard DiagonalFactors[64] = {
    0x10102002004A1420ull, 0x8020040400584008ull, 0x10510800811201C8ull,
    0x5204042080000088ull, 0x2204106880000002ull, 0x1401042004000000ull,
    0x0400880410042004ull, 0x0028208200A02020ull, 0x1500241990010E00ull,
    0x8001200182020A40ull, 0x40004101030B0000ull, 0x8002041042000100ull,
    0x4010011041020038ull, 0x0000010421044000ull, 0x1500210808020A00ull,
    0x8000088400880520ull, 0x0405004010040100ull, 0x1005823210040108ull,
    0x2708008102040011ull, 0x4048200404009100ull, 0x0018104101400024ull,
    0x0003000601190101ull, 0x8004803108491000ull, 0x8014241200820800ull,
    0x0006E080100C3040ull, 0x0501044A11041800ull, 0x9020300008004045ull,
    0x0894080000220040ull, 0x1001010083104000ull, 0x5004030040900080ull,
    0x000400422C012400ull, 0x0002128698404812ull, 0x1010108404900440ull,
    0x0928021182084100ull, 0x2006080409020024ull, 0x1010202020180080ull,
    0xA010008200202200ull, 0x2098015100019004ull, 0x0002041440810811ull,
    0x802A02020000B098ull, 0x0009015090004060ull, 0x4000821082081001ull,
    0x0100210040420800ull, 0x0800004010488A00ull, 0x2000081104004040ull,
    0x4C8E029015000082ull, 0x0420340322224842ull, 0x1298260043400210ull,
    0x0000822802400008ull, 0x00008A0101600000ull, 0x3040003412080021ull,
    0x3040290220884800ull, 0x4A1500401041004Aull, 0x8010200282020781ull,
    0x0020203142209091ull, 0x0070300600902110ull, 0x0040808800B62048ull,
    0x0000810400C44420ull, 0x00080400440C0441ull, 0x8340080020840411ull,
    0x0000000104208200ull, 0x0000800810D00080ull, 0x0400530411080200ull,
    0x4040702400932244ull,
};
constexpr TBitboard StraightFactors[64] = {
    0x1080004008801020ull, 0x0840092002C03000ull, 0x1900200010400900ull,
    0x0880100008000480ull, 0x4200100420080200ull, 0x8100020100080400ull,
    0x0200040110886200ull, 0x0200008040220411ull, 0x0404800084400220ull,
    0x0000401000402000ull, 0x0086001081220440ull, 0x0408800800100280ull,
    0x000A001201040820ull, 0x8848800200840080ull, 0x4001000100040200ull,
    0x0442000102105084ull, 0x9080010020804100ull, 0x0040404000201009ull,
    0x0000808010002009ull, 0x2200090021D00100ull, 0x0008008008040080ull,
    0x0004004002010040ull, 0x0011040008015042ull, 0x00000A0001768104ull,
    0x0000800080204009ull, 0x2010004140002001ull, 0x9800200280100080ull,
    0x1000100080080080ull, 0x0442000A00049020ull, 0x2100040080020080ull,
    0x0800120400900148ull, 0x0010040A00128541ull, 0x2800804000800030ull,
    0x1010002000400041ull, 0x4000200011004100ull, 0x0610008410800800ull,
    0x0400802402800800ull, 0xC100020080800400ull, 0x0002000802000401ull,
    0x0182085882000401ull, 0x0220204000808000ull, 0x2860100040024022ull,
    0x0001002004110040ull, 0x99101042000A0020ull, 0x0004080004008080ull,
    0x0010040002008080ull, 0x2012004881020004ull, 0x8300842444820011ull,
    0x0088403882010200ull, 0x0820400080210100ull, 0x0110910040A00300ull,
    0x0801100280080480ull, 0x0242009008200600ull, 0x1002000489500200ull,
    0x0040800200010080ull, 0x0091800041000080ull, 0x0000209300488001ull,
    0x04C1002414824001ull, 0x020020000B001041ull, 0x7000100004200901ull,
    0x8002002004100802ull, 0x30010002084C0007ull, 0x0888221800813004ull,
    0x4000002840840112ull,
};

void BuildMagics(TMagic (&magics)[64], TBitboard* table, bool diagonal) {
  const TBitboard* factors = diagonal ? DiagonalFactors : StraightFactors;
  for (int32_t b = 0; b < 64; ++b) {
    TMagic& m = magics[b];
    m.mask = Blockers(diagonal, b);
    m.factor = factors[b];
    m.shift = static_cast<uint32_t>(64 - std::popcount(m.mask));
    m.targets = table;
    // Every subset of the mask, by the carry-rippler.
    TBitboard occupied = 0;
    do {
      table[(occupied * m.factor) >> m.shift] = SlowTargets(diagonal, b, occupied);
      occupied = (occupied - m.mask) & m.mask;
    } while (occupied != 0);
    table += size_t{1} << (64 - m.shift);
  }
}

void BuildMasks() {
  std::memset(Beyond, NoBit, sizeof Beyond);
  std::memset(RayTowards, 0, sizeof RayTowards);
  for (int32_t b = 0; b < 64; ++b) {
    const int32_t x = b % 8, y = b / 8;
    KnightTargets[b] = KingTargets[b] = 0;
    for (int32_t i = 0; i < 8; ++i) {
      if (OnBoard(x + JumpX[i], y + JumpY[i])) KnightTargets[b] |= Bit(x + JumpX[i], y + JumpY[i]);
      if (OnBoard(x + RayX[i], y + RayY[i])) KingTargets[b] |= Bit(x + RayX[i], y + RayY[i]);
      Rays[i][b] = 0;
      for (int32_t tx = x + RayX[i], ty = y + RayY[i]; OnBoard(tx, ty); tx += RayX[i], ty += RayY[i]) {
        Rays[i][b] |= Bit(tx, ty);
        RayTowards[b][ty * 8 + tx] = static_cast<uint8_t>(i + 1);
        const int32_t nx = tx + RayX[i], ny = ty + RayY[i];
        if (OnBoard(nx, ny)) Beyond[b][ty * 8 + tx] = static_cast<uint8_t>(ny * 8 + nx);
      }
    }
  }
  BuildMagics(DiagonalMagic, DiagonalTargets, true);
  BuildMagics(StraightMagic, StraightTargets, false);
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
