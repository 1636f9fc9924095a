#include "engine/hash.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "board_fixture.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/search.h"
#include "platform/platform.h"
#include "support/format.h"

namespace {

constexpr uint32_t Plenty = 1u << 24;  // entries: more than any test asks for

// Puts CurPos on a key and side to move; index = lo & HashMask.
void SetKey(uint32_t lo, uint32_t hi, int32_t side) {
  CurPos.HashLo = lo;
  CurPos.HashHi = hi;
  CurPos.SideToMove = side;
}

// A result for CurPos, whose side to move moves at ply `ply`, filed by the node of that
// ply whose result kind so far is `result`; the score is from the side to move's view.
void Store(int32_t ply, int32_t depth, uint16_t move, int16_t score, uint8_t result = skSearched,
           THashKind kind = HashResult) {
  SearchPly = ply;
  ResultKind[ply] = result;
  StoreHash(kind, depth, move, score, ply);
}

// A probe for CurPos, whose side to move moves at ply `ply`, by a parent with remaining
// depth remDepth that searches it with the window [low, high] (by default any window).
bool Probe(int32_t ply, int32_t remDepth, int16_t& score, uint8_t& depth, uint16_t& move,
           int32_t low = ScoreNone, int32_t high = -int32_t{ScoreNone}) {
  return ProbeHash(ply, remDepth, low, high, score, depth, move);
}

class HashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HashCapacity = Plenty;
    ResizeHash(1024);
    ASSERT_EQ(HashEntries, 1024u);
  }
  void TearDown() override {
    ResizeHash(0);
    HashCapacity = 0;
    HashFilled = 0;
    DebugMode = false;
    CapturedOutput = nullptr;
  }
};

TEST_F(HashTest, SizeIsThePowerOfTwoAboveTwoThirdsOfTheRequestWithinCapacity) {
  struct {
    uint32_t capacity, requested, entries;
  } cases[] = {
      {Plenty, 1677721, 2097152},  // "Hash" 16
      {Plenty, 104857, 131072},    // "Hash" 1
      {Plenty, 1048576, 1048576}, {Plenty, 1, 1}, {Plenty, 2, 2}, {Plenty, 3, 4}, {Plenty, 0, 0},
      {100000, 1677721, 65536},  // halved until it fits
      {131072, 104857, 131072},   {0, 1000, 0},
  };
  for (const auto& c : cases) {
    HashCapacity = c.capacity;
    ResizeHash(c.requested);
    EXPECT_EQ(HashEntries, c.entries) << c.requested;
    EXPECT_EQ(HashAllocated, c.entries) << c.requested;
    EXPECT_EQ(HashMask, c.entries ? c.entries - 1 : 0) << c.requested;
    EXPECT_EQ(HashTable == nullptr, c.entries == 0) << c.requested;
  }
}

TEST_F(HashTest, ResizeKeepsTheEntriesThatFitAndEmptiesTheNewOnes) {
  SetKey(5, 0xAAAA, 1);
  Store(2, 3 * 256, 7, 40);
  SetKey(1000, 0xBBBB, 1);
  Store(2, 3 * 256, 8, 50);
  EXPECT_EQ(HashFilled, 2u);

  ResizeHash(4096);
  ASSERT_EQ(HashEntries, 4096u);
  EXPECT_EQ(HashFilled, 0u);
  EXPECT_EQ(uint32_t(HashTable[5].Check), 0xAAAAu);  // a copy: the field is unaligned
  EXPECT_EQ(uint32_t(HashTable[1000].Check), 0xBBBBu);
  for (uint32_t i = 1024; i < 4096; ++i) ASSERT_EQ(HashTable[i].Kind, HashEmpty) << i;

  ResizeHash(512);
  ASSERT_EQ(HashEntries, 512u);
  int16_t score;
  uint8_t depth;
  uint16_t move;
  SetKey(5, 0xAAAA, 1);
  ASSERT_TRUE(Probe(2, 0, score, depth, move));
  EXPECT_EQ(move, 7);
  SetKey(1000, 0xBBBB, 1);  // now index 488, which was never filled
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
}

