// kpx-annotate: runs PGN games through a UCI engine and writes them back with the
// engine's evaluations, marks for the mistakes and the better lines, and optionally an
// HTML report with the evaluation graphs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "annotate/annotation.h"
#include "annotate/arguments.h"
#include "annotate/output.h"
#include "annotate/pool.h"
#include "annotate/progress.h"
#include "annotate/report.h"
#include "platform/platform.h"

namespace {

enum TExitCode {
  xcAnnotated = 0,
  xcFailure = 1,
  xcUsage = 2,
  xcSomeNotAnnotated = 3,
  xcInterrupted = 130
};

// An engine that writes nothing for this long, beyond any time limit, has hung.
constexpr int32_t SilenceMs = 60000;
constexpr const char* DefaultHash = "Hash=64";

struct TRun {
  TSettings Settings;
  std::vector<TGameJob> Jobs;
  std::vector<TGameAnalysis> Analyses;
  std::string Annotator;
  size_t NextToWrite = 0;
  int32_t NotAnnotated = 0;
};

void Complain(const std::string& text) {
  ClearProgress();
  std::fprintf(stderr, "kpx-annotate: %s\n", text.c_str());
}

std::string WhereOf(const TGameJob& job, int32_t line) {
  return job.Source + ": game " + std::to_string(job.Number) + " (line " + std::to_string(line) +
         ")";
}

// The whole input, read as a stream whatever its size (a database may pass 4 GB); false,
// with the reason, when it cannot be read.
bool ReadInput(const std::string& name, std::string& text, std::string& error) {
  std::FILE* file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  bool read = file != nullptr;
  char chunk[65536];
  for (size_t n; read && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  read = read && !std::ferror(file);
  if (!read) error = "cannot read " + name + ": " + std::strerror(errno);
  if (file != nullptr && file != stdin) std::fclose(file);
  return read;
}

// Every game of the inputs in the range asked for, read and played out.
bool LoadGames(TRun& run) {
  int32_t number = 0;
  for (const std::string& input : run.Settings.Inputs) {
    std::string text;
    std::string readError;
    if (!ReadInput(input, text, readError)) {
      Complain(readError);
      return false;
    }
    for (TPgnGame& pgn : ReadPgnTree(text)) {
      ++number;
      if (number < run.Settings.FirstGame || number > run.Settings.LastGame) continue;
      TGameJob job;
      job.Number = number;
      job.Source = input == "-" ? "<stdin>" : input;
      job.Pgn = std::move(pgn);
      std::string error;
      int32_t line = job.Pgn.ErrorLine;
      if (job.Pgn.Broken || !ReplayMainLine(job.Pgn, job.Replay, error, line)) {
        Complain(WhereOf(job, line) + ": " + (job.Pgn.Broken ? job.Pgn.Error : error) +
                 "; written as it stands");
        job.State = jsPassThrough;
        ++run.NotAnnotated;
      } else if (job.Replay.Long.empty()) {
        job.State = jsPassThrough;  // no move to judge: accuracy and counts would say nothing
      }
      ForgetPositions(job.Replay);
      run.Jobs.push_back(std::move(job));
    }
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

TEngineSetup EngineSetup(const TSettings& settings) {
  TEngineSetup setup;
  setup.Path =
      settings.Engine.empty() ? FolderOf(platform::ExecutablePath()) + "kpx" : settings.Engine;
  bool hashGiven = false;
  for (const std::string& option : settings.Options)
    hashGiven = hashGiven || option.rfind("Hash=", 0) == 0;
  // The engine's own book would answer the opening without a search, and so without a score.
  setup.Defaults = {"OwnBook=false"};
  if (!hashGiven) setup.Defaults.push_back(DefaultHash);
  setup.Options = settings.Options;
  setup.Go = settings.Go;
  setup.SilenceMs = SilenceMs + settings.MoveTimeMs;
  return setup;
}

int32_t JobCount(const TRun& run) {
  int32_t games = 0;
  for (const TGameJob& job : run.Jobs) games += job.State == jsWaiting;
  int32_t jobs =
      run.Settings.Jobs > 0 ? run.Settings.Jobs : int32_t(std::thread::hardware_concurrency());
  return std::max(1, std::min(jobs, games));
}

std::string GameText(TRun& run, size_t index) {
  TGameJob& job = run.Jobs[index];
  if (job.State != jsDone) return job.Pgn.Text + "\n\n";
  TPgnGame annotated = job.Pgn;
  AnnotateGame(annotated, run.Analyses[index], run.Annotator);
  return WritePgnGame(annotated, job.Replay.FirstPly);
}

bool Final(TJobState state) {
  return state == jsPassThrough || state == jsDone || state == jsFailed;
}

// The games go out in the order they came in, each as soon as all before it are out.
// Once out, a game keeps only what the report shows of it, if there is a report.
void Release(TRun& run, size_t index) {
  TGameJob& job = run.Jobs[index];
  if (run.Settings.Html.empty()) {
    job.Pgn = TPgnGame();
    job.Replay = TReplay();
    run.Analyses[index] = TGameAnalysis();
  } else {
    job.Pgn.Main = TPgnLine();
    std::string().swap(job.Pgn.Text);
  }
}

void WriteReady(TRun& run) {
  while (run.NextToWrite < run.Jobs.size() && Final(run.Jobs[run.NextToWrite].State)) {
    WriteOutput(GameText(run, run.NextToWrite));
    Release(run, run.NextToWrite);
    ++run.NextToWrite;
  }
}

void GameEnded(TRun& run, size_t index) {
  TGameJob& job = run.Jobs[index];
  CountGame();
  if (job.State == jsDone) {
    // Its positions again, for the engine's lines in SAN and the boards; it was read before.
    std::string error;
    int32_t line = 0;
    ReplayMainLine(job.Pgn, job.Replay, error, line);
    run.Analyses[index] = AnalyseGame(job);
    ForgetPositions(job.Replay);
    std::vector<TSearchResult>().swap(job.Results);
  } else {
    Complain(WhereOf(job, job.Pgn.Line) + ": " + job.Failure + "; written as it stands");
    ++run.NotAnnotated;
  }
  WriteReady(run);
  ShowProgress();
}

int64_t PositionCount(const TRun& run) {
  int64_t positions = 0;
  for (const TGameJob& job : run.Jobs)
    if (job.State == jsWaiting) positions += int64_t(PositionsToSearch(job));
  return positions;
}

bool Annotate(TRun& run) {
  const TEngineSetup setup = EngineSetup(run.Settings);
  std::string error;
  if (!run.Settings.Html.empty() && !CanWriteFile(run.Settings.Html, error)) {
    Complain(error);
    return false;
  }
  if (JobCount(run) > 0 && PositionCount(run) > 0 &&
      !StartPool(setup, JobCount(run), run.Annotator, error)) {
    Complain(error);
    StopPool();
    return false;
  }
  for (const std::string& option : OptionsNotOffered())
    Complain(setup.Path + " offers no option " + option.substr(0, option.find('=')) +
             "; it was sent all the same");
  if (!OpenOutput(run.Settings.Output, error)) {
    Complain(error);
    StopPool();
    return false;
  }
  int64_t games = 0;
  for (const TGameJob& job : run.Jobs) games += job.State == jsWaiting;
  StartProgress(!run.Settings.Quiet && platform::IsTerminal(2), games, PositionCount(run));
  run.Analyses.resize(run.Jobs.size());
  WriteReady(run);
  TPoolEvents events;
  events.GameEnded = [&run](size_t index) { GameEnded(run, index); };
  events.PositionDone = [] { CountPosition(); };
  events.Tick = [] { ShowProgress(); };
  // Whoever read the games has gone (a pipe closed early): the rest would be for nobody.
  events.Stopping = [] { return OutputFailed(); };
  RunPool(run.Jobs, events);
  StopPool();
  ClearProgress();
  return true;
}

// Closes the output, writes the report and says how the run went; the exit code.
int32_t Finish(TRun& run) {
  std::string error;
  const bool interrupted = InterruptRequested();
  bool failed = false;
  if (!FinishOutput(error)) {
    Complain(error);
    failed = true;
  }
  const std::string& html = run.Settings.Html;
  if (!html.empty() &&
      !WriteWholeFile(html, HtmlReport(run.Jobs, run.Analyses, run.NextToWrite), error)) {
    Complain(error);
    failed = true;
  }
  if (interrupted) {
    Complain("interrupted: the first " + std::to_string(run.NextToWrite) + " games are written");
  } else if (!run.Settings.Quiet && !failed) {
    size_t annotated = 0;
    for (const TGameJob& job : run.Jobs) annotated += job.State == jsDone;
    Complain(std::to_string(annotated) + " games annotated" +
             (run.NotAnnotated > 0
                  ? ", " + std::to_string(run.NotAnnotated) + " written as they stand"
                  : ""));
  }
  if (failed) return xcFailure;
  if (interrupted) return xcInterrupted;
  return run.NotAnnotated > 0 ? xcSomeNotAnnotated : xcAnnotated;
}

}  // namespace

int main(int argc, char** argv) {
  TRun run;
  std::string error;
  if (!ReadArguments(std::vector<std::string>(argv + 1, argv + argc), run.Settings, error)) {
    std::fprintf(stderr, "kpx-annotate: %s\n%s", error.c_str(), Usage);
    return xcUsage;
  }
  if (run.Settings.Help) {
    std::fputs(Usage, stdout);
    return xcAnnotated;
  }
  platform::CatchSignals();
  InitChessBoard();
  if (!LoadGames(run) || !Annotate(run)) return xcFailure;
  return Finish(run);
}
