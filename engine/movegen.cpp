#include "engine/movegen.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/boardbits.h"
#include "engine/evaltables.h"
#include "engine/opponentpass.h"

uint8_t MaxMoveScore;
uint8_t AttackCount[2][BoardBytes];
uint8_t CaptureFound[2];
uint8_t PromotionFlag[2];
uint8_t KingAttacked[2];
uint8_t HasCapture;
uint8_t HasPromotion;
int16_t SideScore, OppScore, StaticEval;
TSquare KingSquare[2];
uint8_t EmitMoves = 1;
uint8_t CaptureRule = 1;
TMove* MoveEnd = nullptr;

namespace {

constexpr int32_t DoubleCheckPenalty = 270;
constexpr int32_t MobilityEntries = std::size(MobilityBonus);
// Move records are composed as little-endian words: Score in the low byte, then FromSq,
// ToSq, Piece, Captured, Kind and the two unused bytes.
static_assert(std::endian::native == std::endian::little, "records are built as words");
static_assert(offsetof(TMove, Kind) == 5, "the record's byte layout");

// Promotion pieces, in the order they are stored.
constexpr uint8_t PromotionKinds[] = {Queen, Rook, Bishop, Knight};

// The squares of each side's pieces in square-list order (side 1 walks its row
// backwards), listed for the passes that walk them.
TSquare PieceSquares[2][BoardBytes];
int32_t PieceCounts[2];

inline int32_t Value(int32_t code) { return PieceValue[code < 0 ? -code : code]; }

// a where mask is all ones, b where it is zero (one instruction fewer than two masks).
inline int32_t Pick(int32_t mask, int32_t a, int32_t b) { return b + ((a - b) & mask); }

// a where count is not zero, else b. On x86-64 a conditional move does it in two
// instructions where the masks take five; the compiler would make a branch of the plain
// condition instead.
inline int32_t PickIfAny(int32_t count, int32_t a, int32_t b) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  asm("testl %1, %1\n\tcmovnel %2, %0" : "+r"(b) : "r"(count), "r"(a) : "cc");
  return b;
#else
  return Pick(-static_cast<int32_t>(count != 0), a, b);
#endif
}

// The pass's record must stay in registers: every rule is inlined into its walk.
#define KPX_INLINE [[gnu::always_inline]] inline

// One side's walk over its pieces. The opponent's pass (Opponent) comes first: it stores
// nothing and meets no attack of the side to move, which is not counted yet. The side to
// move's pass stores its moves when Store is set, and counts its attacks when Counted is
// (the search reads only the opponent's counts). Everything a pass uses lives in this
// record, a local of the pass, so that the byte stores into the attack counts (which may
// alias anything) do not force the registers back to memory. The loops over a piece's
// directions are unrolled: each direction then has branches of its own, which the
// processor predicts far better than branches shared by all of them.
template <bool Opponent, bool Store, int32_t Side, bool Counted = true, bool Listed = false>
struct TPass {
  static constexpr int32_t side = Side, other = Side ^ 1, sign = Side == 0 ? 1 : -1;
  const int16_t* dir;
  const TPiece* board;
  uint8_t* own;           // AttackCount[side]
  const uint8_t* theirs;  // AttackCount[other], complete in the side to move's pass
  int32_t origin;
  // Parts of the move scores fixed by the moving piece (storing passes only).
  int32_t moverValue = 0;
  int32_t guardedQuiet = 0;  // a quiet move to an attacked square, before the attackers
  int32_t freeQuiet = 0;     // a quiet move to a safe square, before its centrality
  uint64_t moveBase = 0;     // the record's origin and piece bytes
  bool capture = false;      // some move captures
  bool kingCapture = false;  // some move captures a king
  bool inCheck = false;
  uint8_t promotion = 0;
  uint8_t maxScore = 0;
  int32_t kings = 0;
  int32_t kingSquare = 0;
  TMove* write;
  TMove* end;
  // The promotion rank; empty (first > last) when pawns may not promote.
  int32_t promotionFirst, promotionLast;

  TPass()
      : dir(SideTables[Side]),
        board(CurPos.Board),
        own(AttackCount[Side]),
        theirs(AttackCount[Side ^ 1]),
        write(MoveTop),
        end(MoveEnd),
        promotionFirst(GameOpt.PromotionAllowed != 0 ? dir[stPromotionFirst] : 1),
        promotionLast(GameOpt.PromotionAllowed != 0 ? dir[stPromotionLast] : 0) {}

