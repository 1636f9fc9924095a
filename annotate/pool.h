// Engine processes working through the games side by side: each game goes whole to one
// engine, which is told a new game starts and so begins it with an empty table; the
// result therefore does not depend on how many engines there are or which one took it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "annotate/job.h"
#include "client/engineclient.h"

struct TEngineSetup {
  std::string Path;
  std::vector<std::string> Defaults;  // Name=Value, sent when the engine offers the option
  std::vector<std::string> Options;   // Name=Value, sent in this order after the defaults
  std::string Go;                     // the go command for every position
  int32_t SilenceMs = 0;              // an engine quiet for longer has stopped answering
};

struct TPoolEvents {
  std::function<void(size_t)> GameEnded;  // the job's index: done or failed
  std::function<void()> PositionDone;
  std::function<void()> Tick;      // some time passed
  std::function<bool()> Stopping;  // the work is no longer wanted
};

// Starts up to count engines (at least one must start); error says why none did. The
// engines' name (its "id name") comes back in name.
bool StartPool(const TEngineSetup& setup, int32_t count, std::string& name, std::string& error);
// The options asked for (Name=Value) that the started engines do not offer: they are
// sent all the same, but the engine will most likely pass them over.
std::vector<std::string> OptionsNotOffered();
// Searches every position of the waiting jobs until all are done or failed, or an
// interrupt arrives or the caller stops wanting them (jobs still running are then left
// as they are).
void RunPool(std::vector<TGameJob>& jobs, const TPoolEvents& events);
// Ends every engine process.
void StopPool();
// Whether an interrupt, a termination request or a hang-up has come (the signals are
// caught from the start of the program); once come, it stays.
bool InterruptRequested();
