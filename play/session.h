// A game between the player and the engine: the turns, the commands and the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/engineclient.h"
#include "client/game.h"
#include "play/board.h"
#include "play/clocks.h"

struct TSession {
  TGame Game;
  TGame Later;  // while stepping back through a game: the game as far as it went
  TLevel Level;
  TClocks Clocks;
  TEngineClient Engine;
  TBoardStyle Style;
  int32_t EngineSide = 1;
  std::string PlayerName;  // for the PGN tags
  std::string PgnPath;     // where a game is saved when it ends or is left, if anywhere
  bool Unsaved = false;    // moves played since the game was last saved there
  bool Quit = false;
  bool EngineFailed = false;
  bool EngineScoreKnown = false;
  int32_t EngineScore = 0;  // of the engine's last move, in centipawns from its side
  int64_t BoardLine = -1;   // where the last board was drawn on the screen
  TBoardDrawing Drawing;
};

// Plays until "quit", the end of input, a signal or an engine that fails; answers the
// exit code.
int32_t RunSession(TSession& session);
