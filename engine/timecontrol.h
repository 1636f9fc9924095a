// The "go" limits, the engine clock with its lag rule and the per-move clock.
#pragma once

#include <cstdint>
#include <string>

enum TTimeKind : uint8_t {
  tkInfinite = 1, tkDepth = 2, tkMate = 4, tkFixed = 7, tkDefault = 8, tkClock = 10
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

extern TTimeControl TimeControl[2];   // per side
extern int32_t TCSide;
extern int32_t MovesToGo;
extern int32_t ClockTime[2];
extern int64_t TargetTime;
extern int64_t HardLimit;
extern uint32_t ClockBase, ClockLast, ClockNow, MoveStart;
extern uint32_t MoveElapsed[2];
extern uint32_t LastShown[2];
extern uint8_t ClockRunning;
extern int32_t MovesToGoCap;
extern int32_t MaxGamePly;

void DefaultMovesToGo();
void ResetTimeControls();
// Reads the "go" parameters word by word from line[pos] to the end.
void ReadGoParameters(const std::string& line, int32_t& pos);
void ComputeLimits();
void StartClock();
void SampleClock();
void SetClockRunning(uint8_t state);
void ClockPoll();
