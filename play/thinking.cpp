#include "play/thinking.h"

#include "platform/platform.h"
#include "play/board.h"
#include "play/console.h"

namespace {

constexpr int64_t MarginMs = 5000;
// With only a depth to reach, an engine is given up when it is silent this long.
constexpr int32_t SilenceMs = 60000;
constexpr size_t LiveWidth = 78;

bool NothingAwaited() { return false; }

// What of the typed input ends a wait: a whole line, any key, or any arrival of keys
// while this program echoes them (they are then shown on the live line).
const TInputWatch LineWatch{LineBuffered, ReadArrivedInput, false};
const TInputWatch KeyWatch{AnyInputBuffered, ReadArrivedInput, false};
const TInputWatch TypingWatch{NothingAwaited, ReadArrivedInput, true};

// The engine's line in place and, after it, what the player types meanwhile, with the
// cursor at its end.
void ShowLive(const std::string& line) {
  if (!platform::IsTerminal(platform::StandardOutput)) return;
  std::string typed = TypedAhead();
  if (typed.empty()) return Say("\r\x1b[K" + line.substr(0, LiveWidth));
  typed = "   > " + typed;
  if (typed.size() > LiveWidth) typed.erase(0, typed.size() - LiveWidth);
  Say("\r\x1b[K" + line.substr(0, LiveWidth - typed.size()) + typed);
}

void ClearLive() {
  if (platform::IsTerminal(platform::StandardOutput)) Say("\r\x1b[K");
}

// A search cut short after a new move failed high ends on a line of the old move; the
// move played is then shown with its bound line, or with none, never with another's.
void KeepLineOfBestMove(TThought& thought, const TEngineInfo& bound) {
  if (thought.HasLine && thought.Last.Pv[0] == thought.BestMove) return;
  thought.HasLine = !bound.Pv.empty() && bound.Pv[0] == thought.BestMove;
  if (thought.HasLine) thought.Last = bound;
}

// Waits for "bestmove" until the deadline (relative to start; silence-based when
// timeMs is negative), keeping the latest full line and the latest bound line.
TEngineEvent AwaitBestMove(TEngineClient& engine, const TGame& game, int64_t timeMs, uint32_t start,
                           TThought& thought) {
  std::string line;
  TEngineInfo bound;
  for (;;) {
    int32_t wait = SilenceMs;
    if (timeMs >= 0) wait = int32_t(std::max<int64_t>(0, timeMs - int64_t(platform::TickCount() - start)));
    const TEngineEvent event = NextEngineEvent(engine, line, wait, TypingEchoed() ? &TypingWatch : nullptr);
    if (event == eeInput) {
      ShowLive(thought.HasLine ? ThinkingLine(game, thought.Last) : "");
      continue;
    }
    if (event != eeLine) return event;
    thought.Searched |= line.rfind("info depth ", 0) == 0;
    TEngineInfo info;
    if (ReadInfoLine(line, info) && info.MultiPv == 1) {
      if (info.Bound) {
        bound = info;
      } else {
        thought.Last = info;
        thought.HasLine = true;
        ShowLive(ThinkingLine(game, info));
      }
    }
    thought.BestMove = BestMoveOf(line);
    if (thought.BestMove.empty()) continue;
    KeepLineOfBestMove(thought, bound);
    return eeLine;
  }
}

bool StopAndAwait(TEngineClient& engine, const TGame& game, TThought& thought, std::string& failure) {
  SendToEngine(engine, "stop");
  const TEngineEvent event = AwaitBestMove(engine, game, MarginMs, platform::TickCount(), thought);
  ClearLive();
  if (event == eeLine) return true;
  failure = event == eeGone ? "has exited" : "does not answer";
  return false;
}

}  // namespace

bool Think(TEngineClient& engine, const TGame& game, const std::string& go, int64_t timeMs,
           TThought& thought, std::string& failure) {
  thought = TThought();
  SendToEngine(engine, PositionCommand(game));
  SendToEngine(engine, go);
  const int64_t deadline = timeMs < 0 ? -1 : timeMs + MarginMs + timeMs / 10;
  const TEngineEvent event = AwaitBestMove(engine, game, deadline, platform::TickCount(), thought);
  if (event == eeLine) {
    ClearLive();
    return true;
  }
  if (event == eeGone) {
    ClearLive();
    failure = "has exited";
    return false;
  }
  return StopAndAwait(engine, game, thought, failure);
}

bool Analyse(TEngineClient& engine, const TGame& game, int32_t lines, std::string& failure) {
  const bool keys = InputIsTerminal();
  if (lines > 1) SendToEngine(engine, "setoption name MultiPV value " + std::to_string(lines));
  SendToEngine(engine, PositionCommand(game));
  SendToEngine(engine, "go infinite");
  Say(std::string("Analysing; ") + (keys ? "press a key" : "type stop") + " to end.\n");
  if (keys) WatchEveryKey(true);
  std::string line;
  TEngineEvent event;
  while ((event = NextEngineEvent(engine, line, -1, keys ? &KeyWatch : &LineWatch)) == eeLine) {
    TEngineInfo info;
    if (!ReadInfoLine(line, info) || info.Bound) continue;
    Say((lines > 1 ? std::to_string(info.MultiPv) + ". " : "") + ThinkingLine(game, info) + "\n");
  }
  if (keys) {
    WatchEveryKey(false);
    DropBufferedInput();
  } else {
    DropLineIf("stop");
  }
  if (event == eeGone) {
    failure = "has exited";
    return false;
  }
  TThought thought;
  if (!StopAndAwait(engine, game, thought, failure)) return false;
  if (lines > 1) SendToEngine(engine, "setoption name MultiPV value 1");
  return true;
}
