#include "engine/timecontrol.h"

#include "engine/flags.h"
#include "engine/position.h"
#include "engine/report.h"
#include "platform/platform.h"
#include "support/format.h"
#include "support/mathutil.h"
#include "support/strings.h"

const TTimeControl DefaultTimeControl = {tkDefault, false, 4, 5, 5000, 10000, 0};
TTimeControl TimeControl[2];
int32_t TCSide;
int32_t MovesToGo;
int32_t ClockTime[2];
int64_t TargetTime;
int64_t HardLimit;
uint32_t ClockBase, ClockLast, ClockNow, MoveStart;
uint32_t MoveElapsed[2];
uint32_t LastShown[2];
TClockState ClockRunning;
int32_t MovesToGoCap;
int32_t MaxGamePly;

namespace {

// The clock share of one move: three times the time per move left (clock plus the
// increments still to come, spread over the moves to go), rounded half away from zero.
// 64-bit, so that clocks of many days do not wrap into a negative limit.
int64_t ClockShare(int64_t clock, int64_t increment, int64_t moves) {
  int64_t total = clock + (moves - 1) * increment;
  if (total > Unlimited / 4) total = Unlimited / 4;
  int64_t a = 3 * total;
  return a >= 0 ? (a + moves / 2) / moves : (a - moves / 2) / moves;
}

void ReadGoWord(const std::string& word, const std::string& line, int32_t& pos) {
  TTimeControl& own = TimeControl[TCSide];
  if (word == "depth") {
    own.Kind = tkDepth;
    own.Depth = uint8_t(ReadNumber(line, pos));
  } else if (word == "mate") {
    own.Kind = tkMate;
    own.MatePlies = uint8_t(2u * uint32_t(ReadNumber(line, pos)));  // wraps, as the number does
  } else if (word == "movetime") {
    own.Kind = tkFixed;
    own.ByNodes = false;
    own.MoveTime = ReadNumber(line, pos);
  } else if (word == "nodes") {
    own.Kind = tkFixed;
    own.ByNodes = true;
    own.Nodes = ReadNumber(line, pos);
  } else if (word == "infinite") {
    own.Kind = tkInfinite;
  } else if (word == "movestogo") {
    MovesToGo = ReadNumber(line, pos);
  } else if (word == "wtime" || word == "btime") {
    int32_t side = word[0] == 'w' ? 0 : 1;
    TimeControl[side].Kind = tkClock;
    ClockTime[side] = ReadNumber(line, pos);
  } else if (word == "winc" || word == "binc") {
    TimeControl[word[0] == 'w' ? 0 : 1].Increment = ReadNumber(line, pos);
  } else if (word != "searchmoves") {
    ReportUnknown(word);
  }
}

}  // namespace

void DefaultMovesToGo() {
  // 64-bit: a position text can give any ply number, down to the most negative.
  int64_t left = int64_t(MaxGamePly) - GamePos.PlyNumber;
  if (left > MovesToGoCap) left = MovesToGoCap;
  MovesToGo = left / 2 > 2 ? int32_t(left / 2) : 2;
}

void ResetTimeControls() {
  TimeControl[0] = DefaultTimeControl;
  TimeControl[1] = DefaultTimeControl;
}

void ReadGoParameters(const std::string& line, int32_t& pos) {
  while (pos <= int32_t(line.size())) {
    std::string word = ReadToChar(line, pos, ' ');
    if (!word.empty()) ReadGoWord(word, line, pos);
  }
}

void ComputeLimits() {
  const TTimeControl& r = TimeControl[TCSide];
  switch (r.Kind) {
    case tkFixed:
      HardLimit = r.ByNodes ? r.Nodes : r.MoveTime;
      TargetTime = Unlimited;
      break;
    case tkDefault:
      TargetTime = r.MoveTime;
      HardLimit = 3 * TargetTime;
      break;
    case tkClock: {
      int64_t clock = ClockTime[TCSide];
      int64_t moves = MovesToGo > 1 ? MovesToGo : 1;
      HardLimit = ClockShare(clock, r.Increment, moves);
      TargetTime = HardLimit / 3 - 100 > 0 ? HardLimit / 3 - 100 : 0;
      // Keep a second of the clock in reserve.
      int64_t reserve = clock - 1000 > 0 ? clock - 1000 : 0;
      if (reserve < HardLimit) HardLimit = reserve;
      break;
    }
    default:
      TargetTime = Unlimited;
      HardLimit = Unlimited;
      break;
  }
  InfoString("Remain " + std::to_string(MovesToGo) + " moves");
  if (TargetTime != Unlimited) InfoString("Avg TL: " + MsToStr(TargetTime, tdSeconds));
  if (HardLimit != Unlimited) InfoString("Max TL: " + MsToStr(HardLimit, tdSeconds));
}

void StartClock() {
  ClockBase = platform::TickCount();
  ClockLast = 0;
}

void SampleClock() { SampleClockAt(platform::TickCount()); }

void SampleClockAt(uint32_t tick) {
  uint32_t t = tick - ClockBase;
  uint32_t d = t - ClockLast;
  // A gap of more than two seconds between readings is a pause of the process, not
  // thinking time: it is cut out of the engine clock (a reading that went backwards too).
  if (d > 2000) {
    ClockBase += d;
    t = ClockLast;
    InfoString("Lag " + MsToStr(d, tdDays));
  }
  ClockLast = t;
  ClockNow = t;
}

void SetClockRunning(TClockState state) {
  int32_t s = GamePos.SideToMove;
  if (ClockRunning == ckStopped && state != ckStopped) {
    SampleClock();
    MoveStart = ClockNow;
    MoveElapsed[s] = 0;
    LastShown[s] = 0;
  }
  ClockRunning = state;
}

void ClockPoll() {
  SampleClock();
  if (ClockRunning == ckStopped) return;
  int32_t s = GamePos.SideToMove;
  MoveElapsed[s] = ClockNow - MoveStart;
  if (MoveElapsed[s] / 1000 != LastShown[s] / 1000) {
    if (GoMode != gmIdle) PeriodicStats();
    LastShown[s] = MoveElapsed[s];
  }
}