  KPX_INLINE void Count(int32_t sq) {
    if constexpr (Opponent || Counted) ++own[sq];
  }

  KPX_INLINE bool OnPromotionRank(int32_t sq) const {
    return sq >= promotionFirst && sq <= promotionLast;
  }

  // Scores the move from origin to target and stores it. The score is a byte: quiet
  // moves rank by safety and centralisation, captures by the victim and, when the target
  // is defended, by the exchange.
  KPX_INLINE void Record(int32_t target, TPiece captured, uint8_t kind) {
    const int32_t defenders = theirs[target];
    // Whether the target is attacked follows no pattern a processor could learn, so the
    // choice is made without a branch.
    int32_t score;
    if (captured == 0) {
      score = PickIfAny(defenders, guardedQuiet - 2 * defenders, freeQuiet + EdgeDistance[target]);
    } else {
      // All ones when defended: the sign of a negated count, with no flag to materialise.
      const int32_t attacked = (0 - defenders) >> 31;
      const int32_t victim = Value(captured);
      score = Pick(attacked, 128 + (victim - moverValue) / 32, 128 + victim / 32);
    }
    if (kind != mkNormal && kind <= MaxPieceCode) score += (Value(kind) - moverValue) / 32;
    const auto byte = static_cast<uint8_t>(score);
    maxScore = std::max(maxScore, byte);
    // The record is written as one word rather than field by field.
    const uint64_t word = moveBase | byte | uint64_t(target) << 16 |
                          uint64_t(uint8_t(captured)) << 32 | uint64_t(kind) << 40;
    std::memcpy(write++, &word, sizeof word);
  }

  // Notes a move from origin to target; only a storing pass keeps it, and only while
  // the list has room.
  KPX_INLINE void Add(int32_t target, TPiece captured, uint8_t kind = mkNormal) {
    if (captured != 0) {
      capture = true;
      if (captured == King || captured == -King) kingCapture = true;
    }
    if constexpr (Store) {
      if (write < end) Record(target, captured, kind);
    }
  }

  KPX_INLINE void AddPromotions(int32_t target, TPiece captured) {
    promotion = PromotionBit;
    for (const uint8_t kind : PromotionKinds) Add(target, captured, kind);
  }

  KPX_INLINE int32_t PawnRule() {
    int32_t sum = PieceValue[Pawn];
#pragma GCC unroll 2
    for (int32_t entry = stCaptureL; entry <= stCaptureR; ++entry) {
      const int32_t target = origin + dir[entry];
      const TPiece piece = board[target];
      if (piece == OffBoard) continue;
      Count(target);
      const int32_t relative = piece * sign;
      if (relative < 0) {
        if (OnPromotionRank(target))
          AddPromotions(target, piece);
        else
          Add(target, piece);
        sum += StylePieceValue[-relative];
      } else if (Store && target == CurPos.EpSquare && piece == 0 &&
                 board[target - dir[stForward]] * sign == -Pawn) {
        // A position text may name an en-passant square with no pawn to take: such a
        // "capture" could not be taken back exactly, so it is not offered.
        Add(target, 0, mkEnPassant);
      }
    }
    // Steps forward attack nothing.
    int32_t target = origin + dir[stForward];
    if (board[target] != 0) return sum;
    if (OnPromotionRank(target)) {
      AddPromotions(target, 0);
      return sum + 2 * PieceValue[Pawn];
    }
    sum += StyleWeight[Pawn];
    Add(target, 0);
    if (target < dir[stDoubleStepFirst] || target > dir[stDoubleStepLast]) return sum;
    target += dir[stForward];
    if (board[target] != 0) return sum;
    Add(target, 0, mkDoubleStep);
    return sum + StyleWeight[Pawn];
  }

  KPX_INLINE int32_t KnightRule() {
    const int32_t weight = StyleWeight[Knight];
    int32_t sum = PieceValue[Knight];
#pragma GCC unroll 8
    for (int32_t entry = stKnight; entry < stKnight + 8; ++entry) {
      const int32_t target = origin + dir[entry];
      const TPiece piece = board[target];
      if (piece == OffBoard) continue;
      Count(target);
      const int32_t relative = piece * sign;
      if (relative > 0) continue;
      sum += relative < 0 ? StylePieceValue[-relative] : weight;
      Add(target, piece);
    }
    return sum;
  }

