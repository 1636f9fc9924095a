/*
 * Drives ChooseBookMove through the engine's globals: the fixture sets up a running clock search,
 * a test fills the book weights of the root moves, and the outcome is read from RootOrder, Nodes
 * and StopCode. Those globals outlive each test, so whatever a choice depends on must be set again
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "book/book.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/options.h"
#include "engine/timecontrol.h"
#include "support/mathutil.h"

namespace {

class BookChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    GoMode = gmSearching;
    StopCode = scRunning;
    TCSide = 0;
    TimeControl[0].Kind = tkClock;
    TimeControl[1].Kind = tkClock;
    RandSeed = 12345;
  }
  void TearDown() override {
    GoMode = gmIdle;
    StopCode = scRunning;
  }

  static void SetWeights(const std::vector<uint16_t>& weights) {
    // Entries past the new count keep their old weights.
    RootMoveCount = static_cast<int32_t>(weights.size());
    for (size_t i = 0; i < weights.size(); ++i) RootInfo[i].BookWeight = weights[i];
  }

  // How often each root move is chosen in the given number of choices.
  static std::vector<int> Tally(int choices) {
    std::vector<int> seen(RootMoveCount, 0);
    for (int i = 0; i < choices; ++i) {
      EXPECT_TRUE(ChooseBookMove());
      // RootOrder[0] holds the chosen move's index into RootInfo, not its rank.
      ++seen[RootOrder[0]];
    }
    return seen;
  }
};

TEST_F(BookChoice, DefaultAcceptChoosesUniformlyAmongMovesAboveAQuarterOfTheBest) {
  SetWeights({10, 3, 2, 0});
  ASSERT_TRUE(ChooseBookMove());
  // The sum of all weights, 10 + 3 + 2 + 0, including the move below the bar.
  EXPECT_EQ(Nodes, 15);
  EXPECT_EQ(StopCode, scBookMove);

  const std::vector<int> seen = Tally(1000);
  EXPECT_GT(seen[0], 400);  // each of the two candidates about half the time
  // Choosing in proportion to weight would give this move only about 3/13 of 1000, or 230.
  EXPECT_GT(seen[1], 400);
  EXPECT_EQ(seen[2], 0);  // 2 is below the bar RoundDiv(10, 4) = 3
  EXPECT_EQ(seen[3], 0);
}

TEST_F(BookChoice, AcceptOneAdmitsOnlyTheBestWeight) {
  Options[opBookAccept].Value = 1;
  SetWeights({3, 10, 2, 10, 0});
  const std::vector<int> seen = Tally(200);
  EXPECT_EQ(seen[0] + seen[2] + seen[4], 0);
  EXPECT_GT(seen[1], 0);
  // Both moves of weight 10 must turn up: a tie does not always go to the first.
  EXPECT_GT(seen[3], 0);
}

TEST_F(BookChoice, TheBarIsTheRoundedShareOfTheBestWeight) {
  Options[opBookAccept].Value = 256;
  // 1000 / 256 is about 3.9; cutting it to 3 would let the third move in.
  SetWeights({1000, 4, 3, 0});  // RoundDiv(1000, 256) = 4
  const std::vector<int> seen = Tally(400);
  EXPECT_GT(seen[1], 0);
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[3], 0);
}

TEST_F(BookChoice, DeclinesWhenNoRootMoveIsInTheBook) {
  SetWeights({0, 0, 0});
  Nodes = 77;
  EXPECT_FALSE(ChooseBookMove());
  // 77 is a marker: declining must leave the node count alone.
  EXPECT_EQ(Nodes, 77);
  EXPECT_EQ(StopCode, scRunning);
}

TEST_F(BookChoice, DeclinesWithoutOwnBookOrWithoutALimitOrOutsideAGo) {
  SetWeights({10, 3});
  Options[opOwnBook].Value = 0;
  EXPECT_FALSE(ChooseBookMove());
  Options[opOwnBook].Value = 1;

  // Side 0 still has a clock, so the refusal must come from side 1's own control.
  TCSide = 1;
  TimeControl[1].Kind = tkInfinite;
  EXPECT_FALSE(ChooseBookMove());
  TimeControl[1].Kind = tkDepth;

  GoMode = gmIdle;
  EXPECT_FALSE(ChooseBookMove());
  GoMode = gmSearching;
  EXPECT_TRUE(ChooseBookMove());
  EXPECT_EQ(StopCode, scBookMove);
}

}  // namespace
