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

// The factors of the bishop-like and the rook-like tables, by bit, as kpx-magics prints
// them (tools/magics.cpp, seed 1): numbers with few bits set, tried at random until each
// maps every occupancy of its square's blockers to an entry that holds that occupancy's
// targets. `kpx-magics --check` checks them, and so does a test of the tables.
const TBitboard DiagonalFactors[64] = {
    0x04112000A1020020ull, 0x002002E200410000ull, 0x81040D0421024A00ull, 0x0048294505008041ull,
    0x050C1420110000A0ull, 0x0048441004001201ull, 0x400A444404409904ull, 0x4A00140088080800ull,
    0x00000849500C0248ull, 0x008004902200450Cull, 0x0000080840508108ull, 0x0004610501000008ull,
    0x008024042033D410ull, 0x0C0101100210080Aull, 0x49060101084240D0ull, 0x0011483884042000ull,
    0x0140805004110420ull, 0x0008802001092210ull, 0x0282001000841100ull, 0x2008081401401080ull,
    0x0004000201212108ull, 0x40010102004A1200ull, 0x0699000044222000ull, 0x00050810D4008C00ull,
    0x1220040508080837ull, 0x02501051126A8200ull, 0x2418011102020204ull, 0x0140040040410020ull,
    0x0440820004010408ull, 0x0088012105100800ull, 0x0848630406008218ull, 0x02048080070C0080ull,
    0x0004222280382004ull, 0x8804020800200180ull, 0x0004004412881820ull, 0x61220100408C0040ull,
    0x4008584040040100ull, 0x4020080080311040ull, 0x0290060099220480ull, 0x0241540020408200ull,
    0x00042208C0070480ull, 0x008A010442082080ull, 0xA0000A0482001000ull, 0x0C000034A8012401ull,
    0x8000200202842410ull, 0x0020081000200040ull, 0x0004080815008050ull, 0x1001012A02012C80ull,
    0x025C941048049001ull, 0xA004240128080200ull, 0x0200242209104000ull, 0x0800040042020010ull,
    0x0000406120410000ull, 0x8000886004342088ull, 0x8020020202041320ull, 0x20480840C0820280ull,
    0x0005842090242002ull, 0x005020220A300440ull, 0x0300400024041201ull, 0x820068C000840408ull,
    0x80004A4010820208ull, 0x2004854088018100ull, 0x6800880204140420ull, 0x8010012204004E02ull,
};
const TBitboard StraightFactors[64] = {
    0x0080008040002010ull, 0x8440400020001000ull, 0x1080100020000880ull, 0x9080080080041000ull,
    0x0180180080040012ull, 0x0180050200800400ull, 0x0400040200900108ull, 0x2080002080004100ull,
    0x0184800040088028ull, 0x0000802000804010ull, 0x4212002048820010ull, 0x0000800800100080ull,
    0x8020800400080082ull, 0x0201000401000208ull, 0x0284002802211004ull, 0x020200050090421Cull,
    0x0040828004204000ull, 0xD000404000201008ull, 0x00208080100C2000ull, 0x0201010010000820ull,
    0x0008008080080400ull, 0x2623808062002400ull, 0x0080808002000100ull, 0x0210020000629304ull,
    0x0000400080008028ull, 0x000C200880400380ull, 0x0450040020080020ull, 0x0100080080100081ull,
    0x0004080100110004ull, 0x8080040080800200ull, 0x0800610400029008ull, 0xA000004600040881ull,
    0x0080002002400450ull, 0x0030004000402000ull, 0x2102008022001840ull, 0x10C0210009001000ull,
    0x1140800400800800ull, 0x80AA000802001004ull, 0x000010080C002A01ull, 0x0208051882000044ull,
    0x4080004000858020ull, 0x101000422001400Aull, 0x0060004023050010ull, 0x0004A142007A0011ull,
    0xC502000810220004ull, 0x0002008004008002ull, 0x0001000200010004ull, 0x00000100A0420014ull,
    0x1001002040820200ull, 0x0080200040100040ull, 0x60A0001000480240ull, 0x0004080010008480ull,
    0x0003021008000500ull, 0x0020020004008080ull, 0x0A20011002080400ull, 0x5401008400410200ull,
    0x00842041811A0102ull, 0x900080C000310123ull, 0x1140402000100901ull, 0x12041000A0090025ull,
    0x0001000210040801ull, 0x0043000400020801ull, 0x0000219E03102804ull, 0x4000010040840022ull,
};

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
      for (int32_t tx = x + RayX[i], ty = y + RayY[i]; OnBoard(tx, ty);
           tx += RayX[i], ty += RayY[i]) {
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
  pawn.promotion =
      GameOpt.PromotionAllowed != 0 ? SquareRange(dir[stPromotionFirst], dir[stPromotionLast]) : 0;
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
