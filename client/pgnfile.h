// Games saved and loaded as PGN files.
#pragma once

#include <string>

#include "client/game.h"

// The game as PGN: the seven tags (and SetUp with FEN after a set-up position), the
// moves in SAN and the result.
std::string GameAsPgn(const TGame& game, const std::string& white, const std::string& black);
bool SaveGame(const std::string& path, const std::string& pgn, std::string& error);
// The last game of a PGN file, replayed move by move; false, with the reason, when the
// file cannot be read, holds no game or has a move that is not legal (game unchanged).
bool LoadLastGame(const std::string& path, TGame& game, std::string& error);
