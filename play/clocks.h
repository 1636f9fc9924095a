// The level of play and both players' clocks.
#pragma once

#include <cstdint>
#include <string>

enum TLevelKind { lkClock, lkDepth, lkMoveTime };

struct TLevel {
  TLevelKind Kind = lkClock;
  int64_t BaseMs = 300000;     // lkClock: time for the game, or for each period of Moves
  int64_t IncrementMs = 3000;  // moves, and the increment per move
  int32_t Moves = 0;           // lkClock: moves of a period, 0 when one period is the game
  int32_t Depth = 0;           // lkDepth
  int64_t MoveTimeMs = 0;      // lkMoveTime
};

// "5+3" (minutes, and seconds added a move), "5" (no increment), "40/5" (40 moves in 5
// minutes, then the next 40 in 5 more), "0.5+1" (parts of minutes and seconds), blanks
// allowed around the signs; "depth 8" or "movetime 2000" (ms). False, with the reason,
// for anything else.
bool ReadLevel(const std::string& text, TLevel& level, std::string& error);
std::string LevelText(const TLevel& level);
// The level as a PGN TimeControl tag: seconds ("300+3", "40/300"), "-" without a clock.
std::string TimeControlTag(const TLevel& level);

struct TClocks {
  int64_t LeftMs[2] = {0, 0};  // on the clock level: time left; else time used, negated
  int32_t MovesDone[2] = {0, 0};
  int32_t Running = -1;  // the side whose clock runs, -1 none
  uint32_t RunningSince = 0;
  uint32_t SuspendedSince = 0;  // the time suspended so far when it started, not charged
};

void ResetClocks(TClocks& clocks, const TLevel& level);
void StartClock(TClocks& clocks, int32_t side);
// Stops the running clock after its side's move and, on the clock level, adds the
// increment, and the time of the next period when one is complete.
void StopClock(TClocks& clocks, const TLevel& level);
// Stops the running clock without a move (a fallen flag, a resignation, a step back
// through the game): the time it ran is charged, and nothing is added.
void PauseClock(TClocks& clocks);
int64_t TimeLeft(const TClocks& clocks, int32_t side);
// The time the running clock has run since it started; 0 when none runs.
int64_t RunningMs(const TClocks& clocks);
// Whether the side's flag has fallen (clock level only).
bool FlagFallen(const TClocks& clocks, const TLevel& level, int32_t side);
// "4:59", "1:02:03", and tenths under ten seconds: "0:09.5".
std::string ClockText(int64_t ms);
// The side's clock as the screen shows it: time left, or time used on other levels.
std::string ClockOf(const TClocks& clocks, const TLevel& level, int32_t side);
// The "go" command for a search of side at this level.
std::string GoCommand(const TLevel& level, const TClocks& clocks, int32_t side);
// What the level lets the engine spend on a move of side; -1 when only a depth bounds it.
int64_t ThinkingTimeMs(const TLevel& level, const TClocks& clocks, int32_t side);