TEST_F(HashTest, ScoresAreKeptFromSideZerosView) {
  // A score comes in and goes out from the view of the position's side to move.
  struct {
    int32_t storeSide;
    int16_t score, stored;
    int32_t probeSide;
    int16_t probed;
  } cases[] = {
      {0, 100, 100, 1, -100},
      {1, 100, -100, 0, -100},
      {0, -250, -250, 0, -250},
      {1, -250, 250, 1, -250},
  };
  for (const auto& c : cases) {
    ClearHash();
    SetKey(77, 0x1234, c.storeSide);
    Store(3, 256, 1, c.score);
    EXPECT_EQ(int16_t(HashTable[77].Score), c.stored) << c.score;
    CurPos.SideToMove = c.probeSide;
    int16_t score = 0;
    uint8_t depth = 0;
    uint16_t move = 0;
    ASSERT_TRUE(Probe(3, 0, score, depth, move));
    EXPECT_EQ(score, c.probed) << c.score;
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(move, 1);
  }
}

// A mate is kept counted from the position filed: read at the ply it was stored at it
// comes back unchanged, read at another ply with its true distance from the root. The
// side to move at ply 4 that mates with its own move scores 32765 there, 32766 at ply 2.
TEST_F(HashTest, MateScoresAreCountedFromThePositionFiled) {
  struct {
    int32_t ply;
    int16_t score, stored;
  } stores[] = {
      {4, 32765, 32767},   {4, -32765, -32767}, {5, 32734, 32737}, {4, 32733, 32733},
      {4, -32733, -32733}, {1, 32766, 32767},   {8, 32766, 32767},  // a window's bound, cut
  };
  for (const auto& c : stores) {
    ClearHash();
    SetKey(9, 0x99, 0);  // side 0 to move: no sign change
    Store(c.ply, 0, 0, c.score);
    EXPECT_EQ(int16_t(HashTable[9].Score), c.stored) << c.score << " at ply " << c.ply;
  }
  struct {
    int32_t storePly, probePly;
    int16_t score, probed;
  } reads[] = {
      {4, 4, 32765, 32765},   {5, 5, 32760, 32760}, {3, 3, -32765, -32765},
      {6, 6, -32740, -32740}, {4, 2, 32765, 32766}, {4, 6, 32765, 32764},
      {4, 5, 32765, 32764},   {5, 3, 32764, 32765}, {4, 6, -32765, -32764},
      {7, 2, -32760, -32762}, {8, 8, 32766, 32763},
  };
  int16_t score;
  uint8_t depth;
  uint16_t move;
  for (const auto& c : reads) {
    for (int32_t side : {0, 1}) {
      ClearHash();
      SetKey(9, 0x99, side);
      Store(c.storePly, 0, 0, c.score);
      ASSERT_TRUE(Probe(c.probePly, 0, score, depth, move));
      EXPECT_EQ(score, c.probed) << c.score << " stored at ply " << c.storePly << ", probed at ply "
                                 << c.probePly << " with side " << side << " to move";
    }
  }
}

// A bound settles a child only when it decides the window the child would be searched
// with: a lower bound at or above its upper end, an upper bound at or below its lower
// end. An exact entry settles any window.
TEST_F(HashTest, ABoundSettlesAChildOnlyWhenItDecidesTheWindow) {
  struct {
    THashKind kind;
    int32_t low, high;
    bool settles;
  } cases[] = {
      {HashLowerBound, -100, 40, true},  {HashLowerBound, -100, 50, true},
      {HashLowerBound, -100, 51, false}, {HashLowerBound, 49, 50, true},
      {HashUpperBound, 50, 200, true},   {HashUpperBound, 49, 200, false},
      {HashUpperBound, 60, 61, true},    {HashUpperBound, -20, 100, false},
      {HashResult, -100, 40, true},      {HashResult, 60, 61, true},
  };
  for (const auto& c : cases) {
    ClearHash();
    SetKey(21, 0x2121, 1);
    Store(3, 2 * 256, 6, 50, skSearched, c.kind);
    EXPECT_EQ(EntryKind(HashTable[21]), c.kind);
    int16_t score = 0;
    uint8_t depth;
    uint16_t move;
    EXPECT_EQ(Probe(3, 256, score, depth, move, c.low, c.high), c.settles)
        << int(c.kind) << " in [" << c.low << ", " << c.high << "]";
    if (c.settles) {
      EXPECT_EQ(score, 50);
    }
  }
}

