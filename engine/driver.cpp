#include "engine/driver.h"

// TODO(search): stubs until the driver lands.
TMove RootList[MaxRootMoves];
int32_t RootMoveCount;
TMove MoveStack[MoveStackMoves];
int16_t RootScore[MaxRootMoves];
int32_t RootOrder[MaxRootMoves];
TRootInfo RootInfo[MaxRootMoves];
uint16_t RootGenIndex[MaxRootMoves];
TPosition RootPos;
TSearchStatus SearchStatus;
std::vector<TSearchLine> Lines;
int32_t LineCount;
int32_t SearchPly;
int32_t SearchStart;
uint8_t LimitCode;
uint8_t MateMode;
int32_t PlyLimit;
int32_t DefaultPlyLimit;
int32_t MultiPVCount;
int32_t LastIterTime, PrevIterTime;
int32_t PollCountdown = 1, PollInterval = 1;
int32_t LastPoll;
void RunSearch() { RootOrder[0] = 0; }
void IterationCheck(int32_t) {}
int64_t ForecastIteration() { return 0; }
bool LimitReached() { return false; }
void PollClock() {}
void AppendLine(uint8_t) {}
void ResetStatus() {}
void ResetLine(TSearchLine&) {}
void ReportAll() {}
void ReportWindow() {}
