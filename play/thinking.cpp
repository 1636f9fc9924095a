#include "play/thinking.h"

#include <vector>

#include "platform/platform.h"
#include "play/board.h"
#include "play/console.h"

namespace {

constexpr int64_t MarginMs = 5000;
// With only a depth to reach, an engine is given up when it is silent this long.
constexpr int64_t SilenceMs = 60000;
bool NothingAwaited() { return false; }

// What of the typed input ends a wait: a whole line, any key, or any arrival of keys
// while this program echoes them (they are then shown on the live line).
const TInputWatch LineWatch{LineBuffered, ReadArrivedInput, false};
const TInputWatch KeyWatch{AnyInputBuffered, ReadArrivedInput, false};
const TInputWatch TypingWatch{NothingAwaited, ReadArrivedInput, true};

// A wait for the engine's "bestmove", with what it watches and what it has seen.
struct TWait {
  TWait(TEngineClient& engine, const TGame& game, const TClockWatch* clock, TThought& thought)
      : Engine(engine), Game(game), Clock(clock), Thought(thought) {}
  TEngineClient& Engine;
  const TGame& Game;
  const TClockWatch* Clock;
  TThought& Thought;
  uint32_t Start = platform::TickCount();
  int64_t Deadline = -1;  // ms from Start; -1: while the engine keeps writing
  int64_t HeardAt = 0;    // ms from Start of its last line
  int64_t NextSecond = 1000;
  bool StopSent = false;
  bool FlagFell = false;
  TEngineInfo Bound;  // its latest line with a bound only
};

int64_t Since(const TWait& w) { return int64_t(platform::TickCount() - w.Start); }

// The engine's line in place: the time spent, its latest line and, after it, what the
// player types meanwhile, with the cursor at its end.
void ShowLive(const TWait& w) {
  if (!ScreenControl()) return;
  const int64_t spent = w.Clock != nullptr ? RunningMs(w.Clock->Clocks) : Since(w);
  std::string line = ClockText(spent).substr(0, ClockText(spent).find('.'));
  if (w.Thought.HasLine) line += "  " + ThinkingLine(w.Game, w.Thought.Last);
  if (w.StopSent) line += "  (stopping)";
  std::string typed = TypedAhead();
  if (typed.empty()) return Say("\r\x1b[K" + CutToScreen(line));
  typed = "   > " + Printable(typed, 0);
  const size_t width = ScreenColumns() - 1;
  while (ColumnsOf(typed) > width) typed.erase(0, 1);
  while (!typed.empty() && (static_cast<unsigned char>(typed[0]) & 0xC0) == 0x80) typed.erase(0, 1);
  Say("\r\x1b[K" + CutToColumns(line, width - ColumnsOf(typed)) + typed);
}

void ClearLive() {
  if (ScreenControl()) Say("\r\x1b[K");
}

void SendStop(TWait& w) {
  if (w.StopSent) return;
  SendToEngine(w.Engine, "stop");
  w.StopSent = true;
  w.Deadline = Since(w) + MarginMs;
}

// A search cut short after a new move failed high ends on a line of the old move; the
// move played is then shown with its bound line, or with none, never with another's.
void KeepLineOfBestMove(TThought& thought, const TEngineInfo& bound) {
  if (thought.HasLine && thought.Last.Pv[0] == thought.BestMove) return;
  thought.HasLine = !bound.Pv.empty() && bound.Pv[0] == thought.BestMove;
  if (thought.HasLine) thought.Last = bound;
}

// One line of the engine; true for its "bestmove".
bool EngineLine(TWait& w, const std::string& line) {
  w.HeardAt = Since(w);
  w.Thought.Searched |= line.rfind("info depth ", 0) == 0;
  TEngineInfo info;
  if (ReadInfoLine(line, info) && info.MultiPv == 1) {
    if (info.Bound) {
      w.Bound = info;
    } else {
      w.Thought.Last = info;
      w.Thought.HasLine = true;
      ShowLive(w);
    }
  }
  w.Thought.BestMove = BestMoveOf(line);
  if (w.Thought.BestMove.empty()) return false;
  KeepLineOfBestMove(w.Thought, w.Bound);
  return true;
}

// The signals and keys that came during the wait; false for a signal to leave.
bool Interruptions(TWait& w) {
  const platform::TSignal signal = platform::TakeSignal();
  if (signal == platform::sgTerminate || signal == platform::sgHangUp) return false;
  if (TakeMoveNowKey() || signal == platform::sgInterrupt) {
    SendStop(w);
    ShowLive(w);
  }
  if (signal == platform::sgResumed) {
    // The shell wrote on the screen meanwhile: the board drawn before its lines is no
    // longer where the clock ticks; the engine's move draws it again.
    ForgetScreen();
    ShowLive(w);
  }
  return true;
}

// Once a second: the clocks on the screen, and the flag of the side to move.
void EverySecond(TWait& w) {
  if (Since(w) < w.NextSecond) return;
  w.NextSecond = Since(w) / 1000 * 1000 + 1000;
  if (w.Clock == nullptr) return;
  if (w.Clock->EverySecond) w.Clock->EverySecond();
  ShowLive(w);
  if (!w.StopSent && FlagFallen(w.Clock->Clocks, w.Clock->Level, SideToMove(w.Game))) {
    w.FlagFell = true;
    SendStop(w);
  }
}

// Whether the time given has run out: "stop" is sent then, and the margin after it is final.
bool OutOfTime(TWait& w) {
  const bool silent = w.Deadline < 0 && Since(w) - w.HeardAt >= SilenceMs;
  if (!silent && (w.Deadline < 0 || Since(w) < w.Deadline)) return false;
  if (w.StopSent) return true;
  SendStop(w);
  return false;
}

TThinkEnd AwaitBestMove(TWait& w, std::string& failure) {
  std::string line;
  for (;;) {
    if (OutOfTime(w)) {
      failure = "does not answer";
      return tkFailed;
    }
    int64_t wait = w.NextSecond - Since(w);
    if (w.Deadline >= 0) wait = std::min(wait, w.Deadline - Since(w));
    const TEngineEvent event = NextEngineEvent(w.Engine, line, int32_t(std::max<int64_t>(0, wait)),
                                               TypingEchoed() ? &TypingWatch : nullptr, true);
    if (event == eeGone) {
      failure = "has exited";
      return tkFailed;
    }
    if (event == eeInput) ShowLive(w);
    if (event == eeLine && EngineLine(w, line)) return w.FlagFell ? tkFlagFell : tkMove;
    if (!Interruptions(w)) return tkLeave;
    EverySecond(w);
  }
}

}  // namespace

