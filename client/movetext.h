// Moves as the player types them and as the screen shows them.
#pragma once

#include <string>
#include <vector>

#include "client/game.h"
#include "engine/position.h"

enum TMoveReading { mrNotAMove, mrMove, mrRefused };

// Reads a typed move (standard algebraic, also with small piece letters, or long
// algebraic) in the current position.
// mrRefused comes with a message naming the move and why it cannot be played.
TMoveReading ReadTypedMove(const TGame& game, const std::string& text, TMove& move,
                           std::string& message);
// The legal move of the current position written in long algebraic form, if there is one.
bool FindLongMove(const TGame& game, const std::string& text, TMove& move);
// A line of long algebraic moves from the current position in standard notation, up to
// the first one that is not legal.
std::vector<std::string> LineInSan(const TGame& game, const std::vector<std::string>& moves);
// The moves in SAN with move numbers, broken into lines of at most width characters.
std::vector<std::string> MoveListLines(const TGame& game, size_t width);
