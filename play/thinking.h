// One search of the engine on the game's position, as the player watches it.
#pragma once

#include <cstdint>
#include <string>

#include "client/engineclient.h"
#include "client/game.h"
#include "client/uci.h"

struct TThought {
  std::string BestMove;     // long algebraic, as the engine wrote it
  TEngineInfo Last;         // its last line that begins with that move, when it wrote one
  bool HasLine = false;
  bool Searched = false;    // it reported a search depth: the move is not from a book
};

// Sends the position and the go command and waits for "bestmove": up to timeMs plus a
// margin (timeMs -1: as long as the engine keeps writing), then "stop" and the margin
// once more. While it thinks, a terminal shows its latest line in place. False, with
// the reason, when the engine exits or does not answer.
bool Think(TEngineClient& engine, const TGame& game, const std::string& go, int64_t timeMs,
           TThought& thought, std::string& failure);
// Lets the engine think without a limit, printing each of its lines (lines of them with
// MultiPV), until a key, a typed line or the end of input, then stops it. A typed line
// other than "stop" is left for the caller.
bool Analyse(TEngineClient& engine, const TGame& game, int32_t lines, std::string& failure);
