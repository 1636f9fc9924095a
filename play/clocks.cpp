/*
 * Turns typed levels into time settings, keeps both players' clocks under them, and writes the
 * level and clocks as screen text, a PGN tag or a "go" command. Limits are held in milliseconds. A
 * clock is settled only when it stops: StartClock notes a starting point, TimeLeft subtracts the
 * running time on demand, and PauseClock stores the result. StopClock builds on PauseClock and
 * adds what a completed move earns. Levels without a clock share the same fields, counting down
 * from zero into negative numbers.
 */
#include "play/clocks.h"

#include <sstream>

#include "platform/platform.h"

namespace {

bool ReadWholeNumber(const std::string& text, int64_t& value) {
  // Nine digits at most keep stoll from throwing and let callers narrow the value to int32_t;
  // signs and blanks are refused too.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoll(text);
  return true;
}

// A number of units with up to three decimals ("0.5", "2", "1.25"), in thousandths.
bool ReadThousandths(const std::string& text, int64_t& value) {
  const size_t dot = text.find('.');
  int64_t whole = 0, part = 0;
  const std::string decimals = dot == std::string::npos ? "" : text.substr(dot + 1);
  // Digits are needed on both sides of a dot, so ".5" and "5." are refused.
  if (!ReadWholeNumber(text.substr(0, dot), whole) || decimals.size() > 3 ||
      (dot != std::string::npos && !ReadWholeNumber(decimals, part)))
    return false;
  // Scales the decimals to thousandths: "1.25" gives part 25, one pass makes it 250, and the value
  // is 1250.
  for (size_t i = decimals.size(); i < 3; ++i) part *= 10;
  value = whole * 1000 + part;
  return true;
}

// Thousandths of a unit written back with no more decimals than they need.
std::string ThousandthsText(int64_t value) {
  std::string text = std::to_string(value / 1000);
  if (value % 1000 == 0) return text;
  // The added 1000 keeps leading zeros: 2050 leaves 50, "1050" is cut to "050", then to "05",
  // giving "2.05".
  std::string part = std::to_string(1000 + value % 1000).substr(1);
  while (part.back() == '0') part.pop_back();
  return text + "." + part;
}

// [moves/]minutes[+seconds], the blanks already taken out.
bool ReadClockLevel(const std::string& text, TLevel& level) {
  const size_t slash = text.find('/');
  const size_t plus = text.find('+');
  int64_t moves = 0, minutes = 0, seconds = 0;
  if (slash != std::string::npos && (!ReadWholeNumber(text.substr(0, slash), moves) || moves == 0))
    return false;
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  // A plus before the slash has already failed as part of the move count, so plus - from cannot go
  // below zero here.
  if (!ReadThousandths(text.substr(from, plus == std::string::npos ? plus : plus - from),
                       minutes) ||
      minutes == 0 || minutes > 600000)
    return false;
  if (plus != std::string::npos &&
      (!ReadThousandths(text.substr(plus + 1), seconds) || seconds > 3600000))
    return false;
  level = TLevel();
  // Thousandths of a minute times 60 are milliseconds: 0.5 minutes is 500, hence 30000.
  level.BaseMs = minutes * 60;
  level.IncrementMs = seconds;
  level.Moves = int32_t(moves);
  return true;
}

std::string TwoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

int64_t StoppedMs(const TClocks& clocks) { return platform::SuspendedMs() - clocks.SuspendedSince; }

}  // namespace

// On failure level keeps its old value, since it is assigned only after the whole text has been
// accepted.
bool ReadLevel(const std::string& text, TLevel& level, std::string& error) {
  std::istringstream words(text);
  std::string kind, value, extra;
  words >> kind >> value >> extra;
  int64_t number = 0;
  if (kind == "depth" && extra.empty() && ReadWholeNumber(value, number) && number >= 1 &&
      number <= 99) {
    level = TLevel{lkDepth, 0, 0, 0, int32_t(number), 0};
    return true;
  }
  if (kind == "movetime" && extra.empty() && ReadWholeNumber(value, number) && number >= 1) {
    level = TLevel{lkMoveTime, 0, 0, 0, 0, number};
    return true;
  }
  std::string joined;
  for (const char c : text)
    if (c != ' ') joined += c;
  if (ReadClockLevel(joined, level)) return true;
  error =
      "level: give minutes+seconds (5+3, 0.5+1, 5), moves/minutes (40/5), depth N (1 to 99) or "
      "movetime MS";
  return false;
}

// GoCommand sends this text to the engine for depth and movetime levels, so its wording there must
// stay valid after "go".
std::string LevelText(const TLevel& level) {
  switch (level.Kind) {
    case lkDepth:
      return "depth " + std::to_string(level.Depth);
    case lkMoveTime:
      return "movetime " + std::to_string(level.MoveTimeMs);
    default:
      break;
  }
  const std::string minutes = ThousandthsText(level.BaseMs / 60);
  const std::string increment = "+" + ThousandthsText(level.IncrementMs);
  if (level.Moves == 0) return minutes + increment;
  return std::to_string(level.Moves) + "/" + minutes + (level.IncrementMs > 0 ? increment : "");
}

