// The level of play and both players' clocks.
#pragma once

#include <cstdint>
#include <string>

enum TLevelKind { lkClock, lkDepth, lkMoveTime };

struct TLevel {
  TLevelKind Kind = lkClock;
  int64_t BaseMs = 300000;     // lkClock: time for the game, and the increment per move
  int64_t IncrementMs = 3000;
  int32_t Depth = 0;           // lkDepth
  int64_t MoveTimeMs = 0;      // lkMoveTime
};

// "5+3" (minutes and seconds per move), "depth 8" or "movetime 2000" (ms); false, with
// the reason, for anything else.
bool ReadLevel(const std::string& text, TLevel& level, std::string& error);
std::string LevelText(const TLevel& level);

struct TClocks {
  int64_t LeftMs[2] = {0, 0};   // on the clock level: time left; else time used, negated
  int32_t Running = -1;         // the side whose clock runs, -1 none
  uint32_t RunningSince = 0;
};

void ResetClocks(TClocks& clocks, const TLevel& level);
void StartClock(TClocks& clocks, int32_t side);
// Stops the running clock and, on the clock level, adds the increment.
void StopClock(TClocks& clocks, const TLevel& level);
int64_t TimeLeft(const TClocks& clocks, int32_t side);
// Whether the side's flag has fallen (clock level only).
bool FlagFallen(const TClocks& clocks, const TLevel& level, int32_t side);
// "4:59", "1:02:03", and tenths under ten seconds: "0:09.5".
std::string ClockText(int64_t ms);
// The side's clock as the screen shows it: time left, or time used on other levels.
std::string ClockOf(const TClocks& clocks, const TLevel& level, int32_t side);
// The "go" command for a search at this level.
std::string GoCommand(const TLevel& level, const TClocks& clocks);
// What the level lets the engine spend on a move of side; -1 when only a depth bounds it.
int64_t ThinkingTimeMs(const TLevel& level, const TClocks& clocks, int32_t side);