TThinkEnd Think(TEngineClient& engine, const TGame& game, const std::string& go, int64_t timeMs,
                const TClockWatch& watch, TThought& thought, std::string& failure) {
  thought = TThought();
  SendToEngine(engine, PositionCommand(game));
  SendToEngine(engine, go);
  TWait w(engine, game, &watch, thought);
  // On the clock level the flag is the limit.
  if (timeMs >= 0 && watch.Level.Kind != lkClock) w.Deadline = timeMs + MarginMs + timeMs / 10;
  const TThinkEnd end = AwaitBestMove(w, failure);
  ClearLive();
  return end;
}

namespace {

// The lines of a MultiPV analysis written again in place, each cut to the screen.
void ShowTable(const TGame& game, const std::vector<TEngineInfo>& lines, int32_t& shown) {
  BackUp(shown);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string row = lines[i].Pv.empty() ? "" : ThinkingLine(game, lines[i]);
    text +=
        "\x1b[K" + CutToScreen((lines.size() > 1 ? std::to_string(i + 1) + ". " : "") + row) + "\n";
  }
  Say(text);
  shown = int32_t(lines.size());
}

// The wait of an analysis: true when it is to end (a key, a line, the interrupt key).
bool AnalysisEnds(bool keys, TThinkEnd& end) {
  const platform::TSignal signal = platform::TakeSignal();
  if (signal == platform::sgTerminate || signal == platform::sgHangUp) {
    end = tkLeave;
    return true;
  }
  return signal == platform::sgInterrupt || (keys ? AnyInputBuffered() : LineBuffered());
}

}  // namespace

TThinkEnd Analyse(TEngineClient& engine, const TGame& game, int32_t lines, TThought& thought,
                  std::string& failure) {
  const bool keys = InputIsTerminal();
  const bool table = ScreenControl();
  thought = TThought();
  if (lines > 1) SendToEngine(engine, "setoption name MultiPV value " + std::to_string(lines));
  SendToEngine(engine, PositionCommand(game));
  SendToEngine(engine, "go infinite");
  Say(std::string("Analysing; ") + (keys ? "press a key" : "type stop") + " to end.\n");
  if (keys) WatchEveryKey(true);
  TWait w(engine, game, nullptr, thought);
  std::vector<TEngineInfo> rows(static_cast<size_t>(lines));
  int32_t shown = 0;
  std::string line;
  TThinkEnd end = tkMove;
  while (!AnalysisEnds(keys, end)) {
    const TEngineEvent event =
        NextEngineEvent(engine, line, -1, keys ? &KeyWatch : &LineWatch, true);
    if (event == eeGone) {
      failure = "has exited";
      end = tkFailed;
      break;
    }
    TEngineInfo info;
    if (event != eeLine || !ReadInfoLine(line, info) || info.Bound) continue;
    const std::string prefix = lines > 1 ? std::to_string(info.MultiPv) + ". " : "";
    if (!table) Say(prefix + ThinkingLine(game, info) + "\n");
    if (!table || info.MultiPv < 1 || info.MultiPv > lines) continue;
    rows[size_t(info.MultiPv - 1)] = info;
    ShowTable(game, rows, shown);
  }
  if (keys) {
    WatchEveryKey(false);
    DropBufferedInput();
  } else {
    DropLineIf("stop");
  }
  if (end != tkMove) return end;
  SendStop(w);
  end = AwaitBestMove(w, failure);
  if (end == tkMove && lines > 1) SendToEngine(engine, "setoption name MultiPV value 1");
  return end;
}
