#include "engine/opponentpass.h"

#include <array>
#include <cstring>

#include "engine/evaltables.h"
#include "engine/movegen.h"

namespace {

// Byte k of Spread[i] is bit k of i: one rank of a bitboard spread over eight counters.
constexpr std::array<uint64_t, 256> Spread = [] {
  std::array<uint64_t, 256> spread{};
  for (uint32_t i = 0; i < 256; ++i)
    for (uint32_t k = 0; k < 8; ++k) spread[i] |= uint64_t((i >> k) & 1) << (8 * k);
  return spread;
}();

// Instruction: counted with the processor's population count (see BitCount).
template <bool Instruction>
struct TBitPass {
  const TPiece* board = CurPos.Board;
  int32_t sign;
  TBitboard own, enemy, empty, enemyKings;
  TBitboard reach = 0;  // every square a piece of the side could capture on
  int32_t sum = 0;
  uint8_t promotion = 0;
  // The attack counts as bit planes: bit j of a square's count lies in plane j. A square
  // has at most 16 attackers of one side (one along each of the eight lines, the square
  // behind a checked king among them, and eight knights), so five planes hold any count.
  // Adding to planes needs no branch, where counting square by square ends each piece's
  // loop on a branch no processor can learn.
  TBitboard c0 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;

  TBitPass(int32_t side, const TBitboard occupied[2], TBitboard kings)
      : sign(side == 0 ? 1 : -1),
        own(occupied[side]),
        enemy(occupied[side ^ 1]),
        empty(~(occupied[0] | occupied[1])),
        enemyKings(kings) {}

  // One more attack on each square of targets, without a branch.
  void Count(TBitboard t) {
    TBitboard carry = c0 & t;
    c0 ^= t;
    t = carry;
    carry = c1 & t;
    c1 ^= t;
    t = carry;
    carry = c2 & t;
    c2 ^= t;
    t = carry;
    carry = c3 & t;
    c3 ^= t;
    t = carry;
    c4 ^= t;
  }

  // Writes the counts into the byte counters of the board, a rank at a time.
  void Store(uint8_t* counts) const {
    // Counts of four come often, of eight hardly ever: each takes its planes only when
    // some square needs them.
    const bool four = c2 != 0, eight = (c3 | c4) != 0;
    // Unrolled, every rank's offsets are constants.
#pragma GCC unroll 8
    for (int32_t y = 0; y < 8; ++y) {
      const int32_t shift = 8 * y;
      uint64_t rank = Spread[(c0 >> shift) & 0xFF] + (Spread[(c1 >> shift) & 0xFF] << 1);
      if (four) rank += Spread[(c2 >> shift) & 0xFF] << 2;
      if (eight) rank += (Spread[(c3 >> shift) & 0xFF] << 3) + (Spread[(c4 >> shift) & 0xFF] << 4);
      std::memcpy(counts + BitSquare[shift], &rank, sizeof rank);
    }
  }

  // The enemy pieces among targets are captures, each worth its style value as a threat
  // when scored; returns those that are kings. Whether there is a capture at all is
  // told once, from the reach of all the pieces.
  TBitboard Captures(TBitboard targets, bool scored) {
    reach |= targets;
    if (scored) {
      for (TBitboard hits = targets & enemy; hits != 0; hits &= hits - 1)
        sum += StylePieceValue[board[BitSquare[LowestBit(hits)]] * -sign];
    }
    return targets & enemyKings;
  }

  void Pawns(const TPawnBits& pawn, TBitboard pawns) {
    sum += PieceValue[Pawn] * BitCount<Instruction>(pawns);
#pragma GCC unroll 2
    for (int32_t i = 0; i < 2; ++i) {
      const TBitboard targets = StepBits(pawns, pawn.capture[i]);
      Count(targets);
      if ((targets & enemy & pawn.promotion) != 0) promotion = PromotionBit;
      Captures(targets, true);
    }
    // Steps forward attack nothing; a step onto the last rank is worth two pawns.
    const TBitboard steps = StepBits(pawns, pawn.forward) & empty;
    const TBitboard promoting = steps & pawn.promotion;
    if (promoting != 0) promotion = PromotionBit;
    const TBitboard plain = steps & ~pawn.promotion;
    const TBitboard doubles = StepBits(plain & pawn.doubleStep, pawn.forward) & empty;
    // Single and double steps end on different ranks, so one count takes both.
    sum += StyleWeight[Pawn] * BitCount<Instruction>(plain | doubles);
    if (promoting != 0) sum += 2 * PieceValue[Pawn] * BitCount<Instruction>(promoting);
  }