  // Bishops, rooks and queens: the rays of side-table entries first..last. Each ray runs
  // over its empty squares in a loop of its own and ends on the first piece, if any.
  KPX_INLINE int32_t SliderRule(int32_t code, int32_t first, int32_t last) {
    const int32_t weight = StyleWeight[code];
    int32_t sum = PieceValue[code];
#pragma GCC unroll 8
    for (int32_t entry = first; entry <= last; ++entry) {
      const int32_t step = dir[entry];
      int32_t target = origin + step;
      TPiece piece;
      for (; (piece = board[target]) == 0; target += step) {
        Count(target);
        Add(target, 0);
        sum += weight;
      }
      if (piece == OffBoard) continue;
      Count(target);
      const int32_t relative = piece * sign;
      if (relative > 0) continue;
      Add(target, piece);
      sum += StylePieceValue[-relative];
      // The x-ray square: a checked king may not step back along the checking line.
      if (relative == -King && board[target + step] != OffBoard) Count(target + step);
    }
    return sum;
  }

  // Castling to target (two files from the king) over the king's step, which the caller
  // found empty and safe; inner is the square just inside the rook's home.
  // On boards of 4 to 6 files the king's target can be the rook's own square; a position
  // text may give such a board castling rights, but the move cannot put both pieces
  // where they belong, so it is not offered.
  KPX_INLINE void TryCastle(int32_t target, int32_t inner, int32_t rookHome, uint8_t kind) {
    if (board[target] == 0 && theirs[target] == 0 && board[inner] == 0 && target != rookHome)
      Add(target, 0, kind);
  }

  // In the side to move's pass the opponent's attacks are all counted, so they tell
  // check, safe steps and castling squares; in the opponent's pass there are none.
  KPX_INLINE int32_t KingRule() {
    ++kings;
    kingSquare = origin;
    int32_t sum = PieceValue[King];
    const int32_t attackers = Opponent ? 0 : theirs[origin];
    const bool check = attackers > 0;
    if (check) {
      inCheck = true;
      sum -= StyleWeight[King];
      if (attackers > 1) sum -= DoubleCheckPenalty;
    }
#pragma GCC unroll 8
    for (int32_t entry = 0; entry < 8; ++entry) {
      const int32_t target = origin + dir[entry];
      const TPiece piece = board[target];
      if (piece == OffBoard) continue;
      Count(target);
      const int32_t relative = piece * sign;
      if (relative > 0) {
        sum += StylePieceValue[relative];
        continue;
      }
      if (!Opponent && theirs[target] > 0) {
        if (relative < 0 && check) sum -= StylePieceValue[-relative];
        continue;
      }
      Add(target, piece);
      if (relative < 0 || check) continue;
      sum += StyleWeight[King];
      // Castling adds nothing but moves, so only a storing pass looks at it.
      if (!Store) continue;
      if (entry == stRight && CurPos.CastleRight[side][0] != 0)
        TryCastle(target + dir[stRight], RookHome[side][0] - 1, RookHome[side][0], mkCastleShort);
      else if (entry == stLeft && CurPos.CastleRight[side][1] != 0)
        TryCastle(target + dir[stLeft], RookHome[side][1] + 1, RookHome[side][1], mkCastleLong);
    }
    return sum;
  }

  // Sets the parts of the move scores fixed by the moving piece. Within each kind's case
  // they are constants, which the compiler folds into every score of the piece.
  template <int32_t Code>
  KPX_INLINE void Prepare() {
    if constexpr (Store) {
      moverValue = PieceValue[Code];
      guardedQuiet = 127 - PieceValue[Code] / 32;
      freeQuiet = 127 - EdgeDistance[origin];
      moveBase = uint64_t(origin) << 8 | uint64_t(uint8_t(Code * sign)) << 24;
    }
  }

