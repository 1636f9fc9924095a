// The command interpreter: one input line at a time, on the reader thread.
#pragma once

#include <string>

void HandleCommand(const std::string& line);
void PlayMoveList(const std::string& text);
void ParseMove(const std::string& text);
