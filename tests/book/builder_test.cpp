/*
 * Checks how position counts become a book image and how the engine finds them again. Counts are
 * set by hand or gathered from played games, and BuildBookImage turns them into slots. The
 * fixture's tests then copy the slots into the global BookTable and look keys up through
 * FindBookEntry, so placing and probing have to agree.
 */
#include "book/builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/board.h"

namespace {

// The high half ends up as the slot's Check and the low 15 bits of the low half pick the home
// slot: Key(2, 0x00020005) has check 2 and home 5.
uint64_t Key(uint32_t hi, uint32_t lo) { return static_cast<uint64_t>(hi) << 32 | lo; }

void Count(TBookCounts& counts, uint64_t key, uint32_t games) {
  TPositionCount& count = counts.Positions[key];
  count.Games = games;
  // Read after the insertion above, so a new key gets its 1-based place. Use each key once: a
  // repeat would get the current size instead.
  count.Order = static_cast<uint32_t>(counts.Positions.size());
}

// Loads the image as the engine's table and answers the weight found for the key (0: none).
class BookImage : public ::testing::Test {
 protected:
  // BookTable outlives the fixture, so without the reset the next Load would delete freed memory.
  void TearDown() override {
    delete[] BookTable;
    BookTable = nullptr;
  }
  void Load(const TBookImage& image) {
    delete[] BookTable;
    BookTable = new TBookEntry[BookSlots];
    std::copy(image.Slots.begin(), image.Slots.end(), BookTable);
  }
  // Answers 0 for a stored weight of 0 too, so it cannot tell that from a missing key.
  static int32_t WeightOf(uint64_t key) {
    TPosition pos{};
    pos.HashLo = static_cast<uint32_t>(key);
    pos.HashHi = static_cast<uint32_t>(key >> 32);
    const TBookEntry* entry = FindBookEntry(pos);
    return entry ? entry->Weight : 0;
  }
};

TEST_F(BookImage, PlacesPositionsByTheEnginesProbingWithWrapAround) {
  TBookCounts counts;
  Count(counts, Key(1, 0x00010005), 3);
  Count(counts, Key(2, 0x00020005), 2);  // same home slot 5
  Count(counts, Key(3, 0x00037FFF), 5);
  Count(counts, Key(4, 0x00047FFF), 4);  // home 32767 taken: wraps to slot 0
  Count(counts, Key(5, 0x00050000), 1);  // home 0 taken: slot 1
  const TBookImage image = BuildBookImage(counts, 1);
  EXPECT_EQ(image.Entered, 5);
  // Copied out of the packed slots: a reference to a packed field may be misaligned.
  EXPECT_EQ(uint32_t{image.Slots[0].Check}, 4u);
  EXPECT_EQ(uint32_t{image.Slots[1].Check}, 5u);
  EXPECT_EQ(uint32_t{image.Slots[6].Check}, 2u);
  Load(image);
  EXPECT_EQ(WeightOf(Key(1, 0x00010005)), 3);
  EXPECT_EQ(WeightOf(Key(2, 0x00020005)), 2);
  EXPECT_EQ(WeightOf(Key(4, 0x00047FFF)), 4);
  EXPECT_EQ(WeightOf(Key(5, 0x00050000)), 1);
  // Home 0 again, but slots 0 and 1 hold checks 4 and 5 and slot 2 is empty.
  EXPECT_EQ(WeightOf(Key(6, 0x00050000)), 0);
}

// With a minimum of 2, one game is rare and two just suffice; 70000 exceeds the 16-bit weight.
TEST_F(BookImage, LeavesOutRarePositionsAndCapsTheWeight) {
  TBookCounts counts;
  Count(counts, Key(1, 1), 1);
  Count(counts, Key(2, 2), 2);
  Count(counts, Key(3, 3), 70000);
  const TBookImage image = BuildBookImage(counts, 2);
  EXPECT_EQ(image.Entered, 2);
  EXPECT_EQ(image.Rare, 1);
  Load(image);
  EXPECT_EQ(WeightOf(Key(1, 1)), 0);
  EXPECT_EQ(WeightOf(Key(3, 3)), 65535);
}

TEST_F(BookImage, AFullTableKeepsThePositionsOfMostGamesAndCountsTheRest) {
  TBookCounts counts;
  const uint32_t total = BookSlots + 5;
  // The five one-game keys go in first, so keeping keys by insertion order would fail; the 32768
  // others fill the table exactly.
  for (uint32_t i = 0; i < total; ++i) Count(counts, Key(i + 1, i * 7919), i < 5 ? 1 : 2);
  const TBookImage image = BuildBookImage(counts, 1);
  EXPECT_EQ(image.Entered, static_cast<int32_t>(BookSlots));
  EXPECT_EQ(image.Dropped, 5);
  Load(image);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(WeightOf(Key(i + 1, i * 7919)), 0);
  for (uint32_t i = 5; i < total; i += 997) EXPECT_EQ(WeightOf(Key(i + 1, i * 7919)), 2);
}

TEST(BookFile, IsTheTableImageWithLittleEndianFields) {
  TBookCounts counts;
  Count(counts, Key(0x11223344, 2), 0x0506);
  const std::string bytes = BookFileBytes(BuildBookImage(counts, 1));
  ASSERT_EQ(bytes.size(), 327680u);
  // Slot 2 starts at byte 20, ten bytes per slot. The explicit length keeps the literal's zero
  // bytes.
  EXPECT_EQ(bytes.substr(20, 10), std::string("\x44\x33\x22\x11\x01\x00\x00\x00\x06\x05", 10));
  EXPECT_EQ(bytes.find_first_not_of('\0', 30), std::string::npos);
}

TBookGame GameOf(const std::vector<std::string>& words) {
  TBookGame game;
  for (const std::string& w : words) game.Moves.push_back({w, 1});
  return game;
}

TEST(BookCounting, EachLineCountsAPositionOnceUpToThePlyLimit) {
  InitBookBoard();
  TBookCounts counts;
  std::vector<TMove> moves;
  TMoveWord bad;
  // The position after 1.Nf3 comes back in the first line; 1.Nf3 Nf6 in both.
  ASSERT_TRUE(PlayGame(GameOf({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6"}), 99, moves, bad));
  CountLine(counts, moves, 99);
  ASSERT_TRUE(PlayGame(GameOf({"g1f3", "g8f6", "d2d4"}), 99, moves, bad));
  CountLine(counts, moves, 2);
  EXPECT_EQ(counts.Games, 2u);
  ASSERT_EQ(counts.Positions.size(), 4u);  // Nf3, Nf6, Ng1, Ng8: d4 is beyond the limit
  const TBookImage image = BuildBookImage(counts, 2);
  // Only Nf3 and Nf6 reach two games. Ng8 restores the start position, which stays at one because
  // it is not counted before the first move.
  EXPECT_EQ(image.Entered, 2);
  EXPECT_EQ(image.Rare, 2);

  EXPECT_FALSE(PlayGame(GameOf({"e4", "e5", "Ke3", "Nf6"}), 99, moves, bad));
  EXPECT_EQ(bad.Text, "Ke3");
  EXPECT_TRUE(PlayGame(GameOf({"e4", "e5", "Ke3", "Nf6"}), 2, moves, bad));  // not reached
  EXPECT_EQ(moves.size(), 2u);
}

}  // namespace
