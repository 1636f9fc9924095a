/*
 * Turns games into the engine's book file in four steps: a game's moves are checked and played,
 * the positions along them are counted, the counts are ranked and hashed into slots, and the slots
 * become bytes. Playing and counting both restart CurPos from StartPos and overwrite it, so the
 * engine must already be set up for chess.
 */
#include "book/builder.h"

#include <algorithm>

#include "book/board.h"
#include "book/notation.h"

namespace {

constexpr uint32_t SlotMask = BookSlots - 1;
constexpr uint32_t MaxWeight = 65535;

struct TRanked {
  uint64_t Key;
  TPositionCount Count;
};

std::vector<TRanked> Qualifying(const TBookCounts& counts, uint32_t minGames) {
  std::vector<TRanked> ranked;
  for (const auto& [key, count] : counts.Positions)
    if (count.Games >= minGames) ranked.push_back({key, count});
  // Order is unique per position, so ties are settled and the result does not depend on the map's
  // iteration order. Inserting the most played first also keeps them nearest their home slots.
  std::sort(ranked.begin(), ranked.end(), [](const TRanked& a, const TRanked& b) {
    return a.Count.Games != b.Count.Games ? a.Count.Games > b.Count.Games
                                          : a.Count.Order < b.Count.Order;
  });
  return ranked;
}

// The same linear probing the engine's lookup follows: the home slot, then up
// one slot at a time with wrap-around to the first free slot.
void Insert(std::vector<TBookEntry>& slots, uint64_t key, uint32_t games) {
  // A key whose low half is 0x8005 starts at slot 5. The probing below ends because the caller
  // inserts at most BookSlots keys.
  uint32_t slot = static_cast<uint32_t>(key) & SlotMask;
  while (slots[slot].Tag != 0) slot = (slot + 1) & SlotMask;
  slots[slot].Check = static_cast<uint32_t>(key >> 32);
  slots[slot].Tag = 1;
  // Without the cap, 70000 games would wrap to a weight of 4464.
  slots[slot].Weight = static_cast<uint16_t>(std::min(games, MaxWeight));
}

void PutLittleEndian(std::string& bytes, uint32_t value, int32_t size) {
  for (int32_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

bool PlayGame(const TBookGame& game, size_t plies, std::vector<TMove>& moves, TMoveWord& bad) {
  moves.clear();
  CopyPosition(StartPos, CurPos);
  for (size_t i = 0; i < game.Moves.size() && i < plies; ++i) {
    TMove move;
    if (!FindLegalMove(game.Moves[i].Text, move)) {
      bad = game.Moves[i];
      return false;
    }
    PlayBookMove(move);
    moves.push_back(move);
  }
  return true;
}

void CountLine(TBookCounts& counts, const std::vector<TMove>& moves, size_t plies) {
  // Numbering starts at 1, so the LastGame of 0 in a new entry never matches a game.
  const uint32_t game = ++counts.Games;
  CopyPosition(StartPos, CurPos);
  for (size_t i = 0; i < moves.size() && i < plies; ++i) {
    PlayBookMove(moves[i]);
    auto [it, added] = counts.Positions.try_emplace(BookKeyOf(CurPos));
    TPositionCount& count = it->second;
    if (added) count.Order = static_cast<uint32_t>(counts.Positions.size());
    if (count.LastGame == game) continue;
    count.LastGame = game;
    ++count.Games;
  }
}

TBookImage BuildBookImage(const TBookCounts& counts, uint32_t minGames) {
  TBookImage image;
  image.Slots.assign(BookSlots, TBookEntry{});
  std::vector<TRanked> ranked = Qualifying(counts, minGames);
  image.Rare = static_cast<int32_t>(counts.Positions.size() - ranked.size());
  if (ranked.size() > BookSlots) {
    image.Dropped = static_cast<int32_t>(ranked.size() - BookSlots);
    ranked.resize(BookSlots);
  }
  for (const TRanked& r : ranked) Insert(image.Slots, r.Key, r.Count.Games);
  image.Entered = static_cast<int32_t>(ranked.size());
  return image;
}

std::string BookFileBytes(const TBookImage& image) {
  std::string bytes;
  bytes.reserve(image.Slots.size() * sizeof(TBookEntry));
  for (const TBookEntry& e : image.Slots) {
    // Field order and sizes must mirror the packed TBookEntry, which LoadBook fills straight from
    // the file.
    PutLittleEndian(bytes, e.Check, 4);
    PutLittleEndian(bytes, e.Tag, 2);
    PutLittleEndian(bytes, e.Reserved, 2);
    PutLittleEndian(bytes, e.Weight, 2);
  }
  return bytes;
}
