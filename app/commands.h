// The command interpreter: one input line at a time, on the reader thread.
#pragma once

#include <string>

// Acts on one command line (without its line end). Exceptions propagate to the caller.
void HandleCommand(const std::string& line);
// Plays a space-separated list of moves on CurPos, each recorded for repetitions.
void PlayMoveList(const std::string& text);
// Reads one move in long algebraic form and makes it on CurPos; bad texts are reported
// and skipped. Moves are not checked for legality.
void ParseMove(const std::string& text);