  // A knight's, bishop's, rook's or queen's targets: threats on the enemies among them
  // and mobility on the empty ones.
  TBitboard Targets(int32_t code, TBitboard targets) {
    Count(targets);
    sum += PieceValue[code] + StyleWeight[code] * BitCount<Instruction>(targets & empty);
    return Captures(targets, true);
  }

  // Inlined by force: GCC would call this hot loop out of line.
  [[gnu::always_inline]] void Slider(int32_t code, int32_t from, TBitboard targets) {
    // The square behind a king in check: the king may not step back along the line.
    for (TBitboard kings = Targets(code, targets); kings != 0; kings &= kings - 1) {
      const int32_t behind = Beyond[from][LowestBit(kings)];
      if (behind != NoBit) Count(TBitboard{1} << behind);
    }
  }

  // With no attack of the other side counted yet, every empty neighbour is safe and the
  // king is never in check here. Own neighbours are its shelter; captures score nothing.
  void KingAt(int32_t from) {
    const TBitboard targets = KingTargets[from];
    Count(targets);
    sum += PieceValue[King] + StyleWeight[King] * BitCount<Instruction>(targets & empty);
    for (TBitboard shelter = targets & own; shelter != 0; shelter &= shelter - 1)
      sum += StylePieceValue[board[BitSquare[LowestBit(shelter)]] * sign];
    Captures(targets, false);
  }
};

template <bool Instruction>
[[gnu::always_inline]] inline int16_t RunPass(int32_t side, const TBitboard (&pieces)[16]) {
  const TBitboard occupied[2] = {pieces[0], pieces[8]};
  TBitPass<Instruction> pass(side, occupied, pieces[8 * (side ^ 1) + King]);
  const TBitboard* kinds = pieces + 8 * side;
  if (CurPos.CastleRight[side][0] != 0) pass.sum += ShortCastleBonus;
  if (CurPos.CastleRight[side][1] != 0) pass.sum += LongCastleBonus;
  pass.Pawns(PawnBits[side], kinds[Pawn]);
  const TBitboard occupiedAll = occupied[0] | occupied[1];
  for (TBitboard b = kinds[Knight]; b != 0; b &= b - 1)
    pass.Targets(Knight, KnightTargets[LowestBit(b)]);
  for (TBitboard b = kinds[Bishop]; b != 0; b &= b - 1) {
    const int32_t from = LowestBit(b);
    pass.Slider(Bishop, from, SliderTargets<true>(from, occupiedAll));
  }
  for (TBitboard b = kinds[Rook]; b != 0; b &= b - 1) {
    const int32_t from = LowestBit(b);
    pass.Slider(Rook, from, SliderTargets<false>(from, occupiedAll));
  }
  for (TBitboard b = kinds[Queen]; b != 0; b &= b - 1) {
    const int32_t from = LowestBit(b);
    pass.Slider(Queen, from,
                SliderTargets<true>(from, occupiedAll) | SliderTargets<false>(from, occupiedAll));
  }
  for (TBitboard b = kinds[King]; b != 0; b &= b - 1) pass.KingAt(LowestBit(b));

  pass.Store(AttackCount[side]);
  if ((pass.reach & pass.enemy) != 0) CaptureFound[side] = CaptureRule;
  if ((pass.reach & pass.enemyKings) != 0 && GameOpt.NonRoyalKing == 0) KingAttacked[side ^ 1] = 1;
  PromotionFlag[side] = pass.promotion;
  const TBitboard kings = kinds[King];
  KingSquare[side] = kings != 0 && (kings & (kings - 1)) == 0 ? BitSquare[LowestBit(kings)] : 0;
  return static_cast<int16_t>(pass.sum);
}

#if KPX_POPCOUNT_CHOICE
// The same pass compiled for processors with the population count; flatten puts every
// helper inline, so that all of them are compiled for it too.
[[gnu::target("popcnt"), gnu::flatten]] int16_t RunPassWithPopcount(int32_t side,
                                                                    const TBitboard (&pieces)[16]) {
  return RunPass<true>(side, pieces);
}

const bool UsePopcount = CpuHasPopcount();
#endif

}  // namespace

int16_t OpponentPassBits(int32_t side, const TBitboard (&pieces)[16]) {
#if KPX_POPCOUNT_CHOICE
  if (UsePopcount) return RunPassWithPopcount(side, pieces);
#endif
  return RunPass<false>(side, pieces);
}

int16_t OpponentPassBitsWith(bool instruction, int32_t side, const TBitboard (&pieces)[16]) {
  if (!instruction) return RunPass<false>(side, pieces);
#if KPX_POPCOUNT_CHOICE
  return RunPassWithPopcount(side, pieces);
#else
  return RunPass<true>(side, pieces);
#endif
}
