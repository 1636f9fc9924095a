#include "engine/rules.h"

#include <cstring>

#include "book/book.h"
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

int32_t RepetitionCount() {
  const int32_t slot = FindSlot(CurPos);
  return slot < 0 ? 0 : RepTable[slot].Count;
}

void FilterLegalMoves(bool extras) {
  const TPosition saved = CurPos;
  const int32_t side = CurPos.SideToMove;
  const uint8_t inCheck = KingAttacked[side];
  const bool withBook = extras && BookTable != nullptr;
  const int32_t count = NumMoves;
  TMove* write = MoveTop;
  int32_t kept = 0;
  for (int32_t index = 0; index < count; ++index) {
    TMove* move = MoveTop + index;
    // Castling out of check is illegal, and the generator only checked the squares.
    if (inCheck && IsCastling(*move)) continue;
    CurMove = move;
    MakeMove();
    CurPos.EpSquare = 0;
    // A test generation without storing: only KingAttacked of the mover is wanted.
    EmitMoves = 0;
    GenerateMoves();
    EmitMoves = 1;
    if (KingAttacked[side]) {
      CopyPosition(saved, CurPos);
      continue;
    }
    if (withBook) {
      // The book stores the position after the move, opponent to move, without an
      // en-passant square; only this lookup needs the key.
      ComputeHash(CurPos);
      SwitchSide();
      const TBookEntry* entry = FindBookEntry(CurPos);
      RootInfo[kept].BookWeight = entry != nullptr ? entry->Weight : 0;
    }
    CopyPosition(saved, CurPos);
    if (write != move) *write = *move;
    ++write;
    if (extras) RootGenIndex[kept] = static_cast<uint16_t>(index);
    ++kept;
  }
  NumMoves = kept;
  KingAttacked[side] = inCheck;
}
