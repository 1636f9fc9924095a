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
  TLevel Level;
  TClocks Clocks;
  TEngineClient Engine;
  TBoardStyle Style;
  int32_t EngineSide = 1;
  std::string PgnPath;        // where a finished game is saved, if anywhere
  bool Unsaved = false;       // moves played since the game was last saved there
  bool Quit = false;
  bool EngineFailed = false;
};

// Plays until "quit", the end of input or an engine that fails; answers the exit code.
int32_t RunSession(TSession& session);
