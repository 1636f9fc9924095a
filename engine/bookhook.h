// The opening book as the engine reaches it: through this one hook, which the program
// fills in at start, so that the engine itself knows nothing of how a book is stored.
// Left empty, the engine has no book.
#pragma once

#include <cstdint>

#include "engine/position.h"

struct TBookHook {
  // "OwnBook" or "Book File" (the option's index) has been set.
  void (*OptionSet)(int32_t option) = nullptr;
  // Whether a book table is in memory; the root filter then weighs every root move.
  bool (*HasTable)() = nullptr;
  // The book's weight of a position, 0 when the book does not hold it.
  uint16_t (*Weight)(const TPosition& pos) = nullptr;
  // At the start of a search: whether the book answers it, with the move in RootOrder[0].
  bool (*Choose)() = nullptr;
};

extern TBookHook BookHook;
