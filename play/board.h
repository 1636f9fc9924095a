// Drawing the board with the game's panel beside it, and the engine's lines.
#pragma once

#include <string>
#include <vector>

#include "client/game.h"
#include "client/uci.h"
#include "play/clocks.h"

struct TBoardStyle {
  bool Ascii = false;     // letters instead of chess figures
  bool Colour = false;    // ANSI colours for squares, pieces and the last move
  bool Flipped = false;   // the side not to move at the bottom
};

struct TPanel {
  std::string Players[2];   // who plays White and Black
  int32_t PlayerSide = 0;   // the side of the person at the keyboard
  std::string Level;
  std::string Clocks[2];
  std::string Opening;
};

// The board, side to move (after the game, the player's side) at the bottom unless
// flipped, with the panel to its right and the game's state under it.
std::string DrawBoard(const TGame& game, const TBoardStyle& style, const TPanel& panel);
// One line of the engine's thinking: depth, score from White's view, speed and the
// principal line in SAN.
std::string ThinkingLine(const TGame& game, const TEngineInfo& info);
// A score from the side to move's view as White sees it: "+0.35", "-1.20", "mate 3", "mate -2".
std::string WhiteScoreText(const TEngineInfo& info, int32_t sideToMove);
