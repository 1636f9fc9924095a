// The "go" limits, the engine clock with its lag rule and the per-move clock.
#pragma once

#include <cstdint>
#include <string>

enum TTimeKind : uint8_t {
  tkInfinite = 1,
  tkDepth = 2,
  tkMate = 4,
  tkFixed = 7,
  tkDefault = 8,
  tkClock = 10
};

struct TTimeControl {
  TTimeKind Kind;
  bool ByNodes;
  uint8_t Depth;
  uint8_t MatePlies;
  int32_t MoveTime;
  int64_t Nodes;
  int32_t Increment;
};

constexpr int64_t Unlimited = INT64_MAX;
extern const TTimeControl DefaultTimeControl;

extern TTimeControl TimeControl[2];  // per side
extern int32_t TCSide;
extern int32_t MovesToGo;
extern int32_t ClockTime[2];
extern int64_t TargetTime;
extern int64_t HardLimit;
extern uint32_t ClockBase, ClockLast, ClockNow, MoveStart;
extern uint32_t MoveElapsed[2];
extern uint32_t LastShown[2];
// Whether the per-move clock runs.
enum TClockState : uint8_t { ckStopped = 0, ckRunning = 3 };
extern TClockState ClockRunning;
extern int32_t MovesToGoCap;
extern int32_t MaxGamePly;

// MovesToGo before the "go" parameters: half the plies left to the move-count bounds, at least 2.
void DefaultMovesToGo();
// Both sides' records := the default record.
void ResetTimeControls();
// Reads the "go" parameters word by word from line[pos] to the end.
void ReadGoParameters(const std::string& line, int32_t& pos);
// TargetTime and HardLimit from the record of TCSide, with their debug reports.
void ComputeLimits();
// The engine clock starts at 0 (once, at start-up).
void StartClock();
// ClockNow := the engine clock; a gap of more than 2 s since the last reading is dropped.
void SampleClock();
// SampleClock with the tick count given (tests drive the clock with it).
void SampleClockAt(uint32_t tick);
// Starts or stops the per-move clock.
void SetClockRunning(TClockState state);
// The search's periodic poll: keeps the per-move clock, statistics each whole second.
void ClockPoll();
