#include "app/startup.h"

#include "app/reader.h"
#include "app/searchjob.h"
#include "book/book.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/setup.h"
#include "engine/timecontrol.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/format.h"
#include "support/mathutil.h"

namespace {

void SetChessRules() {
  GameKind = gkChess;
  GameOpt.BoardWidth = 8;
  GameOpt.BoardHeight = 8;
  GameOpt.SetupNumber = 0;
  GameOpt.Reserved = 0;
  GameOpt.DropsAllowed = 0;
  GameOpt.CompulsoryCapture = 0;
  GameOpt.PromotionAllowed = 1;
}

}  // namespace

void InitEngine() {
  InstallBook();
  InitColourNames();
  ResetOptions();
  RandomizeSeed();
  LoadNumberLocale();
  InitProgramDir();
  MoveTop = MoveStack;
  MoveEnd = MoveStack + MoveStackMoves;
  ReadFailureHook();
  Running = true;
  InitOptionNames();
  SetChessRules();
  NewGame();
  CopyPosition(StartPos, GamePos);
  WriteLine("KPX " KPX_VERSION " UCI by Tevmil");
  StartClock();
}

void StartUp() {
  InitEngine();
  // Started last, so that no command is acted on before the engine is ready; a "uci"
  // already waiting on the input sees the complete option list.
  platform::StartThread(ReaderThread);
}

void MainLoop() {
  for (;;) {
    // A "go" accepted just before "quit" still gets its search and its "bestmove".
    if (GoMode == gmSearching) SearchJob();
    if (!Running) return;
    platform::SleepMs(10);
  }
}

void ShutDown() {
  ResizeHash(0);
  platform::ExitProcess(0);
}
