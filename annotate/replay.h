// A game's main line played out on the board: every position it passes through, the
// moves in the engine's notation, and how it ends.
#pragma once

#include <string>
#include <vector>

#include "client/game.h"
#include "client/pgntree.h"

// The positions take most room: between the reading of a game and its analysis, and
// after it, they are let go (ForgetPositions) and played out again when needed.
struct TReplay {
  TGame Game;                     // the main line's moves (SAN) and positions
  std::vector<std::string> Long;  // each move in long algebraic form
  int32_t FirstPly = 0;           // the ply number of the first position
  bool EndsInMate = false;        // the last position has no legal move...
  bool EndsInStalemate = false;   // ...with, or without, the king in check
};

// Plays the main line from the initial position or the game's FEN tag. False, with the
// reason and its line, at a FEN that is no position or a move that is not legal.
bool ReplayMainLine(const TPgnGame& pgn, TReplay& replay, std::string& error, int32_t& line);
void ForgetPositions(TReplay& replay);
// The side to move before move ply (0 White, 1 Black) and the ply's number in the game.
int32_t MoverAt(const TReplay& replay, size_t ply);
int32_t PlyNumberAt(const TReplay& replay, size_t ply);
// The "position" command for the position before move ply (ply = move count: the last).
std::string PositionCommandAt(const TReplay& replay, size_t ply);
// The engine's line from the position before move ply in SAN, up to its first move
// that is not legal there.
std::vector<std::string> LineInSanAt(const TReplay& replay, size_t ply,
                                     const std::vector<std::string>& moves);
