#include "app/commands.h"

// TODO(frontend): stubs until the interpreter lands.
void HandleCommand(const std::string&) {}
void PlayMoveList(const std::string&) {}
void ParseMove(const std::string&) {}
