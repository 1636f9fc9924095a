// Games saved and loaded as PGN files.
#pragma once

#include <cstdint>
#include <string>

#include "client/game.h"

struct TGameTags {
  std::string White, Black;
  std::string TimeControl;  // the value of a TimeControl tag; empty for none
  std::string Termination;  // the value of a Termination tag; empty for none
};

// The game as PGN: the seven tags, TimeControl and Termination when given (and SetUp with
// FEN after a set-up position), the moves in SAN and the result.
std::string GameAsPgn(const TGame& game, const TGameTags& tags);
// Adds the PGN text to the end of the file, or makes the file. The whole new file is
// written beside the old one and renamed over it, so that an interrupted save leaves the
// games that were there. appended says whether the file held anything before.
bool AppendGame(const std::string& path, const std::string& pgn, bool& appended,
                std::string& error);
// Game number (1 for the first; 0 for the last) of a PGN file, replayed move by move,
// and the number of games the file holds; false, with the reason, when the file cannot
// be read, holds no such game or has a move that is not legal (game unchanged).
bool LoadGame(const std::string& path, int32_t number, TGame& game, int32_t& games,
              std::string& error);
