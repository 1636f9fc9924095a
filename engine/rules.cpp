#include "engine/rules.h"

#include <cstring>

#include "engine/attacks.h"
#include "engine/bookhook.h"
#include "engine/driver.h"
#include "engine/makemove.h"
#include "engine/movegen.h"

TRepSlot RepTable[RepSlots];

namespace {

// The slot of pos on its probe chain: the one holding its HashHi, else the first free one;
// -1 when the whole table holds other positions.
int32_t FindSlot(const TPosition& pos) {
  int32_t slot = static_cast<int32_t>(pos.HashLo & (RepSlots - 1));
  for (int32_t visited = 0; visited < RepSlots; ++visited) {
    const TRepSlot& entry = RepTable[slot];
    if (entry.Count == 0 || entry.HashHi == pos.HashHi) return slot;
    slot = (slot + 1) & (RepSlots - 1);
  }
  return -1;
}

bool IsCastling(const TMove& move) {
  return move.Kind == mkCastleShort || move.Kind == mkCastleLong;
}

// The square of the side's king when it has exactly one, else 0.
int32_t SoleKing(int32_t side) {
  const TPiece king = side == 0 ? King : TPiece(-King);
  int32_t found = 0;
  int32_t count = 0;
  for (int32_t i = 0; i < SquareCount; ++i) {
    if (CurPos.Board[SquareList[i]] != king) continue;
    found = SquareList[i];
    ++count;
  }
  return count == 1 ? found : 0;
}

// The test generation: only KingAttacked of the mover is wanted.
bool ExposesKingByGeneration(int32_t side) {
  EmitMoves = 0;
  GenerateMoves();
  EmitMoves = 1;
  return KingAttacked[side] != 0;
}

// What a made move changes beyond the board and the captured counts.
struct TUndo {
  uint32_t HashLo, HashHi;
  int32_t HalfMoveClock;
  int32_t SideToMove;
  uint8_t EpSquare;
  uint8_t CastleRight[2][2];
};

TUndo SaveUndo() {
  TUndo undo{CurPos.HashLo, CurPos.HashHi, CurPos.HalfMoveClock, CurPos.SideToMove,
             CurPos.EpSquare, {}};
  std::memcpy(undo.CastleRight, CurPos.CastleRight, sizeof undo.CastleRight);
  return undo;
}

// Takes the move at CurMove back, leaving CurPos (and SideTable) as before it was made.
void TakeBack(const TUndo& undo) {
  if (CurPos.SideToMove != undo.SideToMove) SwitchSide();
  UnmakeMove();
  CurPos.HashLo = undo.HashLo;
  CurPos.HashHi = undo.HashHi;
  CurPos.HalfMoveClock = undo.HalfMoveClock;
  CurPos.EpSquare = undo.EpSquare;
  std::memcpy(CurPos.CastleRight, undo.CastleRight, sizeof undo.CastleRight);
}

// Makes the move for `side` (its sole king on `king`, or 0) and answers whether it left
// that king capturable: with one king a look from the king's square, otherwise (no king,
// or several in a position text) a test generation. The move stays made.
bool MakeAndTestKing(TMove* move, int32_t side, int32_t king) {
  CurMove = move;
  MakeMove();
  CurPos.EpSquare = 0;
  const TPiece ownKing = side == 0 ? King : TPiece(-King);
  const int32_t kingSquare = move->Piece == ownKing ? move->ToSq : king;
  return king != 0 ? Attacked(kingSquare, side ^ 1) : ExposesKingByGeneration(side);
}

}  // namespace

void ResetRepetitions(TPosition& pos) {
  std::memset(RepTable, 0, sizeof RepTable);
  ComputeHash(pos);
  RecordPosition(pos);
}

void RecordPosition(const TPosition& pos) {
  const int32_t slot = FindSlot(pos);
  if (slot < 0) return;
  TRepSlot& entry = RepTable[slot];
  if (entry.Count == 0) entry.HashHi = pos.HashHi;
  ++entry.Count;
}

int32_t ChainRepetitionCount() {
  const int32_t slot = FindSlot(CurPos);
  return slot < 0 ? 0 : RepTable[slot].Count;
}

bool LineReachesDraw(TLinePositions& line) {
  if (CurPos.HalfMoveClock >= DrawPlyLimit) return true;
  const uint64_t key = KeyWord(CurPos);
  int32_t seen = RepetitionCount() + 1;
  for (int32_t i = 0; i < line.Count; ++i) seen += line.Keys[i] == key;
  if (line.Count < MaxLineMoves) line.Keys[line.Count++] = key;
  return seen >= 3;
}

bool IsLegalMove(TMove* move) {
  const int32_t side = CurPos.SideToMove;
  if (KingAttacked[side] != 0 && IsCastling(*move)) return false;
  const TUndo undo = SaveUndo();
  const bool exposed = MakeAndTestKing(move, side, SoleKing(side));
  TakeBack(undo);
  return !exposed;
}

void FilterLegalMoves(bool extras) {
  const TUndo undo = SaveUndo();
  const int32_t side = CurPos.SideToMove;
  const uint8_t inCheck = KingAttacked[side];
  const bool withBook = extras && BookHook.HasTable != nullptr && BookHook.HasTable();
  const int32_t count = NumMoves;
  const int32_t king = SoleKing(side);
  TMove* write = MoveTop;
  int32_t kept = 0;
  int32_t lastTested = -1;
  TMove lastMove{};
  for (int32_t index = 0; index < count; ++index) {
    TMove* move = MoveTop + index;
    // Castling out of check is illegal, and the generator only checked the squares.
    if (inCheck && IsCastling(*move)) continue;
    lastTested = index;
    lastMove = *move;
    if (MakeAndTestKing(move, side, king)) {
      TakeBack(undo);
      continue;
    }
    if (withBook) {
      // The book stores the position after the move, opponent to move, without an
      // en-passant square; only this lookup needs the key.
      ComputeHash(CurPos);
      SwitchSide();
      RootInfo[kept].BookWeight = BookHook.Weight(CurPos);
    }
    TakeBack(undo);
    if (write != move) *write = *move;
    ++write;
    if (extras) RootGenIndex[kept] = static_cast<uint16_t>(index);
    ++kept;
  }
  if (king != 0 && lastTested >= 0) {
    // The generator's outputs are left as the last test generation left them.
    CurMove = &lastMove;
    MakeMove();
    CurPos.EpSquare = 0;
    ExposesKingByGeneration(side);
    TakeBack(undo);
    CurMove = MoveTop + lastTested;
  }
  NumMoves = kept;
  KingAttacked[side] = inCheck;
}
