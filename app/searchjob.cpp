#include "app/searchjob.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "app/commandqueue.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/movegen.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/timecontrol.h"
#include "platform/platform.h"

namespace {

// Test hook: the environment variable KPX_FAIL_SEARCH_JOB, read once at start-up, makes
// every search job throw, with "before-moves" before the root moves are generated and with
// "after-moves" once they are ready. Unset (as in normal use) it does nothing.
enum TFailPoint : uint8_t { fpNone, fpBeforeMoves, fpAfterMoves };
TFailPoint FailPoint = fpNone;

void FailAt(TFailPoint point) {
  if (FailPoint == point) throw std::runtime_error("Search job failed on purpose (test hook)");
}

// Under "go infinite" a GUI expects "bestmove" only after its "stop" (or "quit"), also
// when the search has ended by itself, on a mate say. The flags are read under the lock,
// where the reader thread sets them.
void AwaitStopWhenInfinite() {
  if (TimeControl[TCSide].Kind != tkInfinite) return;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(CommandLock);
      if (StopReceived || !Running) return;
    }
    platform::SleepMs(10);
  }
}

// "bestmove" and the return to idle are one step under the command lock: once the line is
// out, the next "position" and "go" find GoMode idle. The commands that waited for the
// search run after the line, so a large table allocation never delays it.
void EndSearchJob(bool rootMovesReady) {
  std::lock_guard<std::mutex> lock(CommandLock);
  if (rootMovesReady) {
    ReportBestMove();
  } else {
    WriteLine("bestmove 0000");
  }
  GoMode = gmIdle;
  StopReceived = false;
  RunDeferredCommands();
}

}  // namespace

void ReadFailureHook() {
  const char* value = std::getenv("KPX_FAIL_SEARCH_JOB");
  if (!value) return;
  if (std::strcmp(value, "before-moves") == 0) FailPoint = fpBeforeMoves;
  if (std::strcmp(value, "after-moves") == 0) FailPoint = fpAfterMoves;
}

void SearchJob() {
  bool rootMovesReady = false;
  try {
    FailAt(fpBeforeMoves);
    PrepareRootMoves(true);
    if (RootMoveCount > 0) {
      // Should the search fail before it orders the moves, a legal move is still named.
      RootOrder[0] = 0;
      rootMovesReady = true;
      FailAt(fpAfterMoves);
      MoveTop = MoveStack;
      MoveEnd = MoveStack + MoveStackMoves;
      RunSearch();
    }
  } catch (const std::exception& e) {
    InfoString(e.what());
  }
  MoveTop = MoveStack;
  MoveEnd = MoveStack + MoveStackMoves;
  AwaitStopWhenInfinite();
  EndSearchJob(rootMovesReady);
}
