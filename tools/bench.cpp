// kpx-bench: runs the engine's own "go depth N" over a fixed set of positions, silently,
// and prints the nodes and time of each and in all. With "Random Play" off the node total
// is the same in every run: it is the search's signature.
//
//   kpx-bench [--depth N] [--hash MB]
//   kpx-bench --movetime MS [--hash MB]   each position for a fixed time (no signature:
//                                        the nodes depend on the machine)
//   kpx-bench --positions                 prints the positions, one per line
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/searchjob.h"
#include "engine/driver.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/setup.h"
#include "engine/timecontrol.h"
#include "platform/platform.h"

namespace {

constexpr int32_t DefaultDepth = 5;

// Openings, middlegames with and without queens, endgames, and forced mates.
constexpr const char* BenchPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 0 7",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "r1b2rk1/pp3ppp/2n1pn2/2b5/2B5/2N1PN2/PP3PPP/R1B2RK1 w - - 0 10",
    "2r2rk1/1p1nbppp/p2p4/3Pp3/4P3/1N2BP2/PP4PP/2R2RK1 w - - 0 18",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/1p1r1k2/p1pPN1p1/P3KnP1/1P6/8/3R4 b - - 0 1",
    "8/8/3P3k/8/1p6/8/1P6/1K3n2 b - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/R3Q3/8/K7/8/7k/8/8 w - - 0 1",
};

struct TBenchOptions {
  int32_t depth = DefaultDepth;
  int32_t moveTime = 0;  // ms per position; 0 searches to the depth
  int32_t hashMb = 0;
  bool listOnly = false;
};

bool ParseArguments(int argc, char** argv, TBenchOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--depth") == 0 && hasValue) {
      options.depth = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--movetime") == 0 && hasValue) {
      options.moveTime = std::atoi(argv[++i]);
      if (options.moveTime < 1) return false;
    } else if (std::strcmp(argv[i], "--hash") == 0 && hasValue) {
      options.hashMb = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--positions") == 0) {
      options.listOnly = true;
    } else {
      return false;
    }
  }
  return options.depth >= 1 && options.hashMb >= 0;
}

// The engine's start-up without the banner and the reader thread.
void PrepareEngine(const TBenchOptions& options) {
  InitColourNames();
  ResetOptions();
  InitOptionNames();
  NewGame();
  CopyPosition(StartPos, GamePos);
  StartClock();
  MoveTop = MoveStack;
  OutputMuted = true;
  // The book would answer the openings without a search.
  HandleCommand("setoption name OwnBook value false");
  HandleCommand("setoption name Hash value " + std::to_string(options.hashMb));
}

}  // namespace

int main(int argc, char** argv) {
  TBenchOptions options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: kpx-bench [--depth N | --movetime MS] [--hash MB]\n"
                 "       kpx-bench --positions\n");
    return 2;
  }
  if (options.listOnly) {
    for (const char* fen : BenchPositions) std::printf("%s\n", fen);
    return 0;
  }
  PrepareEngine(options);
  const std::string go = options.moveTime > 0 ? "go movetime " + std::to_string(options.moveTime)
                                              : "go depth " + std::to_string(options.depth);
  int64_t totalNodes = 0;
  uint32_t totalMs = 0;
  int32_t number = 0;
  for (const char* fen : BenchPositions) {
    HandleCommand("ucinewgame");
    HandleCommand(std::string("position fen ") + fen);
    HandleCommand(go);
    const uint32_t start = platform::TickCount();
    SearchJob();
    const uint32_t ms = platform::TickCount() - start;
    totalNodes += Nodes;
    totalMs += ms;
    std::printf("Position %2d: nodes %10lld  %6u ms  bestmove %s  %s\n", ++number,
                static_cast<long long>(Nodes), ms, MoveToText(RootList[RootOrder[0]]).c_str(), fen);
  }
  const long long nps = totalMs > 0 ? totalNodes * 1000 / totalMs : 0;
  std::printf("Total nodes: %lld\nTime: %u ms\nNPS: %lld\n", static_cast<long long>(totalNodes),
              totalMs, nps);
  return 0;
}
