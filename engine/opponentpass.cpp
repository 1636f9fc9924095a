#include "engine/opponentpass.h"

#include <cstring>

#include "engine/eval.h"
#include "engine/movegen.h"

namespace {

struct TBitPass {
  const TPiece* board = CurPos.Board;
  int32_t sign;
  TBitboard own, enemy, empty;
  int32_t sum = 0;
  bool capture = false;
  bool kingCapture = false;
  uint8_t promotion = 0;
  uint8_t* counts;  // AttackCount[side], cleared

  TBitPass(int32_t side, const TBitboard occupied[2])
      : sign(side == 0 ? 1 : -1), own(occupied[side]), enemy(occupied[side ^ 1]),
        empty(~(occupied[0] | occupied[1])), counts(AttackCount[side]) {}

  // One more attack on each square of targets.
  void Count(TBitboard targets) {
    for (; targets != 0; targets &= targets - 1) ++counts[BitSquare[LowestBit(targets)]];
  }

  // The enemy pieces among targets are captures, each worth its style value as a threat
  // when scored; returns those that are kings.
  TBitboard Captures(TBitboard targets, bool scored) {
    TBitboard kings = 0;
    for (TBitboard hits = targets & enemy; hits != 0; hits &= hits - 1) {
      const int32_t b = LowestBit(hits);
      const int32_t code = board[BitSquare[b]] * -sign;
      capture = true;
      if (scored) sum += StylePieceValue[code];
      if (code == King) kings |= TBitboard{1} << b;
    }
    if (kings != 0) kingCapture = true;
    return kings;
  }

  void Pawns(const TPawnBits& pawn, TBitboard pawns) {
    sum += PieceValue[Pawn] * BitCount(pawns);
    for (int32_t i = 0; i < 2; ++i) {
      const TBitboard targets = ShiftBits(pawns, pawn.captureX[i], pawn.captureY[i]);
      Count(targets);
      if ((targets & enemy & pawn.promotion) != 0) promotion = PromotionBit;
      Captures(targets, true);
    }
    // Steps forward attack nothing; a step onto the last rank is worth two pawns.
    const TBitboard steps = ShiftBits(pawns, 0, pawn.forwardY) & empty;
    const TBitboard promoting = steps & pawn.promotion;
    if (promoting != 0) promotion = PromotionBit;
    const TBitboard plain = steps & ~pawn.promotion;
    const TBitboard doubles = ShiftBits(plain & pawn.doubleStep, 0, pawn.forwardY) & empty;
    sum += StyleWeight[Pawn] * (BitCount(plain) + BitCount(doubles)) +
           2 * PieceValue[Pawn] * BitCount(promoting);
  }

  // A knight's, bishop's, rook's or queen's targets: threats on the enemies among them
  // and mobility on the empty ones.
  TBitboard Targets(int32_t code, TBitboard targets) {
    Count(targets);
    sum += PieceValue[code] + StyleWeight[code] * BitCount(targets & empty);
    return Captures(targets, true);
  }

  void Slider(int32_t code, int32_t from, TBitboard targets) {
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
    sum += PieceValue[King] + StyleWeight[King] * BitCount(targets & empty);
    for (TBitboard shelter = targets & own; shelter != 0; shelter &= shelter - 1)
      sum += StylePieceValue[board[BitSquare[LowestBit(shelter)]] * sign];
    Captures(targets, false);
  }
};

}  // namespace

int16_t OpponentPassBits(int32_t side, const TSquare* squares, int32_t count,
                         const TBitboard occupied[2]) {
  TBitPass pass(side, occupied);
  // The pieces sorted by kind, so that each kind is handled without asking again.
  TBitboard kinds[King + 1] = {};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t code = pass.board[squares[i]] * pass.sign;
    if (code >= Pawn && code <= King) kinds[code] |= TBitboard{1} << SquareBit[squares[i]];
  }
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

  if (pass.capture) CaptureFound[side] = CaptureRule;
  if (pass.kingCapture && GameOpt.NonRoyalKing == 0) KingAttacked[side ^ 1] = 1;
  PromotionFlag[side] = pass.promotion;
  KingSquare[side] = BitCount(kinds[King]) == 1 ? BitSquare[LowestBit(kinds[King])] : 0;
  return static_cast<int16_t>(pass.sum);
}
