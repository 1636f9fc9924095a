// Drawing the board with the game's panel beside it, and the engine's lines.
#pragma once

#include <string>
#include <vector>

#include "client/game.h"
#include "client/uci.h"
#include "play/clocks.h"

struct TBoardStyle {
  bool Ascii = false;    // letters instead of chess figures
  bool Colour = false;   // ANSI colours for squares, pieces and the last move
  bool Flipped = false;  // the side not to move at the bottom
};

struct TPanel {
  std::string Players[2];  // who plays White and Black
  int32_t PlayerSide = 0;  // the side of the person at the keyboard
  std::string Level;
  std::string Clocks[2];
  std::string Opening;
  bool Stepping = false;  // stepping through the game's moves: the board keeps its side
};

struct TBoardDrawing {
  std::string Text;
  int32_t ClockRow[2] = {0, 0};    // the line of each side's clock in Text, from 0
  size_t ClockColumn[2] = {0, 0};  // and the column where it starts
};

// The board, side to move (after the game and while stepping through it, the player's
// side) at the bottom unless
// flipped, with the panel to its right (under it when the width leaves no room) and
// the game's state under them.
TBoardDrawing DrawBoard(const TGame& game, const TBoardStyle& style, const TPanel& panel,
                        size_t width);
// One line of the engine's thinking: depth, score from White's view, speed and the
// principal line in SAN.
std::string ThinkingLine(const TGame& game, const TEngineInfo& info);
// A score from the side to move's view as White sees it: "+0.35", "-1.20", "mate 3", "mate -2".
std::string WhiteScoreText(const TEngineInfo& info, int32_t sideToMove);
