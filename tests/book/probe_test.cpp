/*
 * Checks the lookup of positions in the global BookTable, a hash table with linear probing. A
 * probe starts at the slot given by the low bits of HashLo and moves on until the check equals
 * HashHi, an empty slot turns up or one lap is done. The fixture installs a zeroed table for each
 * test and takes it away afterwards.
 */
#include <gtest/gtest.h>

#include "book/book.h"

namespace {

class BookProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    delete[] BookTable;
    // The parentheses zero the entries, so every slot starts with tag 0, which means empty.
    BookTable = new TBookEntry[BookSlots]();
  }
  void TearDown() override {
    delete[] BookTable;
    // BookProbeNoTable relies on finding the pointer null.
    BookTable = nullptr;
  }

  static void Put(uint32_t slot, uint32_t check, uint16_t weight = 1, uint16_t tag = 1) {
    BookTable[slot] = TBookEntry{check, tag, 0, weight};
  }

  // The slot FindBookEntry answers for the key, or -1 for none.
  static int64_t Probe(uint32_t lo, uint32_t hi) {
    TPosition pos{};
    pos.HashLo = lo;
    pos.HashHi = hi;
    const TBookEntry* entry = FindBookEntry(pos);
    return entry == nullptr ? -1 : entry - BookTable;
  }
};

TEST_F(BookProbe, FindsAPositionInItsHomeSlotByTheLow15BitsOfHashLo) {
  Put(5, 0xAAAA0001);
  EXPECT_EQ(Probe(0x12340005, 0xAAAA0001), 5);
  EXPECT_EQ(Probe(0x12340005, 0xAAAA0002), -1);  // same slot, other check: slot 6 is empty
  EXPECT_EQ(Probe(0x12340006, 0xAAAA0001), -1);
}

TEST_F(BookProbe, PassesOverCollisionsUpToTheFirstEmptySlot) {
  Put(5, 0xB);
  Put(6, 0xC);
  Put(7, 0xA);
  Put(9, 0xD);  // beyond the empty slot 8: out of reach from slot 5
  EXPECT_EQ(Probe(5, 0xA), 7);
  EXPECT_EQ(Probe(6, 0xA), 7);
  EXPECT_EQ(Probe(5, 0xD), -1);
  EXPECT_EQ(Probe(9, 0xD), 9);
}

TEST_F(BookProbe, WrapsFromTheLastSlotToTheFirst) {
  Put(32767, 0x11);
  Put(0, 0x22);
  Put(1, 0x33);
  // The low 15 bits of 0xFFFFFFFF are 32767, the last slot; its check differs, so the probe goes
  // on at 0.
  EXPECT_EQ(Probe(0xFFFFFFFF, 0x22), 0);
  EXPECT_EQ(Probe(32767, 0x33), 1);
}

TEST_F(BookProbe, ASlotWithTagZeroEndsTheProbeWhateverItsWeight) {
  Put(10, 0x33, 9, 0);
  Put(11, 0x44);
  EXPECT_EQ(Probe(10, 0x33), -1);
  EXPECT_EQ(Probe(10, 0x44), -1);
  EXPECT_EQ(Probe(11, 0x44), 11);
}

TEST_F(BookProbe, AProbeInAFullTableEndsAfterOneLap) {
  // No slot is empty, so only the lap limit can end a failing probe. Slot 99 holds check 100.
  for (uint32_t slot = 0; slot < BookSlots; ++slot) Put(slot, slot + 1);
  EXPECT_EQ(Probe(100, 0xFFFFFFFF), -1);
  EXPECT_EQ(Probe(100, 100), 99);  // found on the last slot of the lap
}

TEST(BookProbeNoTable, FindsNothingBeforeABookIsLoaded) {
  ASSERT_EQ(BookTable, nullptr);
  TPosition pos{};
  EXPECT_EQ(FindBookEntry(pos), nullptr);
}

}  // namespace