  KPX_INLINE int32_t PieceRule(int32_t code) {
    switch (code) {
      case Pawn:
        Prepare<Pawn>();
        return PawnRule();
      case Knight:
        Prepare<Knight>();
        return KnightRule();
      case Bishop:
        Prepare<Bishop>();
        return SliderRule(Bishop, 0, 3);
      case Rook:
        Prepare<Rook>();
        return SliderRule(Rook, 4, 7);
      case Queen:
        Prepare<Queen>();
        return SliderRule(Queen, 0, 7);
      case King:
        Prepare<King>();
        return KingRule();
      default:
        return 0;
    }
  }

  // Walks the side's pieces and publishes its flags; returns the side's sum, which
  // wraps as a 16-bit value.
  KPX_INLINE int16_t Run() {
    int32_t sum = 0;
    if (CurPos.CastleRight[side][0] != 0) sum += ShortCastleBonus;
    if (CurPos.CastleRight[side][1] != 0) sum += LongCastleBonus;
    // Side 1 meets its pieces in the reverse of the square list's order. A listed pass
    // takes them straight from the position's ListSet, the others from the rows.
    if constexpr (Listed) {
      for (uint64_t set = CurPos.ListSet[side]; set != 0;) {
        int32_t bit;
        if constexpr (side == 0) {
          bit = std::countr_zero(set);
          set &= set - 1;
        } else {
          bit = 63 - std::countl_zero(set);
          set &= ~(uint64_t{1} << bit);  // one bit-reset instruction
        }
        origin = SquareList[bit];
        sum += PieceRule(board[origin] * sign);
      }
    } else {
      const int32_t count = PieceCounts[side];
      const TSquare* next = side == 0 ? PieceSquares[0] : PieceSquares[1] + count - 1;
      const int32_t stride = side == 0 ? 1 : -1;
      for (int32_t i = 0; i < count; ++i, next += stride) {
        origin = *next;
        sum += PieceRule(board[origin] * sign);
      }
    }
    if (capture) CaptureFound[side] = CaptureRule;
    if (kingCapture && GameOpt.NonRoyalKing == 0) KingAttacked[other] = 1;
    if (inCheck) KingAttacked[side] = 1;
    PromotionFlag[side] = promotion;
    KingSquare[side] = static_cast<TSquare>(kings == 1 ? kingSquare : 0);
    return static_cast<int16_t>(sum);
  }
};

#undef KPX_INLINE

// Lists a side's pieces in square-list order, from its set on a board of at most 64
// squares, else found on the board.
void ListPieces(int32_t side) {
  TSquare* out = PieceSquares[side];
  int32_t count = 0;
  if (SquareCount <= 64) {
    for (uint64_t set = CurPos.ListSet[side]; set != 0; set &= set - 1)
      out[count++] = SquareList[std::countr_zero(set)];
  } else {
    const TPiece* board = CurPos.Board;
    // Without a branch per square: every square is written, and only a piece of the side
    // moves the end of the row on.
    for (int32_t i = 0; i < SquareCount; ++i) {
      const TSquare sq = SquareList[i];
      out[count] = sq;
      count += side == 0 ? board[sq] > 0 : board[sq] < 0;
    }
  }
  PieceCounts[side] = count;
}

// Only the board's own squares are ever counted, so clearing them clears the counters;
// after a change of board size the old board's squares are cleared once, whole.
int32_t CountedFirst = 0, CountedLast = BoardBytes - 1;

void ClearAttackCounts() {
  if (CountedFirst != FirstSquare || CountedLast != LastSquare) {
    std::memset(AttackCount, 0, sizeof AttackCount);
    CountedFirst = FirstSquare;
    CountedLast = LastSquare;
    return;
  }
  // Up to 8 x 8 one clear of a fixed size does, running on into guard bytes (which are
  // never counted): with its size known the compiler writes it out in place of a call.
  constexpr size_t SmallSpan = 80;
  const size_t span = static_cast<size_t>(LastSquare - FirstSquare + 1);
  if (span <= SmallSpan) {
    std::memset(AttackCount[0] + FirstSquare, 0, SmallSpan);
    std::memset(AttackCount[1] + FirstSquare, 0, SmallSpan);
    return;
  }
  std::memset(AttackCount[0] + FirstSquare, 0, span);
  std::memset(AttackCount[1] + FirstSquare, 0, span);
}

