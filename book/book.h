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

extern TBookEntry* BookTable;  // nullptr until the first load
extern bool BookLoaded;
extern std::vector<TBookName> BookNames;
extern int32_t BookNameCount;

// Reads the "Book File" (beside the program unless absolute) into a fresh table, and the
// opening names; does nothing while BookLoaded. Reports through InfoString.
void LoadBook();
// The slot holding the position (found by HashLo, told by HashHi), or nullptr.
const TBookEntry* FindBookEntry(const TPosition& pos);
// At the start of a search: picks one of the better-weighted root moves into RootOrder[0],
// sets Nodes and StopCode to scBookMove and answers true; false when the book does not act.
bool ChooseBookMove();
// Appends the code TAB name TAB rest lines of the file to BookNames; a missing file adds none.
void ReadBookNames(const std::string& path);

// Gives the engine this book through its BookHook: "OwnBook" on loads the "Book File", a
// new "Book File" is read anew at the next load, the root filter weighs the root moves
// by the table, and ChooseBookMove may answer a search.
void InstallBook();
