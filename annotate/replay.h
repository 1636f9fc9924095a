// A game's main line played out on the board: every position it passes through, the
// moves in the engine's notation, and how it ends.
#pragma once

#include <string>
#include <vector>

#include "client/game.h"
#include "client/pgntree.h"

struct TReplay {
  TGame Game;                        // the main line's moves and positions
  std::vector<std::string> Long;     // each move in long algebraic form
  bool EndsInMate = false;           // the last position has no legal move...
  bool EndsInStalemate = false;      // ...with, or without, the king in check
};

// Plays the main line from the initial position or the game's FEN tag. False, with the
// reason and its line, at a FEN that is no position or a move that is not legal.
bool ReplayMainLine(const TPgnGame& pgn, TReplay& replay, std::string& error, int32_t& line);
// The "position" command for the position before move ply (ply = move count: the last).
std::string PositionCommandAt(const TReplay& replay, size_t ply);
// The engine's line from the position before move ply in SAN, up to its first move
// that is not legal there.
std::vector<std::string> LineInSanAt(const TReplay& replay, size_t ply, const std::vector<std::string>& moves);
