#include "engine/makemove.h"

#include <cstring>

#include "engine/position.h"

namespace {

// The squares a move from or to which may end a castling right: the kings' and rooks'
// homes.
bool CastleSquare[BoardBytes];

// A made move's key changes gather in a word and reach the position once.
inline uint64_t PieceKeyWord(TPiece piece, int32_t sq) {
  return KeyWord(PieceKey[piece + PieceCodeOffset][sq]);
}

// The piece sets follow the board. Flipping a bit both places and removes a piece, so
// that UnmakeMove repeats the flips of MakeMove.
inline void FlipBits(TPiece piece, uint64_t squares, uint64_t listed) {
  const int32_t slot = SetSlot[piece + PieceCodeOffset];
  CurPos.PieceSets[slot & 8] ^= squares;
  CurPos.PieceSets[slot] ^= squares;
  CurPos.ListSet[slot >> 3] ^= listed;
}

inline void FlipPiece(TPiece piece, int32_t sq) { FlipBits(piece, SquareMask[sq], ListMask[sq]); }

inline void ShiftPiece(TPiece piece, int32_t from, int32_t to) {
  FlipBits(piece, SquareMask[from] | SquareMask[to], ListMask[from] | ListMask[to]);
}

// The clock a position text gave may stand at the largest value: it wraps in 32 bits.
inline void CountQuietPly() {
  CurPos.HalfMoveClock = int32_t(uint32_t(CurPos.HalfMoveClock) + 1u);
}

inline int32_t& Captures(TPiece code) { return CurPos.CapturedCount[code + PieceCodeOffset]; }

inline void ClearRight(int32_t side, int32_t wing, uint64_t& key) {
  if (CurPos.CastleRight[side][wing] == 0) return;
  CurPos.CastleRight[side][wing] = 0;
  key ^= KeyWord(CastleKey[side][wing]);
}

// A rook leaving its corner, the king leaving its home, or a capture on the opponent's
// corner ends the matching rights.
void UpdateMoverRights(const TMove& m, int32_t s, uint64_t& key) {
  const int32_t kind = m.Piece < 0 ? -m.Piece : m.Piece;
  if (kind == Rook) {
    if (m.FromSq == RookHome[s][0])
      ClearRight(s, 0, key);
    else if (m.FromSq == RookHome[s][1])
      ClearRight(s, 1, key);
  } else if (kind == King && m.FromSq == KingHome[s]) {
    ClearRight(s, 1, key);
    ClearRight(s, 0, key);
  }
}

void UpdateOpponentRights(const TMove& m, int32_t t, uint64_t& key) {
  if (m.ToSq == RookHome[t][0])
    ClearRight(t, 0, key);
  else if (m.ToSq == RookHome[t][1])
    ClearRight(t, 1, key);
}

// The pawn taken en passant stands beside the target, behind it from the mover's view.
inline int32_t EnPassantVictim(const TMove& m) {
  return m.ToSq > m.FromSq ? m.ToSq - RowStride : m.ToSq + RowStride;
}

inline void SetClock(const TMove& m) {
  const bool pawnMove = m.Piece == Pawn || m.Piece == -Pawn;
  if (!pawnMove && m.Captured == 0)
    CountQuietPly();
  else
    CurPos.HalfMoveClock = 0;
}

inline uint64_t EndEnPassant() {
  if (CurPos.EpSquare == 0) return 0;
  CurPos.EpSquare = 0;
  return KeyWord(EpKey);
}

inline void Capture(const TMove& m, uint64_t& key) {
  key ^= PieceKeyWord(m.Captured, m.ToSq);
  FlipPiece(m.Captured, m.ToSq);
  ++Captures(Demoted(m.Captured));
}

inline void Uncapture(const TMove& m) {
  FlipPiece(m.Captured, m.ToSq);
  --Captures(Demoted(m.Captured));
}

// Most moves in the search: a piece from one square to another, perhaps capturing.
inline void MakeNormalMove(const TMove& m) {
  uint64_t key = EndEnPassant();
  if (m.Captured != 0) Capture(m, key);
  CurPos.Board[m.ToSq] = m.Piece;
  CurPos.Board[m.FromSq] = 0;
  key ^= PieceKeyWord(m.Piece, m.FromSq) ^ PieceKeyWord(m.Piece, m.ToSq);
  ShiftPiece(m.Piece, m.FromSq, m.ToSq);
  if (CastleSquare[m.FromSq] || CastleSquare[m.ToSq]) {
    const int32_t s = m.Piece < 0 ? 1 : 0;
    UpdateMoverRights(m, s, key);
    UpdateOpponentRights(m, 1 - s, key);
  }
  ToggleKey(CurPos, key);
  SetClock(m);
}

}  // namespace

void PrepareCastleSquares() {
  std::memset(CastleSquare, 0, sizeof CastleSquare);
  for (int32_t side = 0; side < 2; ++side) {
    CastleSquare[KingHome[side]] = true;
    CastleSquare[RookHome[side][0]] = true;
    CastleSquare[RookHome[side][1]] = true;
  }
}

void MovePieceHashed(int32_t a, int32_t b) {
  const TPiece p = CurPos.Board[a];
  CurPos.Board[a] = 0;
  CurPos.Board[b] = p;
  ToggleKey(CurPos, PieceKeyWord(p, a) ^ PieceKeyWord(p, b));
  ShiftPiece(p, a, b);
}