TEST_F(HashTest, OnlyAnEntryAsDeepAsTheNodeSettlesIt) {
  SetKey(3, 0x33, 1);
  Store(2, 3 * 256 + 255, 4, 10);  // depth in whole plies, rounded toward zero
  EXPECT_EQ(HashTable[3].Depth, 3);
  struct {
    int32_t remDepth;
    bool hit;
  } cases[] = {
      {0, true}, {3 * 256, true}, {4 * 256 - 1, true}, {4 * 256, false}, {-700, true},
  };
  for (const auto& c : cases) {
    int16_t score;
    uint8_t depth;
    uint16_t move;
    EXPECT_EQ(Probe(2, c.remDepth, score, depth, move), c.hit) << c.remDepth;
  }
  SetKey(4, 0x44, 1);
  Store(2, -300, 4, 10);  // below the horizon counts as depth 0
  EXPECT_EQ(HashTable[4].Depth, 0);
  // Another position at the same index, or an empty entry, settles nothing.
  int16_t score;
  uint8_t depth;
  uint16_t move;
  SetKey(3, 0x34, 1);
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
  SetKey(5, 0, 1);
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
}

TEST_F(HashTest, WithinASearchReplacementIsByDepth) {
  int16_t score;
  uint8_t depth;
  uint16_t move;
  SetKey(6, 0xA, 1);
  Store(2, 3 * 256, 1, 11);
  SetKey(6 + 1024, 0xB, 1);  // same index, another position
  Store(2, 2 * 256, 2, 22);
  EXPECT_FALSE(Probe(2, 0, score, depth, move)) << "a shallower store must not replace";
  SetKey(6, 0xA, 1);
  ASSERT_TRUE(Probe(2, 0, score, depth, move));
  EXPECT_EQ(move, 1);

  SetKey(6 + 1024, 0xB, 1);
  Store(2, 3 * 256, 2, 22);
  ASSERT_TRUE(Probe(2, 0, score, depth, move)) << "an equally deep store replaces";
  EXPECT_EQ(move, 2);
  SetKey(6, 0xA, 1);
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
  EXPECT_EQ(HashFilled, 1u);
}

TEST_F(HashTest, AnEntryOfAnEarlierSearchGivesWayToAnyStore) {
  int16_t score;
  uint8_t depth;
  uint16_t move;
  SetKey(7, 0xA, 1);
  Store(2, 9 * 256, 1, 11);
  NewHashGeneration();
  SetKey(7 + 1024, 0xB, 1);  // same index, another position, far shallower
  Store(2, 256, 2, 22);
  ASSERT_TRUE(Probe(2, 0, score, depth, move));
  EXPECT_EQ(move, 2);
  EXPECT_EQ(HashTable[7].Kind >> HashKindBits, HashGeneration);
  SetKey(7, 0xA, 1);  // within the search the shallower entry now stays
  Store(2, -256, 1, 11);
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
  // The generation runs through the spare bits of Kind and wraps.
  for (int i = 0; i < 32; ++i) NewHashGeneration();
  EXPECT_LT(HashGeneration, 1 << (8 - HashKindBits));
}

// An upper bound names no move: the move the entry has for the same position stays for
// the position's next search to try first. Another position's move never does.
TEST_F(HashTest, AStoreWithoutAMoveKeepsThePositionsMove) {
  SetKey(8, 0xC, 1);
  Store(2, 256, 5, 30);
  Store(2, 256, HashNoMove, 10, skSearched, HashUpperBound);
  EXPECT_EQ(StoredMove(8, 0xC), 5);
  EXPECT_EQ(EntryKind(HashTable[8]), HashUpperBound);
  SetKey(8, 0xD, 1);
  Store(2, 256, HashNoMove, 10, skSearched, HashUpperBound);
  EXPECT_EQ(StoredMove(8, 0xD), HashNoMove);
  EXPECT_EQ(StoredMove(8, 0xC), HashNoMove);
}

