#include "engine/movegen.h"

#include <cstring>
#include <iterator>

#include "engine/eval.h"

uint8_t MaxMoveScore;
uint8_t AttackCount[2][BoardBytes];
uint8_t CaptureFound[2];
uint8_t PromotionFlag[2];
uint8_t KingAttacked[2];
uint8_t HasCapture;
uint8_t HasPromotion;
int16_t SideScore, OppScore, StaticEval;
uint8_t EmitMoves = 1;
uint8_t CaptureRule = 1;
TMove* MoveEnd = nullptr;

namespace {

constexpr int32_t ShortCastleBonus = 10;    // for keeping the right to castle short
constexpr int32_t LongCastleBonus = 7;
constexpr int32_t DoubleCheckPenalty = 270;
constexpr int32_t MobilityEntries = std::size(MobilityBonus);
// Promotion pieces, in the order they are stored.
constexpr uint8_t PromotionKinds[] = {Queen, Rook, Bishop, Knight};

// Registers of the pass in progress.
int32_t Side;            // the side whose pieces are walked
int32_t Other;
int32_t Sign;            // turns a board code into the code as Side sees it
const int16_t* Dir;      // Side's side table
int32_t Origin;
TPiece Mover;            // the moving piece, signed
int32_t Sum;             // Side's evaluation; only its low 16 bits are kept
bool Storing;
TMove* Write;

inline int32_t Value(int32_t code) { return PieceValue[code < 0 ? -code : code]; }

inline bool OnPromotionRank(int32_t sq) {
  return sq >= Dir[stPromotionFirst] && sq <= Dir[stPromotionLast] &&
         GameOpt.PromotionAllowed != 0;
}

// Notes a move from Origin to target and, in the storing pass, scores and stores it.
// The score is a byte: quiet moves rank by safety and centralisation, captures by the
// victim and, when the target is defended, by the exchange.
void AddMove(int32_t target, TPiece captured, uint8_t kind) {
  if (captured != 0) {
    if ((captured == King || captured == -King) && GameOpt.NonRoyalKing == 0)
      KingAttacked[Other] = 1;
    if (CaptureFound[Side] == 0) CaptureFound[Side] = CaptureRule;
  }
  if (!Storing || Write >= MoveEnd) return;
  const int32_t defenders = AttackCount[Other][target];
  int32_t score;
  if (captured == 0)
    score = defenders > 0 ? 127 - 2 * defenders - Value(Mover) / 32
                          : 127 + EdgeDistance[target] - EdgeDistance[Origin];
  else
    score = defenders > 0 ? 128 + (Value(captured) - Value(Mover)) / 32
                          : 128 + Value(captured) / 32;
  if (kind != mkNormal && kind <= MaxPieceCode) score += (Value(kind) - Value(Mover)) / 32;
  const auto byte = static_cast<uint8_t>(score);
  if (byte > MaxMoveScore) MaxMoveScore = byte;
  *Write++ = TMove{byte, static_cast<TSquare>(Origin), static_cast<TSquare>(target), Mover,
                   captured, kind, {0, 0}};
}

void AddPromotions(int32_t target, TPiece captured) {
  PromotionFlag[Side] |= PromotionBit;
  for (const uint8_t kind : PromotionKinds) AddMove(target, captured, kind);
}

void PawnRule() {
  Sum += PieceValue[Pawn];
  for (int32_t entry = stCaptureL; entry <= stCaptureR; ++entry) {
    const int32_t target = Origin + Dir[entry];
    const TPiece piece = CurPos.Board[target];
    if (piece == OffBoard) continue;
    ++AttackCount[Side][target];
    const int32_t relative = piece * Sign;
    if (relative < 0) {
      if (OnPromotionRank(target)) AddPromotions(target, piece);
      else AddMove(target, piece, mkNormal);
      Sum += StylePieceValue[-relative];
    } else if (piece == 0 && target == CurPos.EpSquare) {
      AddMove(target, 0, mkEnPassant);
    }
  }
  // Steps forward attack nothing.
  int32_t target = Origin + Dir[stForward];
  if (CurPos.Board[target] != 0) return;
  if (OnPromotionRank(target)) {
    AddPromotions(target, 0);
    Sum += 2 * PieceValue[Pawn];
    return;
  }
  Sum += StyleWeight[Pawn];
  AddMove(target, 0, mkNormal);
  if (target < Dir[stDoubleStepFirst] || target > Dir[stDoubleStepLast]) return;
  target += Dir[stForward];
  if (CurPos.Board[target] != 0) return;
  Sum += StyleWeight[Pawn];
  AddMove(target, 0, mkDoubleStep);
}

void KnightRule() {
  Sum += PieceValue[Knight];
  for (int32_t entry = stKnight; entry < stKnight + 8; ++entry) {
    const int32_t target = Origin + Dir[entry];
    const TPiece piece = CurPos.Board[target];
    if (piece == OffBoard) continue;
    ++AttackCount[Side][target];
    const int32_t relative = piece * Sign;
    if (relative > 0) continue;
    Sum += relative < 0 ? StylePieceValue[-relative] : StyleWeight[Knight];
    AddMove(target, piece, mkNormal);
  }
}

// Bishops, rooks and queens: the rays of side-table entries first..last.
void SliderRule(int32_t code, int32_t first, int32_t last) {
  Sum += PieceValue[code];
  const int32_t weight = StyleWeight[code];
  for (int32_t entry = first; entry <= last; ++entry) {
    const int32_t step = Dir[entry];
    for (int32_t target = Origin + step;; target += step) {
      const TPiece piece = CurPos.Board[target];
      if (piece == OffBoard) break;
      ++AttackCount[Side][target];
      const int32_t relative = piece * Sign;
      if (relative > 0) break;
      AddMove(target, piece, mkNormal);
      if (relative < 0) {
        Sum += StylePieceValue[-relative];
        // The x-ray square: a checked king may not step back along the checking line.
        if (relative == -King && CurPos.Board[target + step] != OffBoard)
          ++AttackCount[Side][target + step];
        break;
      }
      Sum += weight;
    }
  }
}

// Castling to target (two files from the king) over the king's step, which the caller
// found empty and safe; inner is the square just inside the rook's home.
void TryCastle(int32_t target, int32_t inner, uint8_t kind) {
  if (CurPos.Board[target] == 0 && AttackCount[Other][target] == 0 && CurPos.Board[inner] == 0)
    AddMove(target, 0, kind);
}

// The king moves last among the pieces that Other has already counted, so the attack
// counts of Other tell check, safe steps and castling squares.
void KingRule() {
  Sum += PieceValue[King];
  const int32_t attackers = AttackCount[Other][Origin];
  const bool check = attackers > 0;
  if (check) {
    KingAttacked[Side] = 1;
    Sum -= StyleWeight[King];
    if (attackers > 1) Sum -= DoubleCheckPenalty;
  }
  for (int32_t entry = 0; entry < 8; ++entry) {
    const int32_t target = Origin + Dir[entry];
    const TPiece piece = CurPos.Board[target];
    if (piece == OffBoard) continue;
    ++AttackCount[Side][target];
    const int32_t relative = piece * Sign;
    if (relative > 0) {
      Sum += StylePieceValue[relative];
      continue;
    }
    if (AttackCount[Other][target] > 0) {
      if (relative < 0 && check) Sum -= StylePieceValue[-relative];
      continue;
    }
    AddMove(target, piece, mkNormal);
    if (relative < 0 || check) continue;
    Sum += StyleWeight[King];
    if (entry == stRight && CurPos.CastleRight[Side][0] != 0)
      TryCastle(target + Dir[stRight], RookHome[Side][0] - 1, mkCastleShort);
    else if (entry == stLeft && CurPos.CastleRight[Side][1] != 0)
      TryCastle(target + Dir[stLeft], RookHome[Side][1] + 1, mkCastleLong);
  }
}

void PieceRule(int32_t code) {
  switch (code) {
    case Pawn: PawnRule(); break;
    case Knight: KnightRule(); break;
    case Bishop: SliderRule(Bishop, 0, 3); break;
    case Rook: SliderRule(Rook, 4, 7); break;
    case Queen: SliderRule(Queen, 0, 7); break;
    case King: KingRule(); break;
    default: break;
  }
}

// One side's pass: its pieces in its own square order (side 1 walks the list backwards,
// so both sides meet their pieces in the same pattern). Leaves the side's sum in SideScore.
void RunPass(int32_t side) {
  Side = side;
  Other = side ^ 1;
  Sign = side == 0 ? 1 : -1;
  Dir = SideTables[side];
  Write = MoveTop;
  Sum = 0;
  if (CurPos.CastleRight[side][0] != 0) Sum += ShortCastleBonus;
  if (CurPos.CastleRight[side][1] != 0) Sum += LongCastleBonus;
  if (side == 0) {
    for (int32_t i = 0; i < SquareCount; ++i) {
      Origin = SquareList[i];
      Mover = CurPos.Board[Origin];
      if (Mover > 0) PieceRule(Mover);
    }
  } else {
    for (int32_t i = SquareCount - 1; i >= 0; --i) {
      Origin = SquareList[i];
      Mover = CurPos.Board[Origin];
      if (Mover < 0) PieceRule(-Mover);
    }
  }
  SideScore = static_cast<int16_t>(Sum);
}

}  // namespace

void GenerateMoves() {
  MaxMoveScore = 0;
  std::memset(AttackCount, 0, sizeof AttackCount);
  CaptureFound[0] = CaptureFound[1] = 0;
  PromotionFlag[0] = PromotionFlag[1] = 0;
  KingAttacked[0] = KingAttacked[1] = 0;
  const int32_t side = CurPos.SideToMove;
  // The opponent first, so that the side to move knows every square it attacks.
  Storing = false;
  RunPass(side ^ 1);
  OppScore = SideScore;
  Storing = EmitMoves != 0;
  RunPass(side);
  if (EmitMoves != 0) NumMoves = static_cast<int32_t>(Write - MoveTop);
  // A list longer than the table earns the table's last bonus.
  const int32_t mobility = NumMoves < MobilityEntries ? NumMoves : MobilityEntries - 1;
  StaticEval = static_cast<int16_t>(SideScore - OppScore + MobilityBonus[mobility]);
  HasCapture = CaptureFound[side];
  HasPromotion = PromotionFlag[side];
}

bool InPromotionZone(int32_t sq) {
  return sq >= SideTable[stPromotionFirst] && sq <= SideTable[stPromotionLast] &&
         GameOpt.PromotionAllowed != 0;
}