namespace {

// The other kinds apart, so that the common path keeps its registers to itself.
[[gnu::noinline]] void MakeSpecialMove(const TMove& m) {
  TPiece* board = CurPos.Board;
  const int32_t s = m.Piece < 0 ? 1 : 0;
  uint64_t key = EndEnPassant();
  if (m.Captured != 0) Capture(m, key);
  const int8_t kind = int8_t(m.Kind);
  switch (kind) {
    case mkDrop:
      key ^= PieceKeyWord(m.Piece, m.ToSq);
      FlipPiece(m.Piece, m.ToSq);
      board[m.ToSq] = m.Piece;
      --Captures(TPiece(-m.Piece));
      break;
    case mkCastleShort:
    case mkCastleLong: {
      const int32_t wing = kind - mkCastleShort;
      board[m.FromSq] = 0;
      board[m.ToSq] = m.Piece;
      key ^= PieceKeyWord(m.Piece, m.FromSq) ^ PieceKeyWord(m.Piece, m.ToSq);
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      // The rook lands on the king's inner side.
      MovePieceHashed(RookHome[s][wing], m.ToSq + 2 * wing - 1);
      ClearRight(s, 0, key);
      ClearRight(s, 1, key);
      break;
    }
    case mkEnPassant: {
      key ^= PieceKeyWord(m.Piece, m.FromSq) ^ PieceKeyWord(m.Piece, m.ToSq);
      board[m.FromSq] = 0;
      board[m.ToSq] = m.Piece;
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      ++Captures(TPiece(-m.Piece));
      const int32_t victim = EnPassantVictim(m);
      key ^= PieceKeyWord(TPiece(-m.Piece), victim);
      FlipPiece(TPiece(-m.Piece), victim);
      board[victim] = 0;
      break;
    }
    case mkDoubleStep: {
      key ^= PieceKeyWord(m.Piece, m.FromSq) ^ PieceKeyWord(m.Piece, m.ToSq);
      board[m.FromSq] = 0;
      board[m.ToSq] = m.Piece;
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      // The square passed over is only worth a key when an enemy pawn could take there.
      const TPiece enemyPawn = m.Piece > 0 ? -Pawn : Pawn;
      if (board[m.ToSq + 1] == enemyPawn || board[m.ToSq - 1] == enemyPawn) {
        key ^= KeyWord(EpKey);
        CurPos.EpSquare = TSquare((m.FromSq + m.ToSq) / 2);
      }
      break;
    }
    default: {  // a promotion: Kind is the new piece
      const TPiece promoted = TPiece(m.Piece > 0 ? kind : -kind);
      key ^= PieceKeyWord(m.Piece, m.FromSq) ^ PieceKeyWord(promoted, m.ToSq);
      FlipPiece(m.Piece, m.FromSq);
      FlipPiece(promoted, m.ToSq);
      board[m.FromSq] = 0;
      board[m.ToSq] = promoted;
      UpdateOpponentRights(m, 1 - s, key);
      break;
    }
  }
  ToggleKey(CurPos, key);
  SetClock(m);
}

[[gnu::noinline]] void UnmakeSpecialMove(const TMove& m) {
  TPiece* board = CurPos.Board;
  const int8_t kind = int8_t(m.Kind);
  switch (kind) {
    case mkDrop:
      board[m.ToSq] = 0;
      FlipPiece(m.Piece, m.ToSq);
      ++Captures(TPiece(-m.Piece));
      break;
    case mkCastleShort:
    case mkCastleLong: {
      const int32_t wing = kind - mkCastleShort;
      const int32_t s = m.Piece < 0 ? 1 : 0;
      board[m.FromSq] = m.Piece;
      board[m.ToSq] = 0;
      const int32_t rookSq = m.ToSq - 1 + 2 * wing;
      const TPiece rook = board[rookSq];
      board[rookSq] = 0;
      board[RookHome[s][wing]] = rook;
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      ShiftPiece(rook, rookSq, RookHome[s][wing]);
      break;
    }
    case mkEnPassant:
      board[m.FromSq] = m.Piece;
      board[m.ToSq] = 0;
      --Captures(TPiece(-m.Piece));
      board[EnPassantVictim(m)] = TPiece(-m.Piece);
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      FlipPiece(TPiece(-m.Piece), EnPassantVictim(m));
      break;
    case mkDoubleStep:
      board[m.FromSq] = m.Piece;
      board[m.ToSq] = m.Captured;
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      break;
    default: {  // a promotion
      const TPiece promoted = board[m.ToSq];
      board[m.FromSq] = m.Piece;
      board[m.ToSq] = m.Captured;
      FlipPiece(m.Piece, m.FromSq);
      FlipPiece(promoted, m.ToSq);
      break;
    }
  }
  if (m.Captured != 0) Uncapture(m);
}

}  // namespace

void MakeMove() {
  if (CurMove == nullptr) {
    CountQuietPly();
    return;
  }
  // A copy: the board's bytes may alias the move record, which would have to be read
  // again after every write to the board.
  const TMove m = *CurMove;
  if (m.Kind == mkNormal)
    MakeNormalMove(m);
  else
    MakeSpecialMove(m);
}

void UnmakeMove() {
  if (CurMove == nullptr) return;
  const TMove m = *CurMove;  // as in MakeMove
  if (m.Kind == mkNormal) {
    CurPos.Board[m.FromSq] = m.Piece;
    CurPos.Board[m.ToSq] = m.Captured;
    ShiftPiece(m.Piece, m.FromSq, m.ToSq);
    if (m.Captured != 0) Uncapture(m);
  } else {
    UnmakeSpecialMove(m);
  }
}
