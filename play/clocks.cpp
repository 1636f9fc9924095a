/*
 * Reads a level of play from text and runs two clocks for it, kept in a TClocks that the caller
 * owns. ResetClocks comes first, then StartClock and StopClock bracket each turn; in between,
 * TimeLeft works out the running side's time from the tick counter. The flag, the clock on the
 * screen and the time given to the engine build on TimeLeft. On levels without a clock the same
 * numbers start at zero and go negative, so they measure time used.
 */
#include "play/clocks.h"

#include <sstream>

#include "platform/platform.h"

namespace {

bool ReadWholeNumber(const std::string& text, int64_t& value) {
  // At most nine digits keep stoll from overflowing and the later products in milliseconds well
  // within 64 bits. Signs are refused, so the value cannot be negative.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoll(text);
  return true;
}

bool ReadClockLevel(const std::string& text, TLevel& level) {
  const size_t plus = text.find('+');
  int64_t minutes = 0, seconds = 0;
  // "5+3" gives 300000 and 3000 ms. "5+" fails because the seconds are empty, and level is
  // untouched on failure.
  if (plus == std::string::npos || !ReadWholeNumber(text.substr(0, plus), minutes) ||
      !ReadWholeNumber(text.substr(plus + 1), seconds) || minutes == 0)
    return false;
  level = TLevel();
  level.BaseMs = minutes * 60000;
  level.IncrementMs = seconds * 1000;
  return true;
}

std::string TwoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

bool ReadLevel(const std::string& text, TLevel& level, std::string& error) {
  std::istringstream words(text);
  std::string kind, value, extra;
  // A third word lands in extra, which makes "depth 8 9" fail.
  words >> kind >> value >> extra;
  int64_t number = 0;
  if (value.empty() && extra.empty() && ReadClockLevel(kind, level)) return true;
  if (kind == "depth" && extra.empty() && ReadWholeNumber(value, number) && number >= 1 && number <= 99) {
    level = TLevel{lkDepth, 0, 0, int32_t(number), 0};
    return true;
  }
  if (kind == "movetime" && extra.empty() && ReadWholeNumber(value, number) && number >= 1) {
    level = TLevel{lkMoveTime, 0, 0, 0, number};
    return true;
  }
  error = "level: give minutes+seconds (5+3), depth N (1 to 99) or movetime MS";
  return false;
}

std::string LevelText(const TLevel& level) {
  switch (level.Kind) {
    case lkDepth: return "depth " + std::to_string(level.Depth);
    case lkMoveTime: return "movetime " + std::to_string(level.MoveTimeMs);
    default: return std::to_string(level.BaseMs / 60000) + "+" + std::to_string(level.IncrementMs / 1000);
  }
}

void ResetClocks(TClocks& clocks, const TLevel& level) {
  clocks = TClocks();
  if (level.Kind == lkClock) clocks.LeftMs[0] = clocks.LeftMs[1] = level.BaseMs;
}

void StartClock(TClocks& clocks, int32_t side) {
  // This overwrites a running clock without booking its time, so StopClock has to come first.
  clocks.Running = side;
  clocks.RunningSince = platform::TickCount();
}

void StopClock(TClocks& clocks, const TLevel& level) {
  if (clocks.Running < 0) return;
  // Must run before Running is cleared, since TimeLeft subtracts elapsed time only for the running
  // side.
  clocks.LeftMs[clocks.Running] = TimeLeft(clocks, clocks.Running);
  // Added even below zero: -500 ms plus 3000 gives 2500, so FlagFallen can answer differently
  // afterwards.
  if (level.Kind == lkClock) clocks.LeftMs[clocks.Running] += level.IncrementMs;
  clocks.Running = -1;
}

int64_t TimeLeft(const TClocks& clocks, int32_t side) {
  // Both ticks are unsigned 32-bit, so the difference survives the counter's wrap: from 4294967290
  // to 10 is 16 ms.
  const int64_t running = clocks.Running == side ? platform::TickCount() - clocks.RunningSince : 0;
  return clocks.LeftMs[side] - running;
}

bool FlagFallen(const TClocks& clocks, const TLevel& level, int32_t side) {
  return level.Kind == lkClock && TimeLeft(clocks, side) <= 0;
}

std::string ClockText(int64_t ms) {
  if (ms < 0) ms = 0;
  const int64_t seconds = ms / 1000;
  std::string text = seconds >= 3600 ? std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60)
                                     : std::to_string(seconds / 60);
  text += ":" + TwoDigits(seconds % 60);
  // Tenths are cut, not rounded: 9540 ms shows as "0:09.5".
  if (seconds < 10) text += "." + std::to_string(ms / 100 % 10);
  return text;
}

std::string ClockOf(const TClocks& clocks, const TLevel& level, int32_t side) {
  const int64_t left = TimeLeft(clocks, side);
  return ClockText(level.Kind == lkClock ? left : -left);
}

std::string GoCommand(const TLevel& level, const TClocks& clocks) {
  switch (level.Kind) {
    case lkDepth: return "go depth " + std::to_string(level.Depth);
    case lkMoveTime: return "go movetime " + std::to_string(level.MoveTimeMs);
    default: break;
  }
  const std::string inc = std::to_string(level.IncrementMs);
  // At least 1 ms is sent, so an overrun clock does not reach the engine as zero or negative time.
  return "go wtime " + std::to_string(std::max<int64_t>(1, TimeLeft(clocks, 0))) + " btime " +
         std::to_string(std::max<int64_t>(1, TimeLeft(clocks, 1))) + " winc " + inc + " binc " + inc;
}

int64_t ThinkingTimeMs(const TLevel& level, const TClocks& clocks, int32_t side) {
  switch (level.Kind) {
    case lkDepth: return -1;
    case lkMoveTime: return level.MoveTimeMs;
    default: return std::max<int64_t>(0, TimeLeft(clocks, side)) + level.IncrementMs;
  }
}
