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

// Registers of the pass in progress. The piece rules copy what they use into locals and
// return their evaluation terms, so that the byte stores into the attack counts (which
// may alias anything) do not force the sums back to memory.
int32_t Side;            // the side whose pieces are walked
int32_t Other;
int32_t Sign;            // turns a board code into the code as Side sees it
const int16_t* Dir;      // Side's side table
int32_t Origin;
TPiece Mover;            // the moving piece, signed
bool Storing;
TMove* Write;

inline int32_t Value(int32_t code) { return PieceValue[code < 0 ? -code : code]; }

inline bool OnPromotionRank(int32_t sq) {
  return sq >= Dir[stPromotionFirst] && sq <= Dir[stPromotionLast] &&
         GameOpt.PromotionAllowed != 0;
}

// Scores the move from Origin to target and stores it at the write pointer. The score is
// a byte: quiet moves rank by safety and centralisation, captures by the victim and, when
// the target is defended, by the exchange.
void StoreMove(int32_t target, TPiece captured, uint8_t kind) {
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

// Notes a move from Origin to target; only the storing pass keeps it, and only while
// the list has room.
inline void AddMove(int32_t target, TPiece captured, uint8_t kind) {
  if (captured != 0) {
    if ((captured == King || captured == -King) && GameOpt.NonRoyalKing == 0)
      KingAttacked[Other] = 1;
    if (CaptureFound[Side] == 0) CaptureFound[Side] = CaptureRule;
  }
  if (Storing && Write < MoveEnd) StoreMove(target, captured, kind);
}

void AddPromotions(int32_t target, TPiece captured) {
  PromotionFlag[Side] |= PromotionBit;
  for (const uint8_t kind : PromotionKinds) AddMove(target, captured, kind);
}

int32_t PawnRule() {
  const int16_t* dir = Dir;
  const int32_t origin = Origin, sign = Sign;
  uint8_t* own = AttackCount[Side];
  int32_t sum = PieceValue[Pawn];
  for (int32_t entry = stCaptureL; entry <= stCaptureR; ++entry) {
    const int32_t target = origin + dir[entry];
    const TPiece piece = CurPos.Board[target];
    if (piece == OffBoard) continue;
    ++own[target];
    const int32_t relative = piece * sign;
    if (relative < 0) {
      if (OnPromotionRank(target)) AddPromotions(target, piece);
      else AddMove(target, piece, mkNormal);
      sum += StylePieceValue[-relative];
    } else if (piece == 0 && target == CurPos.EpSquare) {
      AddMove(target, 0, mkEnPassant);
    }
  }
  // Steps forward attack nothing.
  int32_t target = origin + dir[stForward];
  if (CurPos.Board[target] != 0) return sum;
  if (OnPromotionRank(target)) {
    AddPromotions(target, 0);
    return sum + 2 * PieceValue[Pawn];
  }
  sum += StyleWeight[Pawn];
  AddMove(target, 0, mkNormal);
  if (target < dir[stDoubleStepFirst] || target > dir[stDoubleStepLast]) return sum;
  target += dir[stForward];
  if (CurPos.Board[target] != 0) return sum;
  AddMove(target, 0, mkDoubleStep);
  return sum + StyleWeight[Pawn];
}

int32_t KnightRule() {
  const int16_t* dir = Dir;
  const int32_t origin = Origin, sign = Sign;
  uint8_t* own = AttackCount[Side];
  const int32_t weight = StyleWeight[Knight];
  int32_t sum = PieceValue[Knight];
  for (int32_t entry = stKnight; entry < stKnight + 8; ++entry) {
    const int32_t target = origin + dir[entry];
    const TPiece piece = CurPos.Board[target];
    if (piece == OffBoard) continue;
    ++own[target];
    const int32_t relative = piece * sign;
    if (relative > 0) continue;
    sum += relative < 0 ? StylePieceValue[-relative] : weight;
    AddMove(target, piece, mkNormal);
  }
  return sum;
}

// Bishops, rooks and queens: the rays of side-table entries first..last.
int32_t SliderRule(int32_t code, int32_t first, int32_t last) {
  const int16_t* dir = Dir;
  const int32_t origin = Origin, sign = Sign;
  uint8_t* own = AttackCount[Side];
  const int32_t weight = StyleWeight[code];
  int32_t sum = PieceValue[code];
  for (int32_t entry = first; entry <= last; ++entry) {
    const int32_t step = dir[entry];
    for (int32_t target = origin + step;; target += step) {
      const TPiece piece = CurPos.Board[target];
      if (piece == OffBoard) break;
      ++own[target];
      const int32_t relative = piece * sign;
      if (relative > 0) break;
      AddMove(target, piece, mkNormal);
      if (relative < 0) {
        sum += StylePieceValue[-relative];
        // The x-ray square: a checked king may not step back along the checking line.
        if (relative == -King && CurPos.Board[target + step] != OffBoard) ++own[target + step];
        break;
      }
      sum += weight;
    }
  }
  return sum;
}

// Castling to target (two files from the king) over the king's step, which the caller
// found empty and safe; inner is the square just inside the rook's home.
void TryCastle(int32_t target, int32_t inner, uint8_t kind) {
  if (CurPos.Board[target] == 0 && AttackCount[Other][target] == 0 && CurPos.Board[inner] == 0)
    AddMove(target, 0, kind);
}

// The opponent's attacks are all counted before the side to move's king is reached, so
// they tell check, safe steps and castling squares.
int32_t KingRule() {
  const int16_t* dir = Dir;
  const int32_t origin = Origin, sign = Sign, side = Side;
  uint8_t* own = AttackCount[side];
  const uint8_t* theirs = AttackCount[Other];
  int32_t sum = PieceValue[King];
  const int32_t attackers = theirs[origin];
  const bool check = attackers > 0;
  if (check) {
    KingAttacked[side] = 1;
    sum -= StyleWeight[King];
    if (attackers > 1) sum -= DoubleCheckPenalty;
  }
  for (int32_t entry = 0; entry < 8; ++entry) {
    const int32_t target = origin + dir[entry];
    const TPiece piece = CurPos.Board[target];
    if (piece == OffBoard) continue;
    ++own[target];
    const int32_t relative = piece * sign;
    if (relative > 0) {
      sum += StylePieceValue[relative];
      continue;
    }
    if (theirs[target] > 0) {
      if (relative < 0 && check) sum -= StylePieceValue[-relative];
      continue;
    }
    AddMove(target, piece, mkNormal);
    if (relative < 0 || check) continue;
    sum += StyleWeight[King];
    if (entry == stRight && CurPos.CastleRight[side][0] != 0)
      TryCastle(target + dir[stRight], RookHome[side][0] - 1, mkCastleShort);
    else if (entry == stLeft && CurPos.CastleRight[side][1] != 0)
      TryCastle(target + dir[stLeft], RookHome[side][1] + 1, mkCastleLong);
  }
  return sum;
}

int32_t PieceRule(int32_t code) {
  switch (code) {
    case Pawn: return PawnRule();
    case Knight: return KnightRule();
    case Bishop: return SliderRule(Bishop, 0, 3);
    case Rook: return SliderRule(Rook, 4, 7);
    case Queen: return SliderRule(Queen, 0, 7);
    case King: return KingRule();
    default: return 0;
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
  int32_t sum = 0;
  if (CurPos.CastleRight[side][0] != 0) sum += ShortCastleBonus;
  if (CurPos.CastleRight[side][1] != 0) sum += LongCastleBonus;
  if (side == 0) {
    for (int32_t i = 0; i < SquareCount; ++i) {
      const TPiece piece = CurPos.Board[SquareList[i]];
      if (piece <= 0) continue;
      Origin = SquareList[i];
      Mover = piece;
      sum += PieceRule(piece);
    }
  } else {
    for (int32_t i = SquareCount - 1; i >= 0; --i) {
      const TPiece piece = CurPos.Board[SquareList[i]];
      if (piece >= 0) continue;
      Origin = SquareList[i];
      Mover = piece;
      sum += PieceRule(-piece);
    }
  }
  // Sums wrap as 16-bit values.
  SideScore = static_cast<int16_t>(sum);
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
