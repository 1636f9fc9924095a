#include "annotate/pool.h"

#include "client/uci.h"
#include "platform/platform.h"

namespace {

// How often the loop looks up from the engines: for the interrupt and the progress.
constexpr int32_t TickMs = 200;

enum TWorkerState { wsIdle, wsStarting, wsSearching, wsDead };

struct TWorker {
  TEngineClient Engine;
  TWorkerState State = wsIdle;
  size_t Job = 0;
  size_t Ply = 0;           // the position being searched
  bool Retried = false;     // this position was already tried again once
  uint32_t HeardAt = 0;     // when the engine last wrote a line
  TEngineInfo Last, Exact;  // its last line with a score, and the last without a bound
  bool HasLast = false, HasExact = false;
};

TEngineSetup Setup;
std::vector<TWorker> Workers;
size_t FirstWaiting = 0;  // no job before it is still waiting

void SetOption(TEngineClient& engine, const std::string& option) {
  const size_t equals = option.find('=');
  SendToEngine(
      engine, "setoption name " + option.substr(0, equals) + " value " + option.substr(equals + 1));
}

bool Launch(TWorker& worker, std::string& error) {
  worker.Engine = TEngineClient();
  if (!StartEngine(worker.Engine, Setup.Path, error)) return false;
  for (const std::string& option : Setup.Defaults)
    if (OffersOption(worker.Engine, option.substr(0, option.find('='))))
      SetOption(worker.Engine, option);
  for (const std::string& option : Setup.Options) SetOption(worker.Engine, option);
  if (EngineReady(worker.Engine)) return true;
  error = Setup.Path + " did not answer \"isready\"";
  return false;
}

// A new game: the engine forgets the last one (its table above all), then says it is ready.
void BeginGame(TWorker& worker) {
  SendToEngine(worker.Engine, "ucinewgame");
  SendToEngine(worker.Engine, "isready");
  worker.State = wsStarting;
  worker.HeardAt = platform::TickCount();
}

void SearchPosition(TWorker& worker, const TGameJob& job) {
  worker.HasLast = worker.HasExact = false;
  SendToEngine(worker.Engine, PositionCommandAt(job.Replay, worker.Ply));
  SendToEngine(worker.Engine, Setup.Go);
  worker.State = wsSearching;
  worker.HeardAt = platform::TickCount();
}

// The longest of the next few waiting games: long games left to the end would keep one
// engine busy while the others wait, and looking only a little ahead keeps the games
// going out in order soon after they came in.
bool TakeJob(TWorker& worker, std::vector<TGameJob>& jobs) {
  const size_t window = 2 * Workers.size();
  while (FirstWaiting < jobs.size() && jobs[FirstWaiting].State != jsWaiting) ++FirstWaiting;
  size_t best = jobs.size(), seen = 0;
  for (size_t i = FirstWaiting; i < jobs.size() && seen < window; ++i) {
    if (jobs[i].State != jsWaiting) continue;
    ++seen;
    if (best == jobs.size() || PositionsToSearch(jobs[i]) > PositionsToSearch(jobs[best])) best = i;
  }
  if (best == jobs.size()) return false;
  jobs[best].State = jsRunning;
  worker.Job = best;
  worker.Ply = 0;
  worker.Retried = false;
  BeginGame(worker);
  return true;
}

void EndJob(TWorker& worker, std::vector<TGameJob>& jobs, TJobState state,
            const TPoolEvents& events) {
  jobs[worker.Job].State = state;
  worker.State = wsIdle;
  events.GameEnded(worker.Job);
}

bool Begins(const TEngineInfo& info, const std::string& move) {
  return !info.Pv.empty() && info.Pv[0] == move;
}

// The score of the best move: its last line, even a bound (an engine that finds a mate
// while its window is open may stop at once with a fail-high), else the last exact line.
TSearchResult ResultOf(const TWorker& worker, const std::string& bestMove) {
  TSearchResult result;
  result.BestMove = bestMove;
  const TEngineInfo* info = nullptr;
  if (worker.HasLast && (Begins(worker.Last, bestMove) || !worker.HasExact))
    info = &worker.Last;
  else if (worker.HasExact)
    info = &worker.Exact;
  if (info == nullptr) return result;
  result.Score = {true, info->Mate, info->Score};
  // A line that starts with another move belongs to an earlier iteration.
  if (Begins(*info, bestMove)) result.Line = info->Pv;
  if (result.Line.empty() && !bestMove.empty()) result.Line = {bestMove};
  return result;
}

void TakeLine(TWorker& worker, std::vector<TGameJob>& jobs, const std::string& line,
              const TPoolEvents& events) {
  worker.HeardAt = platform::TickCount();
  TGameJob& job = jobs[worker.Job];
  if (worker.State == wsStarting) {
    if (line == "readyok") SearchPosition(worker, job);
    return;
  }
  TEngineInfo info;
  if (ReadInfoLine(line, info) && info.MultiPv == 1) {
    worker.Last = info;
    worker.HasLast = true;
    if (!info.Bound) {
      worker.Exact = info;
      worker.HasExact = true;
    }
    return;
  }
  const std::string best = BestMoveOf(line);
  if (line.rfind("bestmove", 0) != 0) return;
  job.Results.push_back(ResultOf(worker, best));
  worker.Retried = false;
  ++worker.Ply;
  events.PositionDone();
  if (worker.Ply < PositionsToSearch(job))
    SearchPosition(worker, job);
  else
    EndJob(worker, jobs, jsDone, events);
}

// The engine died or went quiet: a new one tries the position again, once; a second
// failure gives the game up, and the new engine goes on with the next game.
void Recover(TWorker& worker, std::vector<TGameJob>& jobs, const TPoolEvents& events) {
  TGameJob& job = jobs[worker.Job];
  const bool gone = worker.Engine.Gone;
  StopEngine(worker.Engine);
  const std::string what = gone ? "the engine ended" : "the engine stopped answering";
  const bool giveUp = worker.Retried;
  std::string error;
  if (!Launch(worker, error)) {
    worker.State = wsDead;
    job.State = jsFailed;
    job.Failure = what + " and could not be started again (" + error + ")";
    events.GameEnded(worker.Job);
    return;
  }
  if (giveUp) {
    job.Failure = what + " twice at ply " + std::to_string(worker.Ply + 1);
    EndJob(worker, jobs, jsFailed, events);
    return;
  }
  worker.Retried = true;
  BeginGame(worker);
}

bool Busy(const TWorker& worker) {
  return worker.State == wsStarting || worker.State == wsSearching;
}

// Jobs that no engine is left to take.
void FailWaiting(std::vector<TGameJob>& jobs, const TPoolEvents& events) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].State != jsWaiting) continue;
    jobs[i].State = jsFailed;
    jobs[i].Failure = "no engine was left to annotate it";
    events.GameEnded(i);
  }
}

