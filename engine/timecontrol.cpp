#include "engine/timecontrol.h"

// TODO(frontend): stubs until the time control lands.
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
uint8_t ClockRunning;
int32_t MovesToGoCap;
int32_t MaxGamePly;
void DefaultMovesToGo() {}
void ResetTimeControls() {}
void ReadGoParameters(const std::string&, int32_t&) {}
void ComputeLimits() {}
void StartClock() {}
void SampleClock() {}
void SetClockRunning(uint8_t) {}
void ClockPoll() {}
