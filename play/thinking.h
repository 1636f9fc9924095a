// One search of the engine on the game's position, as the player watches it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/engineclient.h"
#include "client/game.h"
#include "client/uci.h"
#include "play/clocks.h"

struct TThought {
  std::string BestMove;  // long algebraic, as the engine wrote it
  TEngineInfo Last;      // its last line that begins with that move, when it wrote one
  bool HasLine = false;
  bool Searched = false;  // it reported a search depth: the move is not from a book
};

// How a wait for the engine ended: with its move, with the flag of the side to move
// fallen (its move then came after "stop"), with a signal to leave the program, or with
// an engine that exited or did not answer.
enum TThinkEnd { tkMove, tkFlagFell, tkLeave, tkFailed };

// What a wait for the engine watches besides it: the clocks (the running one may fall),
// and what the screen shows of them once a second.
struct TClockWatch {
  const TClocks& Clocks;
  const TLevel& Level;
  std::function<void()> EverySecond;
};

// Sends the position and the go command and waits for "bestmove": on the clock level
// until the flag falls, else up to timeMs plus a margin (timeMs -1: as long as the engine
// keeps writing), then "stop" and the margin once more. The interrupt key and Esc send
// "stop" at once: the engine plays its best move so far. While it thinks, a terminal
// shows the time spent and its latest line in place. failure says why for tkFailed.
TThinkEnd Think(TEngineClient& engine, const TGame& game, const std::string& go, int64_t timeMs,
                const TClockWatch& watch, TThought& thought, std::string& failure);
// Lets the engine think without a limit, until a key, the interrupt key, a typed line or
// the end of input, then stops it. A terminal shows the latest of the lines (lines of
// them with MultiPV) in place, other output gets every line. A typed line other than
// "stop" is left for the caller. tkMove when it ended as asked.
TThinkEnd Analyse(TEngineClient& engine, const TGame& game, int32_t lines, TThought& thought,
                  std::string& failure);
