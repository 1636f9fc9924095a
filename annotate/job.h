// One game of the input on its way through the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annotate/judgement.h"
#include "annotate/replay.h"
#include "client/pgntree.h"

// The engine's answer for one position.
struct TSearchResult {
  TScore Score;                   // from the side to move's view
  std::string BestMove;           // long algebraic
  std::vector<std::string> Line;  // its principal line, the best move first
};

enum TJobState { jsPassThrough, jsWaiting, jsRunning, jsDone, jsFailed };

struct TGameJob {
  int32_t Number = 0;  // 1-based over all the input
  std::string Source;  // the file it came from
  TPgnGame Pgn;
  TReplay Replay;
  TJobState State = jsWaiting;
  std::string Failure;                 // why it was not annotated
  std::vector<TSearchResult> Results;  // the positions searched so far, in order
};

// How many positions of the game go to the engine: every one before a move, and the
// last unless the game ends there with no legal move.
size_t PositionsToSearch(const TGameJob& job);
