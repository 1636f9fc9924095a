// The new-game set-up (geometry, keys, start position, tables) and the position text reader.
#pragma once

#include <cstdint>
#include <string>

// Rebuilds geometry, keys, side tables, StartPos and the evaluation tables for the board
// size of GameOpt; leaves CurPos = StartPos with side 0 to move.
void NewGame();
// Reads a six-field position text from text[pos] (1-based) into FenPos. Leaves pos after
// the last field read; messages gets one line (ending in LF) per problem met.
void ReadPositionText(const std::string& text, int32_t& pos, std::string& messages);
