// The transposition table: one 10-byte entry per index, replacement by depth.
#pragma once

#include <cstdint>

struct TSearchLine;

#pragma pack(push, 1)
struct THashEntry {
  uint32_t Check;
  int16_t Score;
  uint16_t Move;
  uint8_t Depth;
  uint8_t Kind;
};
#pragma pack(pop)
static_assert(sizeof(THashEntry) == 10, "a table entry is 10 bytes");

extern THashEntry* HashTable;
extern uint32_t HashEntries, HashMask, HashAllocated, HashCapacity, HashFilled;

void ReadMemoryLimit();
void ResizeHash(uint32_t requested);
void ClearHash();
// At a node of ply p after a move: true when the entry settles the child; then
// score (child's view, mate-adjusted), depth and move are filled.
bool ProbeHash(int32_t ply, int32_t remDepth, int16_t& score, uint8_t& depth, uint16_t& move);
void StoreHash(uint8_t kind, int32_t depth, uint16_t move, int16_t score);
// Extends a new principal line whose first move is set with the table's moves.
void HashLineWalk(TSearchLine& line);
