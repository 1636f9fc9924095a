// The driver's iteration and time decisions, on hand-set search state.
#include "engine/driver.h"

#include <gtest/gtest.h>

#include "engine/hash.h"
#include "engine/search.h"
#include "engine/timecontrol.h"

namespace {

// A search state after `done` finished iterations under the given control.
class DriverState : public ::testing::Test {
 protected:
  // Runs before each test, so a test may alter these globals without restoring them. The values
  // keep clear of the limits: 100 spent against a HardLimit of 15000, depth 3 under a ply limit of
  // 65, and 20 root moves. A test can then move one value to its limit and know what caused the
  // stop.
  void SetUp() override {
    TCSide = 0;
    TimeControl[0] = DefaultTimeControl;
    TargetTime = 5000;
    HardLimit = 15000;
    // Without a table, a SelDepth below IterDepth counts as an exhausted tree. The 9 against 3 set
    // below keeps that stop out of the way.
    HashEntries = 0;
    RootMoveCount = 20;
    // Root move 0 stands first in the order, so a test changes the score the mate check sees
    // through RootScore[0] alone.
    RootOrder[0] = 0;
    RootScore[0] = 15;
    MateMode = mmNone;
    PlyLimit = DefaultPlyLimit = 65;
    IterDepth = 3;
    SelDepth = 9;
    SearchTime = 100;
    LastIterTime = 40;
    PrevIterTime = 10;
    Nodes = 1;
  }
  // Replaces only the kind; the other fields of the control stay as SetUp copied them from the
  // default.
  void Kind(TTimeKind kind) { TimeControl[0].Kind = kind; }
};

// The answer includes the SearchTime already spent: 300² / 150 = 600 exceeds the last iteration's
// 200, so it is 400 + 600 = 1000.
TEST_F(DriverState, ForecastFollowsTheRatioOfTheLastTwoIterations) {
  SearchTime = 400;
  LastIterTime = 200;
  PrevIterTime = 50;
  EXPECT_EQ(ForecastIteration(), 1000);  // 400 + max(300² / 150, 200)
  PrevIterTime = 0;
  EXPECT_EQ(ForecastIteration(), 600);  // only one iteration known: three times it
  // A short iteration after a very long one gives a ratio near zero, so the floor of LastIterTime
  // applies: 400 + 10 = 410.
  PrevIterTime = 5000;
  LastIterTime = 10;
  EXPECT_EQ(ForecastIteration(), 410);  // never shorter than the last iteration
}

TEST_F(DriverState, ClockControlStartsAnIterationOnlyWithinTwiceTheTarget) {
  Kind(tkClock);
  SearchTime = 400;
  LastIterTime = 200;
  PrevIterTime = 50;
  TargetTime = 700;  // 400 + 1000 = 1400 = 2 x 700
  IterationCheck(icBeforeIteration);
  EXPECT_EQ(LimitCode, lcGoOn);
  // Equality above still starts the iteration; here twice the target is 1398, less than 1400, and
  // the check stops.
  TargetTime = 699;
  IterationCheck(icBeforeIteration);
  EXPECT_EQ(LimitCode, lcLimit);
}

// Before an iteration the ply limit is compared with the depth about to be searched: at a limit of
// 4, IterDepth 2 may go on to 3, but IterDepth 3 may not go on to 4. Mate scores of either sign
// and a single root move end the search under some kinds of control only, hence the pairs of rows
// that differ in kind.
TEST_F(DriverState, IterationCheckBeforeAnIteration) {
  struct Case {
    const char* what;
    TTimeKind kind;
    int iterDepth, selDepth, plyLimit, rootMoves, rootScore;
    TMateMode mateMode;
    int depth;
    uint32_t hashEntries;
    TLimitCode expected;
  };
  const Case cases[] = {
      {"plain default control goes on", tkDefault, 3, 9, 65, 20, 15, mmNone, 0, 0, lcGoOn},
      {"ply cap of 65 iterations", tkInfinite, 65, 70, 65, 20, 15, mmNone, 0, 0, lcPlyCap},
      {"next iteration would meet the ply limit", tkInfinite, 64, 70, 65, 20, 15, mmNone, 0, 0,
       lcPlyCap},
      {"mate 2: no fourth iteration", tkMate, 3, 9, 4, 20, 15, mmNone, 0, 0, lcPlyCap},
      {"mate 2: third iteration runs", tkMate, 2, 9, 4, 20, 15, mmNone, 0, 0, lcGoOn},
      {"tree exhausted without table", tkInfinite, 5, 4, 65, 20, 15, mmNone, 0, 0, lcTreeExhausted},
      {"a table keeps the search going", tkInfinite, 5, 4, 65, 20, 15, mmNone, 0, 1024, lcGoOn},
      {"only one root move under the default control", tkDefault, 0, 0, 65, 1, 15, mmNone, 0, 1024,
       lcOnlyMove},
      {"only one root move under a depth control", tkDepth, 0, 0, 65, 1, 15, mmNone, 6, 1024,
       lcGoOn},
      {"mate found under the clock", tkClock, 3, 9, 65, 20, 32765, mmNone, 0, 0, lcMateFound},
      {"mated under the default control", tkDefault, 3, 9, 65, 20, -32760, mmNone, 0, 0,
       lcMateFound},
      {"mate mode under the default control", tkDefault, 3, 9, 65, 20, 15, mmShorterMate, 0, 0,
       lcMateFound},
      {"mate found under infinite goes on", tkInfinite, 3, 9, 65, 20, 32765, mmNone, 0, 0, lcGoOn},
      {"depth 3 reached", tkDepth, 3, 9, 65, 20, 15, mmNone, 3, 0, lcLimit},
      {"depth 3: third iteration runs", tkDepth, 2, 9, 65, 20, 15, mmNone, 3, 0, lcGoOn},
      {"depth 0 stops at once", tkDepth, 0, 0, 65, 20, 15, mmNone, 0, 0, lcLimit},
  };
  // State carries over from row to row, so every field of the case is written each time. The times
  // keep their SetUp values, far too small to stop the clock rows. A lcGoOn row after a stopping
  // one also shows that the check resets LimitCode.
  for (const Case& c : cases) {
    Kind(c.kind);
    IterDepth = static_cast<uint8_t>(c.iterDepth);
    SelDepth = static_cast<uint8_t>(c.selDepth);
    PlyLimit = c.plyLimit;
    RootMoveCount = c.rootMoves;
    RootScore[0] = static_cast<int16_t>(c.rootScore);
    MateMode = c.mateMode;
    TimeControl[0].Depth = static_cast<uint8_t>(c.depth);
    HashEntries = c.hashEntries;
    IterationCheck(icBeforeIteration);
    EXPECT_EQ(LimitCode, c.expected) << c.what;
  }
}

// Here the current depth itself is compared, since its iteration is already running: depth 3 at
// limit 3 goes on, though the check before an iteration would refuse to start depth 4.
TEST_F(DriverState, IterationCheckAfterARootMoveWatchesThePlyLimit) {
  IterDepth = 3;
  PlyLimit = 3;
  IterationCheck(icAfterRootMove);
  EXPECT_EQ(LimitCode, lcGoOn);
  PlyLimit = 2;  // a mate in two was found: no iteration beyond ply 2
  IterationCheck(icAfterRootMove);
  EXPECT_EQ(LimitCode, lcLimit);
  // The limit can be negative, so the comparison has to be signed; read as unsigned, -1 would be a
  // huge limit and the search would go on.
  PlyLimit = -1;  // a mate in one
  IterDepth = 1;
  IterationCheck(icAfterRootMove);
  EXPECT_EQ(LimitCode, lcLimit);
}

// The limit is inclusive: 999 of 1000 goes on and 1000 stops. Depth 1 is exempt even at five times
// the limit, so there is a finished iteration to take a move from.
TEST_F(DriverState, HardLimitCountsFromTheSecondIteration) {
  Kind(tkFixed);
  HardLimit = 1000;
  SearchTime = 5000;
  IterDepth = 1;
  EXPECT_FALSE(LimitReached());  // the first iteration always ends
  IterDepth = 2;
  EXPECT_TRUE(LimitReached());
  SearchTime = 999;
  EXPECT_FALSE(LimitReached());
  SearchTime = 1000;
  EXPECT_TRUE(LimitReached());

  // SearchTime is still 1000 and would stop a timed search, so the false answer at 999 nodes shows
  // that time is ignored here.
  TimeControl[0].ByNodes = true;  // "go nodes": the same limit counts nodes
  Nodes = 999;
  EXPECT_FALSE(LimitReached());
  Nodes = 1000;
  EXPECT_TRUE(LimitReached());

  // IterDepth is still 2 and nodes still count, so only the Unlimited value itself can hold back
  // the stop.
  HardLimit = Unlimited;
  Nodes = INT64_MAX;
  EXPECT_FALSE(LimitReached());
}

}  // namespace
