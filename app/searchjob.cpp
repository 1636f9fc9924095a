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

namespace {

// Test hook: the environment variable KPX_FAIL_SEARCH_JOB, read once at start-up, makes
// every search job throw, with "before-moves" before the root moves are generated and with
// "after-moves" once they are ready. Unset (as in normal use) it does nothing.
enum TFailPoint : uint8_t { fpNone, fpBeforeMoves, fpAfterMoves };
TFailPoint FailPoint = fpNone;

void FailAt(TFailPoint point) {
  if (FailPoint == point) throw std::runtime_error("Search job failed on purpose (test hook)");
}

// "bestmove" and the return to idle are one step under the command lock: once the line is
// out, the next "position" and "go" find GoMode at 0. The commands that waited for the
// search run after the line, so a large table allocation never delays it.
void EndSearchJob(bool rootMovesReady) {
  std::lock_guard<std::mutex> lock(CommandLock);
  if (rootMovesReady) {
    ReportBestMove();
  } else {
    WriteLine("bestmove 0000");
  }
  GoMode = 0;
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
  EndSearchJob(rootMovesReady);
}
