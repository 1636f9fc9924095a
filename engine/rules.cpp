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

// Takes the move at CurMove back, leaving CurPos (and SideTable) as before it was made by
// `side`.
void TakeBack(const TUndo& undo, int32_t side) {
  if (CurPos.SideToMove != side) SwitchSide();
  UnmakeMove(undo);
}

// Makes the move for `side` (its sole king on `king`, or 0) and answers whether it left
// that king capturable: with one king a look from the king's square, otherwise (no king,
// or several in a position text) a test generation. The move stays made.
bool MakeAndTestKing(TMove* move, int32_t side, int32_t king, TUndo& undo) {
  CurMove = move;
  MakeMove(undo);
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
  TUndo undo;
  const bool exposed = MakeAndTestKing(move, side, SoleKing(side), undo);
  TakeBack(undo, side);
  return !exposed;
}

void FilterLegalMoves(bool extras) {
  TUndo undo;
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
    if (MakeAndTestKing(move, side, king, undo)) {
      TakeBack(undo, side);
      continue;
    }
    if (withBook) {
      // The book stores the position after the move, opponent to move, without an
      // en-passant square; only this lookup needs the key.
      ComputeHash(CurPos);
      SwitchSide();
      RootInfo[kept].BookWeight = BookHook.Weight(CurPos);
    }
    TakeBack(undo, side);
    if (write != move) *write = *move;
    ++write;
    if (extras) RootGenIndex[kept] = static_cast<uint16_t>(index);
    ++kept;
  }
  if (king != 0 && lastTested >= 0) {
    // The generator's outputs are left as the last test generation left them.
    CurMove = &lastMove;
    MakeMove(undo);
    CurPos.EpSquare = 0;
    ExposesKingByGeneration(side);
    TakeBack(undo, side);
    CurMove = MoveTop + lastTested;
  }
  NumMoves = kept;
  KingAttacked[side] = inCheck;
}
