#include "play/thinking.h"

#include "play/board.h"
#include "play/console.h"
#include "platform/platform.h"

namespace {

constexpr int64_t MarginMs = 5000;
// With only a depth to reach, an engine is given up when it is silent this long.
constexpr int32_t SilenceMs = 60000;
constexpr size_t LiveWidth = 78;

void ShowLive(const std::string& line) {
  if (!platform::IsTerminal(platform::StandardOutput)) return;
  Say("\r\x1b[K" + line.substr(0, LiveWidth));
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
    const TEngineEvent event = NextEngineEvent(engine, line, wait);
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
  if (keys) platform::SetKeyMode(platform::StandardInput, true);
  std::string line;
  TEngineEvent event;
  while ((event = NextEngineEvent(engine, line, -1, true, keys)) == eeLine) {
    TEngineInfo info;
    if (!ReadInfoLine(line, info) || info.Bound) continue;
    Say((lines > 1 ? std::to_string(info.MultiPv) + ". " : "") + ThinkingLine(game, info) + "\n");
  }
  if (keys) {
    platform::SetKeyMode(platform::StandardInput, false);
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
