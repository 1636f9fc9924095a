// The opening book: a table of positions with weights read whole from a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/position.h"

#pragma pack(push, 1)
struct TBookEntry {
  uint32_t Check;
  uint16_t Tag;
  uint16_t Reserved;
  uint16_t Weight;
};
#pragma pack(pop)
static_assert(sizeof(TBookEntry) == 10, "a book slot is 10 bytes");

constexpr uint32_t BookSlots = 32768;

struct TBookName {
  std::string Code;
  std::string Name;
  std::string Rest;
};

extern TBookEntry* BookTable;     // nullptr until the first load
extern bool BookLoaded;
extern std::vector<TBookName> BookNames;
extern int32_t BookNameCount;

void LoadBook();
const TBookEntry* FindBookEntry(const TPosition& pos);
bool ChooseBookMove();
void ReadBookNames(const std::string& path);
