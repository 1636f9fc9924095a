// The "go" parameters, the limits computed from them, and the engine clock's lag rule.
#include "engine/timecontrol.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/flags.h"
#include "engine/position.h"
#include "engine/report.h"
#include "support/format.h"

namespace {

// Runs the "go" steps without a search. The globals are set as for a new 8 x 8 game, and debug
// mode is on so that the reports land in output.
class GoLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    MovesToGoCap = 75;
    MaxGamePly = 511;
    GamePos.PlyNumber = 0;
    GamePos.SideToMove = 0;
    DebugMode = true;
    CapturedOutput = &output;
  }
  void TearDown() override {
    // The output string dies with the fixture, so the global pointer to it must not outlive the
    // test.
    CapturedOutput = nullptr;
    DebugMode = false;
  }
  // The "go" steps of the time control for the parameters given.
  void Go(const std::string& parameters) {
    output.clear();
    TCSide = GamePos.SideToMove;
    // The order matters: the default number of moves and the cleared records come first, so that
    // the parameters can overwrite them, and the limits are computed last from the result.
    DefaultMovesToGo();
    ResetTimeControls();
    std::string line = "go " + parameters;
    // Counted from 1, this is the first character after "go ".
    int32_t pos = 4;
    ReadGoParameters(line, pos);
    ComputeLimits();
  }
  std::string output;
};

struct TLimitCase {
  const char* parameters;
  int32_t side;
  TTimeKind kind;
  int64_t target;
  // Milliseconds, except for "nodes", where it holds the node count.
  int64_t hard;
};

// Builds the expected debug lines; a limit that is Unlimited gets no line.
std::string Reports(int32_t movesToGo, int64_t target, int64_t hard) {
  std::string text = "info string Remain " + std::to_string(movesToGo) + " moves\n";
  if (target != Unlimited) text += "info string Avg TL: " + MsToStr(target, tdSeconds) + "\n";
  if (hard != Unlimited) text += "info string Max TL: " + MsToStr(hard, tdSeconds) + "\n";
  return text;
}

}  // namespace

TEST_F(GoLimits, LimitsFromTheParameters) {
  // The clock rows fit this rule: the target is the time per move less 100 ms, the hard limit
  // three times the time per move but at most the clock less 1000 ms, and neither goes below 0.
  // For 60000 ms and 37 moves that gives 1621 - 100 = 1521 and 180000 / 37 = 4865; with one move
  // left the cap gives 59000.
  const TLimitCase cases[] = {
      {"", 0, tkDefault, 5000, 15000},
      {"wtime 60000 btime 60000", 0, tkClock, 1521, 4865},
      {"wtime 60000 btime 60000 movestogo 1", 0, tkClock, 59900, 59000},
      {"wtime 500", 0, tkClock, 0, 0},
      {"wtime", 0, tkClock, 0, 0},
      {"wtime 30000 winc 1000", 0, tkClock, 1683, 5351},  // 3 x (30000 + 36 x 1000) / 37
      {"btime 60000 wtime 1000 movestogo 1", 1, tkClock, 59900, 59000},
      {"movetime 2000", 0, tkFixed, Unlimited, 2000},
      {"nodes 50000", 0, tkFixed, Unlimited, 50000},
      {"movetime 1000 wtime 5000", 0, tkClock, 35, 405},  // later words overwrite
      {"depth 6", 0, tkDepth, Unlimited, Unlimited},
      {"mate 3", 0, tkMate, Unlimited, Unlimited},
      {"infinite", 0, tkInfinite, Unlimited, Unlimited},
      {"wtime 60000", 1, tkDefault, 5000, 15000},  // Black to move: White's clock governs nothing
  };
  for (const TLimitCase& c : cases) {
    GamePos.SideToMove = c.side;
    Go(c.parameters);
    EXPECT_EQ(TimeControl[c.side].Kind, c.kind) << c.parameters;
    EXPECT_EQ(TargetTime, c.target) << c.parameters;
    EXPECT_EQ(HardLimit, c.hard) << c.parameters;
    if (c.parameters == std::string("")) {
      EXPECT_EQ(output, Reports(37, c.target, c.hard));
    }
  }
}