TEST_F(HashTest, RepetitionAndMoveCountDrawsAreNotStored) {
  struct {
    uint8_t result;
    bool stored;
  } cases[] = {
      {skLineRepetition, false}, {skMoveCountDraw, false}, {skSearched, true},
      {skCutoff, true},          {skGameRepetition, true}, {skMate, true},
      {skStalemate, true},       {uint8_t(255 - 2), true},
  };
  uint32_t index = 0;
  for (const auto& c : cases) {
    SetKey(++index, 0x55, 1);
    Store(5, 256, 3, 0, c.result);
    EXPECT_EQ(EntryKind(HashTable[index]) == HashResult, c.stored) << int(c.result);
  }
}

TEST_F(HashTest, ClearEmptiesEntriesAndTheFillCount) {
  for (uint32_t i = 0; i < 10; ++i) {
    SetKey(i, 0x66, 1);
    Store(2, 256, 0, 0);
    Store(2, 256, 0, 0);  // an overwrite adds nothing
  }
  EXPECT_EQ(HashFilled, 10u);
  ClearHash();
  EXPECT_EQ(HashFilled, 0u);
  int16_t score;
  uint8_t depth;
  uint16_t move;
  SetKey(3, 0x66, 1);
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
  for (uint32_t i = 0; i < HashAllocated; ++i) ASSERT_EQ(HashTable[i].Kind, HashEmpty);
}

TEST_F(HashTest, WithoutATableNothingHappens) {
  ResizeHash(0);
  SetKey(1, 1, 0);
  Store(2, 256, 0, 0);
  int16_t score;
  uint8_t depth;
  uint16_t move;
  EXPECT_FALSE(Probe(2, 0, score, depth, move));
  EXPECT_EQ(HashFilled, 0u);
  ClearHash();
  TSearchLine line{};
  line.Length = 5;
  HashLineWalk(line);
  EXPECT_EQ(line.Length, 5);
}

TEST_F(HashTest, DebugReportsNameSizesAndTimes) {
  const TNumberLocale saved = NumberLocale;
  NumberLocale = TNumberLocale{};
  SetGrouping("3;0");
  NumberLocale.LeadingZero = 1;
  std::string out;
  CapturedOutput = &out;
  DebugMode = true;

  HashCapacity = 1000000;
  ResizeHash(104857);
  ClearHash();
  ResizeHash(0);
  NumberLocale = saved;
  const std::regex want(
      "info string Hash tables 131,072 / 1,000,000 positions in 1.25 MB / 9.53 MB allocated at "
      "\\d+\\.\\d{3}\n"
      "info string Hash cleared at \\d+\\.\\d{3}\n"
      "info string Hash freed at \\d+\\.\\d{3}\n");
  EXPECT_TRUE(std::regex_match(out, want)) << out;

  out.clear();
  DebugMode = false;
  ResizeHash(1024);
  ClearHash();
  EXPECT_EQ(out, "");
}

TEST_F(HashTest, MemoryLimitIsHalfTheFreeMemoryPlusTheTable) {
  ReadMemoryLimit();
  const uint64_t expected =
      std::min<uint64_t>(platform::AvailableMemory() / 20 + HashAllocated, UINT32_MAX);
  EXPECT_GT(HashCapacity, HashAllocated);
  // Other programs change the free memory between the two readings.
  EXPECT_NEAR(double(HashCapacity), double(expected), double(expected) * 0.5);
}

// Resident memory of this process, in bytes (VmRSS).
uint64_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}

// The "Hash" 64 table is in memory once it is set and after it is cleared, so that no
// search takes its page faults; it starts on a huge-page boundary.
TEST_F(HashTest, ATableIsResidentFromItsSettingOn) {
  ResizeHash(0);
  const uint64_t before = ResidentBytes();
  ResizeHash(64 * 1048576 / 10);
  const uint64_t bytes = uint64_t(HashAllocated) * sizeof(THashEntry);
  ASSERT_EQ(bytes, 83886080u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HashTable) % (uintptr_t(2) << 20), 0u);
  EXPECT_GE(ResidentBytes(), before + bytes);
  ClearHash();
  EXPECT_GE(ResidentBytes(), before + bytes);
  ResizeHash(0);
  EXPECT_LT(ResidentBytes(), before + bytes / 2);
}

