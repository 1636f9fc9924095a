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
inline void CountQuietPly() { CurPos.HalfMoveClock = int32_t(uint32_t(CurPos.HalfMoveClock) + 1u); }

inline int32_t& Captures(TPiece code) { return CurPos.CapturedCount[code + PieceCodeOffset]; }

// The key toggles of ending a right, if it stands.
inline uint64_t ClearRight(int32_t side, int32_t wing) {
  if (CurPos.CastleRight[side][wing] == 0) return 0;
  CurPos.CastleRight[side][wing] = 0;
  return KeyWord(CastleKey[side][wing]);
}

// A capture on the opponent's corner ends the matching right.
uint64_t UpdateOpponentRights(int32_t to, int32_t t) {
  if (to == RookHome[t][0]) return ClearRight(t, 0);
  if (to == RookHome[t][1]) return ClearRight(t, 1);
  return 0;
}

// A rook leaving its corner or the king leaving its home ends the matching rights, and so
// does a capture on the opponent's corner. Apart from the common path: few moves come
// from or go to those squares.
[[gnu::noinline]] uint64_t UpdateRights(TPiece piece, int32_t from, int32_t to) {
  const int32_t s = piece < 0 ? 1 : 0;
  const int32_t kind = piece < 0 ? -piece : piece;
  uint64_t key = 0;
  if (kind == Rook) {
    if (from == RookHome[s][0])
      key = ClearRight(s, 0);
    else if (from == RookHome[s][1])
      key = ClearRight(s, 1);
  } else if (kind == King && from == KingHome[s]) {
    key = ClearRight(s, 1) ^ ClearRight(s, 0);
  }
  return key ^ UpdateOpponentRights(to, 1 - s);
}

// The pawn taken en passant stands beside the target, behind it from the mover's view.
inline int32_t EnPassantVictim(const TMove& m) {
  return m.ToSq > m.FromSq ? m.ToSq - RowStride : m.ToSq + RowStride;
}

// Captures and pawn moves start the clock again.
inline void SetClock(TPiece piece, TPiece captured) {
  if (piece == Pawn || piece == -Pawn || captured != 0)
    CurPos.HalfMoveClock = 0;
  else
    CountQuietPly();
}

inline uint64_t EndEnPassant() {
  if (CurPos.EpSquare == 0) return 0;
  CurPos.EpSquare = 0;
  return KeyWord(EpKey);
}

// The key toggles of taking the piece on `to`.
inline uint64_t Capture(TPiece captured, int32_t to) {
  FlipPiece(captured, to);
  ++Captures(Demoted(captured));
  return PieceKeyWord(captured, to);
}

inline void Uncapture(TPiece captured, int32_t to) {
  FlipPiece(captured, to);
  --Captures(Demoted(captured));
}

// Most moves in the search: a piece from one square to another, perhaps capturing. The
// move's fields are read once, before the board's bytes, which may alias them, change.
inline void MakeNormalMove(const TMove& move) {
  const TPiece piece = move.Piece, captured = move.Captured;
  const int32_t from = move.FromSq, to = move.ToSq;
  uint64_t key = EndEnPassant();
  if (captured != 0) key ^= Capture(captured, to);
  CurPos.Board[to] = piece;
  CurPos.Board[from] = 0;
  key ^= PieceKeyWord(piece, from) ^ PieceKeyWord(piece, to);
  ShiftPiece(piece, from, to);
  if (CastleSquare[from] || CastleSquare[to]) key ^= UpdateRights(piece, from, to);
  ToggleKey(CurPos, key);
  SetClock(piece, captured);
}

inline void UnmakeNormalMove(const TMove& move) {
  const TPiece piece = move.Piece, captured = move.Captured;
  const int32_t from = move.FromSq, to = move.ToSq;
  CurPos.Board[from] = piece;
  CurPos.Board[to] = captured;
  ShiftPiece(piece, from, to);
  if (captured != 0) Uncapture(captured, to);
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
  if (m.Captured != 0) key ^= Capture(m.Captured, m.ToSq);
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
      key ^= ClearRight(s, 0) ^ ClearRight(s, 1);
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
      key ^= UpdateOpponentRights(m.ToSq, 1 - s);
      break;
    }
  }
  ToggleKey(CurPos, key);
  SetClock(m.Piece, m.Captured);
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
  if (m.Captured != 0) Uncapture(m.Captured, m.ToSq);
}

}  // namespace

void MakeMove(TUndo& undo) {
  undo.Key = KeyWord(CurPos);
  undo.HalfMoveClock = CurPos.HalfMoveClock;
  undo.EpSquare = CurPos.EpSquare;
  std::memcpy(undo.CastleRight, CurPos.CastleRight, sizeof undo.CastleRight);
  if (CurMove == nullptr) {
    CountQuietPly();
    return;
  }
  if (CurMove->Kind == mkNormal)
    MakeNormalMove(*CurMove);
  else
    MakeSpecialMove(*CurMove);
}

void MakeMove() {
  TUndo unused;
  MakeMove(unused);
}

void UnmakeMove(const TUndo& undo) {
  if (CurMove != nullptr) {
    if (CurMove->Kind == mkNormal)
      UnmakeNormalMove(*CurMove);
    else
      UnmakeSpecialMove(*CurMove);
  }
  SetKey(CurPos, undo.Key);
  CurPos.HalfMoveClock = undo.HalfMoveClock;
  CurPos.EpSquare = undo.EpSquare;
  std::memcpy(CurPos.CastleRight, undo.CastleRight, sizeof undo.CastleRight);
}
