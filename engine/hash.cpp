#include "engine/hash.h"

// TODO(hash): stubs until the table lands.
THashEntry* HashTable = nullptr;
uint32_t HashEntries, HashMask, HashAllocated, HashCapacity, HashFilled;
void ReadMemoryLimit() {}
void ResizeHash(uint32_t) {}
void ClearHash() {}
bool ProbeHash(int32_t, int32_t, int16_t&, uint8_t&, uint16_t&) { return false; }
void StoreHash(uint8_t, int32_t, uint16_t, int16_t) {}
void HashLineWalk(TSearchLine&) {}