#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
// Run in a child process: with 1 GB of address space, asks for 2^31 entries (20 GB).
[[noreturn]] void ResizeBeyondTheAddressSpace() {
  SetKey(5, 0xCAFE, 1);
  Store(2, 256, 9, 123);
  const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
  setrlimit(RLIMIT_AS, &limit);
  HashCapacity = UINT32_MAX;
  ResizeHash(uint32_t(1) << 31);
  const bool sized = HashEntries >= (1u << 20) && HashEntries <= (1u << 27);
  const bool kept = HashTable[5].Check == 0xCAFE && HashTable[5].Move == 9;
  const bool empty = HashTable[HashEntries - 1].Kind == HashEmpty;
  std::exit(sized && kept && empty ? 0 : 1);
}

// Short of memory, the table settles on the largest size it can get and keeps
// the entries it had.
TEST_F(HashTest, FailedAllocationHalvesAndKeepsTheOldTable) {
  EXPECT_EXIT(ResizeBeyondTheAddressSpace(), ::testing::ExitedWithCode(0), "");
}
#endif

// ---- The line walk ---------------------------------------------------------------

using TMoveText = std::pair<const char*, const char*>;

// The generator index of from-to in the list just generated at MoveTop.
uint16_t IndexOf(const TMoveText& move) {
  for (int32_t i = 0; i < NumMoves; ++i)
    if (MoveTop[i].FromSq == Sq(move.first) && MoveTop[i].ToSq == Sq(move.second))
      return uint16_t(i);
  ADD_FAILURE() << move.first << move.second << " is not generated";
  return 0;
}

void PutEntry(const TPosition& pos, uint16_t move) {
  HashTable[pos.HashLo & HashMask] = THashEntry{pos.HashHi, 0, move, 1, HashResult};
}

class HashLineTest : public HashTest {
 protected:
  void SetUp() override {
    HashTest::SetUp();
    StartChess();
    MoveTop = MoveStack;
    MoveEnd = MoveStack + MoveStackMoves;
    RootPos = StartPos;
  }

  // Plays the moves from RootPos, each later move stored under the key of the position
  // it is played in, side to move included. Returns their generator indices.
  std::vector<uint16_t> StoreLine(const std::vector<TMoveText>& moves) {
    CopyPosition(RootPos, CurPos);
    std::vector<uint16_t> indices;
    for (size_t k = 0; k < moves.size(); ++k) {
      const TPosition before = CurPos;
      GenerateMoves();
      indices.push_back(IndexOf(moves[k]));
      if (k > 0) PutEntry(before, indices.back());
      CurMove = MoveTop + indices.back();
      MakeMove();
      SwitchSide();
    }
    return indices;
  }

  // The position after the first moves of indices, from RootPos.
  void PlayFromRoot(const std::vector<uint16_t>& indices, size_t count) {
    CopyPosition(RootPos, CurPos);
    for (size_t k = 0; k < count; ++k) {
      GenerateMoves();
      CurMove = MoveTop + indices[k];
      MakeMove();
      SwitchSide();
    }
  }

  TSearchLine Walk(uint16_t rootMove) {
    TSearchLine line{};
    line.Moves[0] = rootMove;
    HashLineWalk(line);
    return line;
  }
};

TEST_F(HashLineTest, FollowsTheStoredMovesAndRestoresThePosition) {
  const std::vector<uint16_t> want =
      StoreLine({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}});
  // The walk must hand back CurPos, side table included, as the search left it.
  CopyPosition(StartPos, CurPos);
  SwitchSide();
  const TPosition before = CurPos;
  const TSearchLine line = Walk(want[0]);
  ASSERT_EQ(line.Length, 4);
  EXPECT_EQ(std::vector<uint16_t>(line.Moves, line.Moves + 4), want);
  EXPECT_EQ(std::memcmp(&CurPos, &before, sizeof(TPosition)), 0);
  EXPECT_EQ(std::memcmp(SideTable, SideTables[1], sizeof(TSideTable)), 0);
}