void ServeEngine(TWorker& worker, std::vector<TGameJob>& jobs, const TPoolEvents& events) {
  std::string line;
  for (;;) {
    const TEngineEvent event = NextEngineEvent(worker.Engine, line, 0);
    if (event == eeGone) return Recover(worker, jobs, events);
    if (event != eeLine) return;
    TakeLine(worker, jobs, line, events);
    if (!Busy(worker)) return;
  }
}

void CheckSilence(std::vector<TGameJob>& jobs, const TPoolEvents& events) {
  for (TWorker& worker : Workers)
    if (Busy(worker) && int32_t(platform::TickCount() - worker.HeardAt) > Setup.SilenceMs)
      Recover(worker, jobs, events);
}

}  // namespace

size_t PositionsToSearch(const TGameJob& job) {
  const size_t moves = job.Replay.Long.size();
  return job.Replay.EndsInMate || job.Replay.EndsInStalemate ? moves : moves + 1;
}

bool StartPool(const TEngineSetup& setup, int32_t count, std::string& name, std::string& error) {
  Setup = setup;
  Workers.assign(size_t(count), TWorker());
  for (TWorker& worker : Workers)
    if (!Launch(worker, error)) worker.State = wsDead;
  for (const TWorker& worker : Workers)
    if (worker.State != wsDead) {
      name = worker.Engine.Name;
      return true;
    }
  return false;
}

std::vector<std::string> OptionsNotOffered() {
  std::vector<std::string> missing;
  for (const TWorker& worker : Workers) {
    if (worker.State == wsDead) continue;
    for (const std::string& option : Setup.Options)
      if (!OffersOption(worker.Engine, option.substr(0, option.find('='))))
        missing.push_back(option);
    break;
  }
  return missing;
}

bool InterruptRequested() {
  static bool requested = false;
  for (platform::TSignal s = platform::TakeSignal(); s != platform::sgNone;
       s = platform::TakeSignal())
    if (s != platform::sgResumed) requested = true;
  return requested;
}

void RunPool(std::vector<TGameJob>& jobs, const TPoolEvents& events) {
  FirstWaiting = 0;
  for (;;) {
    if (InterruptRequested() || events.Stopping()) return;
    for (TWorker& worker : Workers)
      if (worker.State == wsIdle && !TakeJob(worker, jobs)) break;
    std::vector<TEngineClient*> engines;
    std::vector<TWorker*> busy;
    for (TWorker& worker : Workers)
      if (Busy(worker)) {
        engines.push_back(&worker.Engine);
        busy.push_back(&worker);
      }
    if (busy.empty()) return FailWaiting(jobs, events);
    const int32_t ready = WaitForEngines(engines, TickMs);
    if (InterruptRequested()) return;
    if (ready >= 0) ServeEngine(*busy[size_t(ready)], jobs, events);
    CheckSilence(jobs, events);
    events.Tick();
  }
}

void StopPool() {
  // Every engine hears "quit" first, so that they all end in the same moment of grace.
  for (TWorker& worker : Workers)
    if (worker.Engine.Child.Pid > 0) SendToEngine(worker.Engine, "quit");
  for (TWorker& worker : Workers) StopEngine(worker.Engine);
  Workers.clear();
}
