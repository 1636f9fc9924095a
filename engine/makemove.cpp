#include "engine/makemove.h"

#include "engine/position.h"

namespace {

inline void Toggle(const THashKey& key) {
  CurPos.HashLo ^= key.Lo;
  CurPos.HashHi ^= key.Hi;
}

inline void TogglePiece(TPiece piece, int32_t sq) { Toggle(PieceKey[piece + PieceCodeOffset][sq]); }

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

inline void ClearRight(int32_t side, int32_t wing) {
  if (CurPos.CastleRight[side][wing] == 0) return;
  CurPos.CastleRight[side][wing] = 0;
  Toggle(CastleKey[side][wing]);
}

// A rook leaving its corner, the king leaving its home, or a capture on the opponent's
// corner ends the matching rights.
void UpdateMoverRights(const TMove& m, int32_t s) {
  const int32_t kind = m.Piece < 0 ? -m.Piece : m.Piece;
  if (kind == Rook) {
    if (m.FromSq == RookHome[s][0])
      ClearRight(s, 0);
    else if (m.FromSq == RookHome[s][1])
      ClearRight(s, 1);
  } else if (kind == King && m.FromSq == KingHome[s]) {
    ClearRight(s, 1);
    ClearRight(s, 0);
  }
}

void UpdateOpponentRights(const TMove& m, int32_t t) {
  if (m.ToSq == RookHome[t][0])
    ClearRight(t, 0);
  else if (m.ToSq == RookHome[t][1])
    ClearRight(t, 1);
}

// The pawn taken en passant stands beside the target, behind it from the mover's view.
inline int32_t EnPassantVictim(const TMove& m) {
  return m.ToSq > m.FromSq ? m.ToSq - RowStride : m.ToSq + RowStride;
}

}  // namespace

void MovePieceHashed(int32_t a, int32_t b) {
  const TPiece p = CurPos.Board[a];
  CurPos.Board[a] = 0;
  CurPos.Board[b] = p;
  TogglePiece(p, a);
  TogglePiece(p, b);
  ShiftPiece(p, a, b);
}

void MakeMove() {
  if (CurMove == nullptr) {
    CountQuietPly();
    return;
  }
  const TMove& m = *CurMove;
  TPiece* board = CurPos.Board;
  const int32_t s = m.Piece < 0 ? 1 : 0;
  if (CurPos.EpSquare != 0) {
    Toggle(EpKey);
    CurPos.EpSquare = 0;
  }
  if (m.Captured != 0) {
    TogglePiece(m.Captured, m.ToSq);
    FlipPiece(m.Captured, m.ToSq);
    ++Captures(Demoted(m.Captured));
  }
  const int8_t kind = int8_t(m.Kind);
  switch (kind) {
    case mkNormal:
      board[m.ToSq] = m.Piece;
      board[m.FromSq] = 0;
      TogglePiece(m.Piece, m.FromSq);
      TogglePiece(m.Piece, m.ToSq);
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      UpdateMoverRights(m, s);
      UpdateOpponentRights(m, 1 - s);
      break;
    case mkDrop:
      TogglePiece(m.Piece, m.ToSq);
      FlipPiece(m.Piece, m.ToSq);
      board[m.ToSq] = m.Piece;
      --Captures(TPiece(-m.Piece));
      break;
    case mkCastleShort:
    case mkCastleLong: {
      const int32_t wing = kind - mkCastleShort;
      board[m.FromSq] = 0;
      TogglePiece(m.Piece, m.FromSq);
      board[m.ToSq] = m.Piece;
      TogglePiece(m.Piece, m.ToSq);
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      // The rook lands on the king's inner side.
      MovePieceHashed(RookHome[s][wing], m.ToSq + 2 * wing - 1);
      ClearRight(s, 0);
      ClearRight(s, 1);
      break;
    }
    case mkEnPassant: {
      TogglePiece(m.Piece, m.FromSq);
      TogglePiece(m.Piece, m.ToSq);
      board[m.FromSq] = 0;
      board[m.ToSq] = m.Piece;
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      ++Captures(TPiece(-m.Piece));
      const int32_t victim = EnPassantVictim(m);
      TogglePiece(TPiece(-m.Piece), victim);
      FlipPiece(TPiece(-m.Piece), victim);
      board[victim] = 0;
      break;
    }
    case mkDoubleStep: {
      TogglePiece(m.Piece, m.FromSq);
      board[m.FromSq] = 0;
      TogglePiece(m.Piece, m.ToSq);
      board[m.ToSq] = m.Piece;
      ShiftPiece(m.Piece, m.FromSq, m.ToSq);
      // The square passed over is only worth a key when an enemy pawn could take there.
      const TPiece enemyPawn = m.Piece > 0 ? -Pawn : Pawn;
      if (board[m.ToSq + 1] == enemyPawn || board[m.ToSq - 1] == enemyPawn) {
        Toggle(EpKey);
        CurPos.EpSquare = TSquare((m.FromSq + m.ToSq) / 2);
      }
      break;
    }
    default: {  // a promotion: Kind is the new piece
      const TPiece promoted = TPiece(m.Piece > 0 ? kind : -kind);
      TogglePiece(m.Piece, m.FromSq);
      TogglePiece(promoted, m.ToSq);
      FlipPiece(m.Piece, m.FromSq);
      FlipPiece(promoted, m.ToSq);
      board[m.FromSq] = 0;
      board[m.ToSq] = promoted;
      UpdateOpponentRights(m, 1 - s);
      break;
    }
  }
  const bool pawnMove = m.Piece == Pawn || m.Piece == -Pawn;
  if (!pawnMove && m.Captured == 0)
    CountQuietPly();
  else
    CurPos.HalfMoveClock = 0;
}

void UnmakeMove() {
  if (CurMove == nullptr) return;
  const TMove& m = *CurMove;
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
    case mkNormal:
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
  if (m.Captured != 0) {
    FlipPiece(m.Captured, m.ToSq);
    --Captures(Demoted(m.Captured));
  }
}
