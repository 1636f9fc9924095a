#include "book/book.h"

#include <algorithm>

#include "engine/bookhook.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/options.h"
#include "engine/report.h"
#include "engine/timecontrol.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/format.h"
#include "support/mathutil.h"
#include "support/strings.h"

TBookEntry* BookTable = nullptr;
bool BookLoaded = false;
std::vector<TBookName> BookNames;
int32_t BookNameCount = 0;

namespace {

constexpr uint32_t BookBytes = BookSlots * sizeof(TBookEntry);
constexpr uint32_t SlotMask = BookSlots - 1;
constexpr uint32_t CodeLength = 3;

// The option names a file beside the program; an absolute path could never be
// found there, so it is taken as it stands (on Windows also "\\..." and "C:...").
bool IsAbsolutePath(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == platform::PathSeparator) return true;
  return platform::PathSeparator == '\\' && name.size() > 1 && name[1] == ':';
}

std::string BookPath(const std::string& name) {
  return IsAbsolutePath(name) ? name : ProgramDir + name;
}

int32_t CountPositions() {
  int32_t count = 0;
  for (uint32_t i = 0; i < BookSlots; ++i)
    if (BookTable[i].Weight != 0) ++count;
  return count;
}

void BookOptionSet(int32_t option) {
  if (option == opBookFile) BookLoaded = false;
  if (OptionValue(opOwnBook)) LoadBook();
}

bool HasBookTable() { return BookTable != nullptr; }

uint16_t BookWeight(const TPosition& pos) {
  const TBookEntry* entry = FindBookEntry(pos);
  return entry != nullptr ? entry->Weight : 0;
}

}  // namespace

void LoadBook() {
  if (BookLoaded) return;
  // Set first, so that a file that cannot be read is not tried again at every "go".
  BookLoaded = true;

  delete[] BookTable;
  BookTable = nullptr;  // no dangling table should the allocation fail
  BookTable = new TBookEntry[BookSlots]();
  BookNames.clear();
  BookNameCount = 0;

  const std::string bookPath = BookPath(Options[opBookFile].Text);
  if (ReadBlockFile(bookPath, BookTable, BookBytes)) {
    InfoString("Book contains " + NumToStrFixed(CountPositions(), false) +
               " positions with transpositions");
    ReadBookNames(ProgramDir + "ECO" + platform::PathSeparator + "ECONames.txt");
  } else {
    // A read that failed part way must not leave half a book to play from.
    std::fill_n(BookTable, BookSlots, TBookEntry{});
    // The error text holds the path and the message on two lines; a report is one line.
    std::string message = FileErrorText;
    ReplaceAll(message, "\n", " ");
    InfoString(message);
  }
}

const TBookEntry* FindBookEntry(const TPosition& pos) {
  if (BookTable == nullptr) return nullptr;
  uint32_t slot = pos.HashLo & SlotMask;
  // One lap at most: a table with every slot used has no empty slot to end on.
  for (uint32_t probes = 0; probes < BookSlots; ++probes) {
    const TBookEntry& entry = BookTable[slot];
    if (entry.Tag == 0) return nullptr;
    if (entry.Check == pos.HashHi) return &entry;
    slot = (slot + 1) & SlotMask;
  }
  return nullptr;
}

bool ChooseBookMove() {
  if (OptionValue(opOwnBook) == 0 || GoMode.load(std::memory_order_relaxed) != gmSearching ||
      TimeControl[TCSide].Kind == tkInfinite)
    return false;

  uint16_t maxWeight = 0;
  for (int32_t i = 0; i < RootMoveCount; ++i)
    maxWeight = std::max(maxWeight, RootInfo[i].BookWeight);
  if (maxWeight == 0) return false;

  const int32_t bar = RoundDiv(maxWeight, std::max(1, OptionValue(opBookAccept)));
  int32_t candidates = 0;
  // A book move reports as its node count the games behind all root moves.
  Nodes = 0;
  for (int32_t i = 0; i < RootMoveCount; ++i) {
    const uint16_t weight = RootInfo[i].BookWeight;
    Nodes += weight;
    if (weight >= 1 && weight >= bar) RootOrder[candidates++] = i;
  }

  // Every candidate is equally likely: the weights only decide who is one.
  RootOrder[0] = RootOrder[RandomDraw(static_cast<uint32_t>(candidates))];
  StopCode.store(scBookMove, std::memory_order_relaxed);
  return true;
}

void ReadBookNames(const std::string& path) {
  std::string text;
  if (!ReadStringFile(path, text)) return;

  const int32_t length = static_cast<int32_t>(text.size());
  int32_t pos = 1;
  while (pos < length) {
    TBookName name;
    name.Code = ReadToChar(text, pos, '\t').substr(0, CodeLength);
    name.Name = ReadToChar(text, pos, '\t');
    name.Rest = ReadLine(text, pos);
    int32_t need = BookNameCount + 1;
    if (GrowCapacity(static_cast<int32_t>(BookNames.size()), need)) BookNames.resize(need);
    BookNames[BookNameCount++] = std::move(name);
  }
}

void InstallBook() {
  BookHook = TBookHook{BookOptionSet, HasBookTable, BookWeight, ChooseBookMove};
}
