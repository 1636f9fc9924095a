// The search driver: iterative deepening, the root tables, principal lines, the
// progress record and the clock poll.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/position.h"
#include "engine/search.h"
#include "engine/timecontrol.h"

constexpr int32_t MaxRootMoves = 512;
constexpr int32_t MoveStackBytes = 49152;
constexpr int32_t MoveStackMoves = MoveStackBytes / sizeof(TMove);
constexpr int32_t MaxLineMoves = 56;

struct TRootInfo {
  uint16_t BookWeight;
  uint8_t ScoreDepth;
  uint8_t ScoreBound;
  uint8_t ScoreKind;
};

// The search's progress record, which the reports read. The fields marked "silent" are
// written for the report kinds that print nothing (rkMoveScore, rkReply, rkReplyCount,
// rkWindow, ...) and read by no report today: they are the progress a front end with
// more to show would take, and nothing of the search depends on them.
struct TSearchStatus {
  uint8_t Depth;
  uint8_t SelDepth;
  int16_t MoveScore;              // silent
  uint8_t MoveBound;              // silent
  int16_t WindowLow, WindowHigh;  // silent
  uint16_t RootMoveNo;            // silent
  uint16_t ReplyNo;               // silent
  uint16_t RootMoveCount;         // silent
  uint16_t ReplyCount;            // silent
  uint8_t RootMove[32];
  uint8_t ReplyMove[32];       // silent
  int32_t HashUsed, HashSize;  // silent: the statistics read the table itself
  int32_t SearchTime;
  int64_t Nodes;
  int64_t NodesSinceStats;  // silent
  int64_t NodesPerSecond;
};

struct TSearchLine {
  int32_t Time;
  uint32_t Nodes;
  int16_t Score;
  uint8_t Bound;
  uint8_t Length;
  uint8_t EndKind;
  uint8_t Depth;
  uint8_t SelDepth;
  uint16_t Moves[MaxLineMoves];
};

extern TMove RootList[MaxRootMoves];
extern int32_t RootMoveCount;
extern TMove MoveStack[MoveStackMoves];
extern int16_t RootScore[MaxRootMoves];
extern int32_t RootOrder[MaxRootMoves];
extern TRootInfo RootInfo[MaxRootMoves];
extern uint16_t RootGenIndex[MaxRootMoves];
// The newest line of each root move in Lines (0: none yet in this search).
extern int32_t RootLine[MaxRootMoves];
extern TPosition RootPos;

extern TSearchStatus SearchStatus;
// The iteration depth, selective depth, node count and search time live in SearchStatus.
inline uint8_t& IterDepth = SearchStatus.Depth;
inline uint8_t& SelDepth = SearchStatus.SelDepth;
inline int64_t& Nodes = SearchStatus.Nodes;
inline int32_t& SearchTime = SearchStatus.SearchTime;

extern std::vector<TSearchLine> Lines;
extern int32_t LineCount;

extern int32_t SearchPly;
extern int32_t SearchStart;
// The verdict of the limit tests: go on, the depth or ply cap, the tree exhausted (the last
// iteration went no deeper than its depth), only one root move, a time, node or depth
// limit, a mate found.
enum TLimitCode : uint8_t {
  lcGoOn = 0,
  lcPlyCap = 1,
  lcTreeExhausted = 2,
  lcOnlyMove = 3,
  lcLimit = 4,
  lcMateFound = 5
};
// What the root looks for once a root move's score is a mate: nothing more, a shorter
// mate for the engine, or a longer defence against one.
enum TMateMode : uint8_t { mmNone = 0, mmShorterMate = 1, mmLongerDefence = 2 };
// When IterationCheck runs: before an iteration, or after a root move's search.
enum TIterationCheck : uint8_t { icBeforeIteration = 0, icAfterRootMove = 1 };

extern TLimitCode LimitCode;
extern TMateMode MateMode;
extern int32_t PlyLimit;
extern int32_t DefaultPlyLimit;
extern int32_t MultiPVCount;
extern int32_t LastIterTime, PrevIterTime;
extern int32_t PollCountdown, PollInterval;
extern int32_t LastPoll;

// The legal moves of GamePos in RootList, as every search starts from them: CurPos :=
// GamePos, generation into the root list, the legality filter (with the book weights when
// extras is set). Sets RootMoveCount.
void PrepareRootMoves(bool extras);
void RunSearch();
// Sets LimitCode.
void IterationCheck(TIterationCheck when);
int64_t ForecastIteration();
// Whether the hard limit of nodes or time has passed.
bool HardLimitPassed();
// Whether the search must stop for its hard limit; the first iteration always ends. The
// search asks at every move, and mostly there is no such limit.
inline bool LimitReached() { return IterDepth > 1 && HardLimit != Unlimited && HardLimitPassed(); }
// Reads the clock, adapts the poll interval and lets the reports and limits see the time.
void PollClockNow();
// Counts a node towards the next clock poll, which comes every PollInterval nodes.
inline void PollClock() {
  if (PollCountdown > 0) {
    --PollCountdown;
    return;
  }
  PollClockNow();
}
void AppendLine(TScoreBound bound);
void ResetStatus();
void ResetLine(TSearchLine& line);
void ReportAll();
void ReportWindow();