TEST_F(HashLineTest, StopsAtTheFirstUnusableEntry) {
  const std::vector<TMoveText> moves = {{"d2", "d4"}, {"d7", "d5"}, {"c2", "c4"}};
  const std::vector<uint16_t> indices = StoreLine(moves);
  // The entry for the third move sits under the position after 1.d4 d5.
  PlayFromRoot(indices, 2);
  THashEntry& third = HashTable[CurPos.HashLo & HashMask];
  ASSERT_EQ(Walk(indices[0]).Length, 3);

  struct {
    uint16_t move;
    uint8_t kind;
    uint32_t checkXor;
  } cases[] = {
      {HashNoMove, HashResult, 0},  // no best move
      {500, HashResult, 0},         // more than the position has
      {indices[2], HashEmpty, 0},
      {indices[2], HashResult, 1},  // another position at the same index
  };
  const THashEntry good = third;
  for (const auto& c : cases) {
    third = THashEntry{good.Check ^ c.checkXor, 0, c.move, 1, c.kind};
    const TSearchLine line = Walk(indices[0]);
    EXPECT_EQ(line.Length, 2) << c.move << " " << int(c.kind) << " " << c.checkXor;
    EXPECT_EQ(line.Moves[1], indices[1]);
  }
}

TEST_F(HashLineTest, EndsBeforeAMoveThePositionMayNotPlay) {
  // 1.e4 f5 2.Qh5+: Black must answer the check, so a7a6 is generated but illegal.
  const std::vector<uint16_t> indices =
      StoreLine({{"e2", "e4"}, {"f7", "f5"}, {"d1", "h5"}, {"g7", "g6"}});
  ASSERT_EQ(Walk(indices[0]).Length, 4);
  PlayFromRoot(indices, 3);
  const TPosition checked = CurPos;
  GenerateMoves();
  PutEntry(checked, IndexOf({"a7", "a6"}));
  EXPECT_EQ(Walk(indices[0]).Length, 3);
}

TEST_F(HashLineTest, ReadsNoEntryFiledUnderTheOtherSideToMove) {
  // An entry under the same board with the turn passed belongs to another position.
  const std::vector<uint16_t> indices = StoreLine({{"e2", "e4"}, {"e7", "e5"}});
  PlayFromRoot(indices, 1);
  TPosition passed = CurPos;
  HashTable[passed.HashLo & HashMask].Kind = HashEmpty;
  passed.HashLo ^= SideKey.Lo;
  passed.HashHi ^= SideKey.Hi;
  PutEntry(passed, indices[1]);
  EXPECT_EQ(Walk(indices[0]).Length, 1);
}

TEST_F(HashLineTest, ALineEndsWhereTheGameWouldEndInADraw) {
  // Knights out and back: the fifth move meets the first entry again, and the stored moves
  // run round the cycle. The line ends at the move that brings a position for the third
  // time, the game's occurrences counted, or that reaches the fifty-move draw.
  const struct {
    int32_t rootSeen, clock, length;
  } cases[] = {
      {1, 0, 8},   // the start position again after 4 and after 8 moves
      {2, 0, 4},   // the game stood there twice already
      {1, 97, 3},  // the third knight move makes the hundredth half-move
      {1, 96, 4},
  };
  const std::vector<uint16_t> cycle =
      StoreLine({{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}, {"g1", "f3"}});
  for (const auto& c : cases) {
    RootPos.HalfMoveClock = c.clock;
    ResetRepetitions(RootPos);
    for (int32_t k = 1; k < c.rootSeen; ++k) RecordPosition(RootPos);
    const TSearchLine line = Walk(cycle[0]);
    ASSERT_EQ(line.Length, c.length) << c.rootSeen << " " << c.clock;
    for (int32_t k = 0; k < line.Length; ++k) EXPECT_EQ(line.Moves[k], cycle[size_t(k % 4)]) << k;
  }
}

}  // namespace
