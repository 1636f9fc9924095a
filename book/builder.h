// Building an opening book: playing the games, counting the positions they
// reach and laying the counts out as the table the engine reads.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "book/book.h"
#include "book/pgn.h"

struct TPositionCount {
  uint32_t Games = 0;     // games (or lines) that reach the position
  uint32_t LastGame = 0;  // the last game counted, so a repetition counts once
  uint32_t Order = 0;     // first-seen order, to keep the output independent of hashing
};

struct TBookCounts {
  std::unordered_map<uint64_t, TPositionCount> Positions;  // by BookKeyOf
  uint32_t Games = 0;
};

struct TBookImage {
  std::vector<TBookEntry> Slots;  // BookSlots entries
  int32_t Entered = 0;            // positions written
  int32_t Rare = 0;               // left out: reached by fewer games than asked for
  int32_t Dropped = 0;            // left out: no room in the table
};

// Plays at most plies moves of game from the initial position, checking each,
// and puts them in moves. On a move that is not legal there answers false with
// that move in bad.
bool PlayGame(const TBookGame& game, size_t plies, std::vector<TMove>& moves, TMoveWord& bad);

// Counts, once for this line, every position reached by its first plies moves
// (moves from PlayGame).
void CountLine(TBookCounts& counts, const std::vector<TMove>& moves, size_t plies);

// The positions reached by at least minGames games, weighted by that number
// (at most 65535), placed by the engine's probing. When more positions qualify
// than the table holds, those of the fewest games are dropped.
TBookImage BuildBookImage(const TBookCounts& counts, uint32_t minGames);

// The file image: slot i at byte 10 i, fields little-endian.
std::string BookFileBytes(const TBookImage& image);