TEST_F(GoLimits, RecordFieldsOfTheParameters) {
  Go("  depth 300   searchmoves e2e4");
  EXPECT_EQ(TimeControl[0].Depth, 300 % 256);  // a byte
  // "searchmoves" itself passes without a report, but the move after it is taken for an unknown
  // word.
  EXPECT_EQ(output, "info string Unknown string \"e2e4\"\n" + Reports(37, Unlimited, Unlimited));
  Go("mate 3");
  // Three moves are counted as six plies, two for each move.
  EXPECT_EQ(TimeControl[0].MatePlies, 6);
  Go("nodes 50000");
  EXPECT_TRUE(TimeControl[0].ByNodes);
  EXPECT_EQ(TimeControl[0].Nodes, 50000);
  EXPECT_EQ(TimeControl[1].Kind, tkDefault);
  Go("wtime -100");
  // A negative number is not accepted as a value: the clock stays at 0 and the word is reported.
  EXPECT_EQ(ClockTime[0], 0);
  EXPECT_NE(output.find("Unknown string \"-100\""), std::string::npos);
  Go("winc 700 binc 900 movestogo 12");
  EXPECT_EQ(TimeControl[0].Increment, 700);
  EXPECT_EQ(TimeControl[1].Increment, 900);
  EXPECT_EQ(MovesToGo, 12);
}

TEST_F(GoLimits, ClocksOfManyDaysKeepAPositiveLimit) {
  Go("wtime 2000000000 btime 2000000000");
  EXPECT_EQ(HardLimit, 162162162);  // 6,000,000,000 / 37 does not fit 32 bits before dividing
  // 2,000,000,000 / 37 = 54,054,054, less the 100 ms.
  EXPECT_EQ(TargetTime, 54053954);
}

TEST_F(GoLimits, MovesToGoFollowsThePlyNumber) {
  // The results fit half of the smaller of 75 and 511 - ply, rounded down and never below 2: 75 /
  // 2 = 37, 11 / 2 = 5, and 3 / 2 = 1 is raised to 2.
  const int32_t cases[][2] = {{0, 37}, {500, 5}, {508, 2}, {600, 2}};
  for (const auto& c : cases) {
    GamePos.PlyNumber = c[0];
    DefaultMovesToGo();
    EXPECT_EQ(MovesToGo, c[1]) << "ply " << c[0];
  }
}

TEST_F(GoLimits, ClockDropsGapsLongerThanTwoSeconds) {
  ClockBase = 100000;
  ClockLast = 0;
  // A gap of exactly 2000 ms still counts; only a longer one is dropped.
  SampleClockAt(102000);
  EXPECT_EQ(ClockNow, 2000u);
  EXPECT_EQ(output, "");
  SampleClockAt(104500);
  EXPECT_EQ(ClockNow, 2000u);  // the 2.5 s are not counted
  EXPECT_EQ(output, "info string Lag " + MsToStr(2500, tdDays) + "\n");
  // The gap is measured from the latest reading, including one that was dropped, so only 100 ms
  // are added.
  SampleClockAt(104600);
  EXPECT_EQ(ClockNow, 2100u);
  // A reading that goes backwards is a lag too: the clock never runs back.
  output.clear();
  SampleClockAt(104000);
  EXPECT_EQ(ClockNow, 2100u);
  EXPECT_EQ(output.rfind("info string Lag ", 0), 0u);
}

TEST_F(GoLimits, PerMoveClockStartsOnlyFromStopped) {
  // Stopped explicitly, because the state is global and a start has an effect only from there.
  ClockRunning = ckStopped;
  SetClockRunning(ckRunning);
  uint32_t start = MoveStart;
  EXPECT_EQ(MoveElapsed[0], 0u);
  SetClockRunning(ckRunning);  // already running: the start stays
  EXPECT_EQ(MoveStart, start);
  SetClockRunning(ckStopped);
  EXPECT_EQ(ClockRunning, ckStopped);
}
