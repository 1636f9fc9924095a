// The transposition table: one 10-byte entry per index; within a search replacement is
// by depth, and entries of earlier searches give way.
// Scores are kept from side 0's view; with no table every operation does nothing.
#pragma once

#include <cstdint>

#include "engine/position.h"

struct TSearchLine;

#pragma pack(push, 1)
struct THashEntry {
  uint32_t Check;  // HashHi of the stored position
  int16_t Score;   // side 0's view, mate scores counted from the stored position
  uint16_t Move;   // generator index of the best move; 65535 = none
  uint8_t Depth;   // remaining depth in whole plies, as the position's parent counts it
  uint8_t Kind;    // THashKind in the low bits, the search that stored it above them
};
#pragma pack(pop)
static_assert(sizeof(THashEntry) == 10, "a table entry is 10 bytes");

// What an entry's score is: the search's result, or only a bound on it.
enum THashKind : uint8_t {
  HashEmpty = 0,
  HashResult = 3,      // exact
  HashLowerBound = 4,  // the search failed high: the result is at least the score
  HashUpperBound = 5,  // the search failed low: the result is at most the score
};
constexpr uint8_t HashKindBits = 3;
constexpr uint8_t HashKindMask = (1 << HashKindBits) - 1;
constexpr uint16_t HashNoMove = 65535;

inline THashKind EntryKind(const THashEntry& e) { return THashKind(e.Kind & HashKindMask); }

extern THashEntry* HashTable;
extern uint32_t HashEntries, HashMask, HashAllocated, HashCapacity, HashFilled;
// The number of the current search, modulo 32, kept in every entry it stores.
extern uint8_t HashGeneration;

// HashCapacity := half the memory still available, in entries, plus the table's own.
void ReadMemoryLimit();
// Sizes the table for a request of entries: the smallest power of two above two
// thirds of it, halved while above HashCapacity or while the memory cannot be had.
// Entries that still fit are kept, new ones are empty; 0 frees the table.
void ResizeHash(uint32_t requested);
// Empties every entry; the reported fill starts again from zero.
void ClearHash();
// Starts loading the entry that ProbeHash will read for CurPos, both cache lines of it
// (entries of 10 bytes may straddle two), so that the wait overlaps other work. Forced
// inline: GCC finds that a call of a function doing nothing but prefetches has no
// effect, and drops it.
[[gnu::always_inline]] inline void PrefetchHash() {
  if (HashEntries == 0) return;
  const uintptr_t entry = reinterpret_cast<uintptr_t>(HashTable) +
                          uintptr_t(CurPos.HashLo & HashMask) * sizeof(THashEntry);
  __builtin_prefetch(reinterpret_cast<const void*>(entry));
  __builtin_prefetch(reinterpret_cast<const void*>(entry + sizeof(THashEntry) - 1));
}
// A new search begins: entries stored before it give way to any of its own stores.
void NewHashGeneration();
// For CurPos, the child of a node with remaining depth remDepth (1/256 ply), whose side
// moves at ply `ply`: true when an entry at least as deep settles the child, searched
// with the window [low, high] from its own view. An exact entry settles it; a lower
// bound only at or above high, an upper bound only at or below low. Then score (the
// child's view, mates counted from the root), depth and move are filled.
bool ProbeHash(int32_t ply, int32_t remDepth, int32_t low, int32_t high, int16_t& score,
               uint8_t& depth, uint16_t& move);
// The move of the entry filed under the key (lo, hi), or HashNoMove.
uint16_t StoredMove(uint32_t lo, uint32_t hi);
// Stores a result for CurPos, whose side to move moves at ply `ply`, with its score
// from that side's view; unless the result so far of the node at SearchPly is a
// repetition in the line or a move-count draw, or the entry holds a deeper result of
// the same search. A store without a move keeps the move the entry has for the position.
void StoreHash(THashKind kind, int32_t depth, uint16_t move, int16_t score, int32_t ply);
// Extends a new principal line whose first move is set with the moves the table
// holds, replaying them from RootPos; CurPos is left as it was.
void HashLineWalk(TSearchLine& line);