std::string TimeControlTag(const TLevel& level) {
  if (level.Kind != lkClock) return "-";
  const std::string base = std::to_string(level.BaseMs / 1000);
  const std::string increment =
      level.IncrementMs > 0 ? "+" + std::to_string(level.IncrementMs / 1000) : "";
  if (level.Moves > 0) return std::to_string(level.Moves) + "/" + base + increment;
  // Without a move count the increment is written even when zero: "5" gives "300+0", while "40/5"
  // gives "40/300".
  return base + (increment.empty() ? "+0" : increment);
}

void ResetClocks(TClocks& clocks, const TLevel& level) {
  clocks = TClocks();
  if (level.Kind == lkClock) clocks.LeftMs[0] = clocks.LeftMs[1] = level.BaseMs;
}

void StartClock(TClocks& clocks, int32_t side) {
  clocks.Running = side;
  clocks.RunningSince = platform::TickCount();
  clocks.SuspendedSince = platform::SuspendedMs();
}

void PauseClock(TClocks& clocks) {
  if (clocks.Running < 0) return;
  // TimeLeft charges the elapsed time only while Running still names this side, so Running is
  // cleared afterwards.
  clocks.LeftMs[clocks.Running] = TimeLeft(clocks, clocks.Running);
  clocks.Running = -1;
}

// FlagFallen has to be asked before this call: with a 3000 ms increment, a clock at -500 would
// come out at 2500.
void StopClock(TClocks& clocks, const TLevel& level) {
  const int32_t side = clocks.Running;
  if (side < 0) return;
  PauseClock(clocks);
  if (level.Kind != lkClock) return;
  clocks.LeftMs[side] += level.IncrementMs;
  // At 40/5 the 40th, 80th and later multiples each add another 300000 ms; unused time is carried
  // over.
  if (level.Moves > 0 && ++clocks.MovesDone[side] % level.Moves == 0)
    clocks.LeftMs[side] += level.BaseMs;
}

int64_t RunningMs(const TClocks& clocks) {
  if (clocks.Running < 0) return 0;
  // The unsigned subtraction is done before widening, so it survives a wrap of the tick counter:
  // from 4294967000 to 704 is 1000 ms.
  return int64_t(platform::TickCount() - clocks.RunningSince) - StoppedMs(clocks);
}

int64_t TimeLeft(const TClocks& clocks, int32_t side) {
  return clocks.LeftMs[side] - (clocks.Running == side ? RunningMs(clocks) : 0);
}

bool FlagFallen(const TClocks& clocks, const TLevel& level, int32_t side) {
  return level.Kind == lkClock && TimeLeft(clocks, side) <= 0;
}

std::string ClockText(int64_t ms) {
  // An overrun clock shows "0:00.0" rather than a negative time.
  if (ms < 0) ms = 0;
  const int64_t seconds = ms / 1000;
  std::string text = seconds >= 3600
                         ? std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60)
                         : std::to_string(seconds / 60);
  text += ":" + TwoDigits(seconds % 60);
  if (seconds < 10) text += "." + std::to_string(ms / 100 % 10);
  return text;
}

std::string ClockOf(const TClocks& clocks, const TLevel& level, int32_t side) {
  const int64_t left = TimeLeft(clocks, side);
  // Time used is stored negated, so -7000 is shown as "0:07.0".
  return ClockText(level.Kind == lkClock ? left : -left);
}

std::string GoCommand(const TLevel& level, const TClocks& clocks, int32_t side) {
  // The other levels are written as "go" takes them.
  if (level.Kind != lkClock) return "go " + LevelText(level);
  const std::string inc = std::to_string(level.IncrementMs);
  // The count runs from Moves down to 1, never 0: at 40/5 it is 1 after 39 moves and 40 again
  // after 40.
  const std::string togo =
      level.Moves > 0
          ? " movestogo " + std::to_string(level.Moves - clocks.MovesDone[side] % level.Moves)
          : "";
  // At least 1 ms is sent for each side, even when its clock has run out.
  return "go wtime " + std::to_string(std::max<int64_t>(1, TimeLeft(clocks, 0))) + " btime " +
         std::to_string(std::max<int64_t>(1, TimeLeft(clocks, 1))) + " winc " + inc + " binc " +
         inc + togo;
}

int64_t ThinkingTimeMs(const TLevel& level, const TClocks& clocks, int32_t side) {
  switch (level.Kind) {
    case lkDepth:
      return -1;
    case lkMoveTime:
      return level.MoveTimeMs;
    default:
      // This is an upper bound, not a plan: everything left on the clock plus the increment, with
      // an overrun counted as zero.
      return std::max<int64_t>(0, TimeLeft(clocks, side)) + level.IncrementMs;
  }
}
