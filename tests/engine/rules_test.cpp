#include <gtest/gtest.h>

#include <cstring>

#include "engine/position.h"
#include "engine/rules.h"

namespace {

// A position known only by its key, which is all the repetition table looks at.
TPosition Keyed(uint32_t lo, uint32_t hi) {
  TPosition pos{};
  pos.HashLo = lo;
  pos.HashHi = hi;
  return pos;
}

int32_t CountOf(const TPosition& pos) {
  CurPos = pos;
  return RepetitionCount();
}

void ClearRepetitions() { std::memset(RepTable, 0, sizeof RepTable); }

}  // namespace

TEST(RepetitionTable, ResetLeavesOnlyTheBasePosition) {
  for (uint32_t i = 0; i < 10; ++i) RecordPosition(Keyed(i * 3, 500 + i));
  TPosition base = Keyed(0, 0);
  ResetRepetitions(base);
  int32_t used = 0;
  for (const TRepSlot& slot : RepTable) used += slot.Count != 0;
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CountOf(base), 1);
}

TEST(RepetitionTable, CountsEachPositionOnItsChain) {
  ClearRepetitions();
  // Same low 11 bits, different HashHi: one chain in consecutive slots.
  const TPosition a = Keyed(0x12345807u, 1), b = Keyed(0x00000807u, 2);
  RecordPosition(a);
  RecordPosition(b);
  RecordPosition(a);
  EXPECT_EQ(CountOf(a), 2);
  EXPECT_EQ(CountOf(b), 1);
  EXPECT_EQ(CountOf(Keyed(7, 3)), 0);
  EXPECT_EQ(RepTable[7].Count, 2);
  EXPECT_EQ(RepTable[8].Count, 1);
  // On a chain, positions are told apart by HashHi alone.
  EXPECT_EQ(CountOf(Keyed(0xFFFFF807u, 2)), 1);
}

TEST(RepetitionTable, ChainWrapsFromTheLastSlotToTheFirst) {
  ClearRepetitions();
  const TPosition a = Keyed(RepSlots - 1, 10), b = Keyed(RepSlots - 1, 11);
  const TPosition c = Keyed(RepSlots - 1, 12);
  RecordPosition(a);
  RecordPosition(b);
  RecordPosition(c);
  EXPECT_EQ(RepTable[0].HashHi, 11u);
  EXPECT_EQ(RepTable[1].HashHi, 12u);
  EXPECT_EQ(CountOf(a), 1);
  EXPECT_EQ(CountOf(b), 1);
  EXPECT_EQ(CountOf(c), 1);
}

TEST(RepetitionTable, FullTableNeitherHangsNorOverwrites) {
  ClearRepetitions();
  for (uint32_t i = 0; i < RepSlots; ++i) RecordPosition(Keyed(i, 1000 + i));
  const TPosition extra = Keyed(3, 99999);
  RecordPosition(extra);
  EXPECT_EQ(CountOf(extra), 0);
  for (uint32_t i = 0; i < RepSlots; ++i) ASSERT_EQ(CountOf(Keyed(i, 1000 + i)), 1) << i;
}
