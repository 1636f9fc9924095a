// Opening names for the game's moves, from the names file beside the engine.
#pragma once

#include <string>
#include <vector>

// Reads the code TAB name TAB moves lines; a missing file leaves no names.
void LoadOpeningNames(const std::string& path);
bool HasOpeningNames();
// "C42 Petrov Defence" for the moves so far (long algebraic, from the initial position):
// the name all the lines the game still follows share, else that of the longest line
// it has gone through, else what the game was called before its last move; empty when
// no line names it.
std::string OpeningName(const std::vector<std::string>& moves);