// The search's pass, on a board of at most 64 squares, walks the position's ListSet
// itself: a version of its own, as the search spends most of its time there.
template <bool Store, int32_t Side, bool Counted, bool Listed = false>
int16_t RunMoverPass(TMove*& write) {
  if constexpr (Store && !Counted && !Listed) {
    if (SquareCount <= 64) return RunMoverPass<Store, Side, Counted, true>(write);
  }
  if constexpr (!Listed) ListPieces(Side);
  TPass<false, Store, Side, Counted, Listed> pass;
  const int16_t sum = pass.Run();
  write = pass.write;
  if (Store) MaxMoveScore = pass.maxScore;
  return sum;
}

template <int32_t Side>
int16_t RunOpponentPass() {
  ListPieces(Side);
  return TPass<true, false, Side>().Run();
}

template <int32_t Side, bool Counted>
void RunPasses() {
  // The opponent first, so that the side to move knows every square it attacks.
  constexpr int32_t Other = Side ^ 1;
  OppScore = BoardFitsBits() ? OpponentPassBits(Other, CurPos.PieceSets) : RunOpponentPass<Other>();
  TMove* write = MoveTop;
  SideScore = EmitMoves != 0 ? RunMoverPass<true, Side, Counted>(write)
                             : RunMoverPass<false, Side, Counted>(write);
  if (EmitMoves != 0) NumMoves = static_cast<int32_t>(write - MoveTop);
}

template <bool Counted>
void Generate() {
  MaxMoveScore = 0;
  ClearAttackCounts();
  KingAttacked[0] = KingAttacked[1] = 0;
  CaptureFound[0] = CaptureFound[1] = 0;
  const int32_t side = CurPos.SideToMove;
  if (side == 0)
    RunPasses<0, Counted>();
  else
    RunPasses<1, Counted>();
  // A list longer than the table earns the table's last bonus.
  const int32_t mobility = NumMoves < MobilityEntries ? NumMoves : MobilityEntries - 1;
  StaticEval = static_cast<int16_t>(SideScore - OppScore + MobilityBonus[mobility]);
  HasCapture = CaptureFound[side];
  HasPromotion = PromotionFlag[side];
}

}  // namespace

void GenerateMoves() { Generate<true>(); }

void GenerateForSearch() { Generate<false>(); }

int16_t OpponentPassSquares(int32_t side) {
  return side == 0 ? RunOpponentPass<0>() : RunOpponentPass<1>();
}

bool InPromotionZone(int32_t sq) {
  return sq >= SideTable[stPromotionFirst] && sq <= SideTable[stPromotionLast] &&
         GameOpt.PromotionAllowed != 0;
}

void SaveGeneratorState(TGeneratorState& state) {
  state.Top = MoveTop;
  state.End = MoveEnd;
  state.Move = CurMove;
  state.Count = NumMoves;
  state.MaxScore = MaxMoveScore;
  std::memcpy(state.Attacks, AttackCount, sizeof AttackCount);
  std::memcpy(state.Captures, CaptureFound, sizeof CaptureFound);
  std::memcpy(state.Promotions, PromotionFlag, sizeof PromotionFlag);
  std::memcpy(state.KingInCheck, KingAttacked, sizeof KingAttacked);
  std::memcpy(state.Kings, KingSquare, sizeof KingSquare);
  state.AnyCapture = HasCapture;
  state.AnyPromotion = HasPromotion;
  state.Emit = EmitMoves;
  state.Rule = CaptureRule;
  state.Side = SideScore;
  state.Opp = OppScore;
  state.Eval = StaticEval;
}

void RestoreGeneratorState(const TGeneratorState& state) {
  MoveTop = state.Top;
  MoveEnd = state.End;
  CurMove = state.Move;
  NumMoves = state.Count;
  MaxMoveScore = state.MaxScore;
  std::memcpy(AttackCount, state.Attacks, sizeof AttackCount);
  std::memcpy(CaptureFound, state.Captures, sizeof CaptureFound);
  std::memcpy(PromotionFlag, state.Promotions, sizeof PromotionFlag);
  std::memcpy(KingAttacked, state.KingInCheck, sizeof KingAttacked);
  std::memcpy(KingSquare, state.Kings, sizeof KingSquare);
  HasCapture = state.AnyCapture;
  HasPromotion = state.AnyPromotion;
  EmitMoves = state.Emit;
  CaptureRule = state.Rule;
  SideScore = state.Side;
  OppScore = state.Opp;
  StaticEval = state.Eval;
}
