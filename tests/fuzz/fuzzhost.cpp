#include "fuzzhost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/commands.h"
#include "app/searchjob.h"
#include "app/startup.h"
#include "book/book.h"
#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/setup.h"
#include "engine/timecontrol.h"
#include "support/files.h"

namespace {

// Room for one ply's moves in the perft lists; the generator drops what does not fit.
constexpr int32_t PerftRoom = 4096;
TMove PerftLists[2][PerftRoom];

// A search still running after this long gets a "stop", as a GUI would send it: the first
// iteration runs to its end whatever the limit, and on a board full of queens that can
// take seconds.
constexpr int64_t StopAfterMs = 2000;
std::atomic<int64_t> SearchStartedMs{0};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Watchdog() {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int64_t started = SearchStartedMs.load();
    if (started != 0 && NowMs() - started > StopAfterMs) StopCode = scStopped;
  }
}

constexpr uint8_t DepthCap = 3;
constexpr uint8_t MatePliesCap = 4;
constexpr int64_t NodeCap = 2000;

// A book whose every slot is taken, none by a position of the game: each probe of it must
// end after one round of the table.
constexpr const char* FullBookName = "fuzz-full-book.bin";

void WriteFullBook() {
  std::FILE* file = std::fopen((ProgramDir + FullBookName).c_str(), "wb");
  if (file == nullptr) return;
  for (uint32_t slot = 0; slot < BookSlots; ++slot) {
    TBookEntry entry{slot * 2654435761u + 1, 1, 0, uint16_t(slot % 7)};
    std::fwrite(&entry, sizeof entry, 1, file);
  }
  std::fclose(file);
}

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// A table size above 1 MB, or a book file the input names, could exhaust the memory or
// block on a device; the name parsing itself is left as it came.
std::string Bounded(const std::string& line) {
  if (!StartsWith(line, "setoption")) return line;
  size_t value = line.find("value");
  if (value == std::string::npos) return line;
  if (line.find("Hash") != std::string::npos && line.find("Clear") == std::string::npos) {
    size_t digit = line.find_first_of("123456789", value);
    return line.substr(0, value) + (digit == std::string::npos ? "value 0" : "value 1");
  }
  if (line.find("Book File") != std::string::npos) {
    bool full = (line.size() & 1) != 0;
    return line.substr(0, value) + "value " + (full ? FullBookName : "fuzz-no-book.bin");
  }
  return line;
}

// Every limit becomes one that ends after a few thousand nodes or a few plies, so
// that an input cannot make the fuzzer wait for a clock.
void BoundLimits() {
  TTimeControl& tc = TimeControl[TCSide];
  if (tc.Kind == tkDepth) {
    tc.Depth = std::min(tc.Depth, DepthCap);
  } else if (tc.Kind == tkMate) {
    tc.MatePlies = std::min(tc.MatePlies, MatePliesCap);
  } else {
    tc.Kind = tkFixed;
    tc.ByNodes = true;
    tc.Nodes = std::clamp<int64_t>(tc.Nodes, 0, NodeCap);
  }
  ComputeLimits();
}

int32_t LegalMoves(int32_t ply) {
  MoveTop = PerftLists[ply];
  MoveEnd = MoveTop + PerftRoom;
  GenerateMoves();
  FilterLegalMoves(false);
  return NumMoves;
}

}  // namespace

void FuzzHostInit() {
  OutputMuted = true;
  InitEngine();
  WriteFullBook();
  std::thread(Watchdog).detach();
}

void FuzzHostReset() {
  Running = true;
  GoMode = gmIdle;
  StopCode = scRunning;
  DebugMode = false;
  ResetOptions();
  ResizeHash(0);
  BookLoaded = false;
  GameOpt.BoardWidth = 8;
  GameOpt.BoardHeight = 8;
  NewGame();
  CopyPosition(StartPos, GamePos);
}

void FuzzHostCommand(std::string line) {
  HandleCommand(Bounded(line));
  if (GoMode == gmSearching) {
    BoundLimits();
    SearchStartedMs = NowMs();
    SearchJob();
    SearchStartedMs = 0;
  }
  // "quit" ends this input's session; the next command finds the engine running again.
  Running = true;
}

void FuzzHostShallowGo(uint8_t selector) {
  static const char* const Commands[] = {"go depth 2", "go nodes 2000", "go mate 1"};
  FuzzHostCommand(Commands[selector % 3]);
}

uint64_t FuzzHostPerft2() {
  CopyPosition(GamePos, CurPos);
  const uint32_t lo = CurPos.HashLo, hi = CurPos.HashHi;
  const int32_t count = LegalMoves(0);
  uint64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    TMove* move = &PerftLists[0][i];
    TUndo undo;
    CurMove = move;
    MakeMove(undo);
    SwitchSide();
    total += uint64_t(LegalMoves(1));
    SwitchSide();
    CurMove = move;
    UnmakeMove(undo);
  }
  if (CurPos.HashLo != lo || CurPos.HashHi != hi) std::abort();
  MoveTop = MoveStack;
  MoveEnd = MoveStack + MoveStackMoves;
  return total;
}
