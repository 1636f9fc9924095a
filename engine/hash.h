// The transposition table: one 10-byte entry per index, replacement by depth.
// Scores are kept from side 0's view; with no table every operation does nothing.
#pragma once

#include <cstdint>

#include "engine/position.h"

struct TSearchLine;

#pragma pack(push, 1)
struct THashEntry {
  uint32_t Check;   // HashHi of the stored position
  int16_t Score;    // side 0's view, mate scores adjusted by the ply
  uint16_t Move;    // generator index of the best move; 65535 = none
  uint8_t Depth;    // remaining depth in whole plies
  uint8_t Kind;     // 0 empty, 3 a search result
};
#pragma pack(pop)
static_assert(sizeof(THashEntry) == 10, "a table entry is 10 bytes");

constexpr uint8_t HashEmpty = 0;
constexpr uint8_t HashResult = 3;
constexpr uint16_t HashNoMove = 65535;

extern THashEntry* HashTable;
extern uint32_t HashEntries, HashMask, HashAllocated, HashCapacity, HashFilled;

// HashCapacity := half the memory still available, in entries, plus the table's own.
void ReadMemoryLimit();
// Sizes the table for a request of entries: the smallest power of two above two
// thirds of it, halved while above HashCapacity or while the memory cannot be had.
// Entries that still fit are kept, new ones are empty; 0 frees the table.
void ResizeHash(uint32_t requested);
// Empties every entry; the reported fill starts again from zero.
void ClearHash();
// Starts loading the entry that ProbeHash will read for CurPos, both cache lines of it
// (entries of 10 bytes may straddle two), so that the wait overlaps other work. Without
// a table the address is 0, which a prefetch may name: it never faults. Forced inline:
// GCC finds that a call of a function doing nothing but prefetches has no effect, and
// drops it.
[[gnu::always_inline]] inline void PrefetchHash() {
  const uintptr_t entry = reinterpret_cast<uintptr_t>(HashTable) +
                          uintptr_t(CurPos.HashLo & HashMask) * sizeof(THashEntry);
  __builtin_prefetch(reinterpret_cast<const void*>(entry));
  __builtin_prefetch(reinterpret_cast<const void*>(entry + sizeof(THashEntry) - 1));
}
// At a node of ply `ply` with remaining depth remDepth (1/256 ply), for CurPos
// after a move: true when an entry at least as deep settles the child; then score
// (child's view, mate-adjusted), depth and move are filled.
bool ProbeTable(int32_t ply, int32_t remDepth, int16_t& score, uint8_t& depth, uint16_t& move);
// Without a table nothing is probed; the search asks at every move.
inline bool ProbeHash(int32_t ply, int32_t remDepth, int16_t& score, uint8_t& depth,
                      uint16_t& move) {
  return HashEntries != 0 && ProbeTable(ply, remDepth, score, depth, move);
}
// Stores a result for CurPos's key at the node of ply SearchPly, unless that node's
// result so far is a repetition in the line or a move-count draw, or the entry
// holds a deeper result. score is from the view of the side that moves at the node.
void StoreHash(uint8_t kind, int32_t depth, uint16_t move, int16_t score);
// Extends a new principal line whose first move is set with the moves the table
// holds, replaying them from RootPos; CurPos is left as it was.
void HashLineWalk(TSearchLine& line);
