// The engine's own rules, run inside the test program, as the referee of what an engine
// process answers: the legal moves of a position given as a "position" command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRefereeView {
  std::vector<std::string> legal;  // the legal moves in the engine's notation
  bool inCheck = false;            // the side to move is in check
  int32_t halfMoveClock = 0;
  uint64_t key = 0;    // the position's hash key, side to move included
  int32_t pieces = 0;  // pieces on the board, kings included
};

// Sets the position up as the engine would for the command ("position startpos moves
// e2e4", "position fen ..."), and lists its legal moves. Safe to call from several threads.
TRefereeView Referee(const std::string& positionCommand);
// Whether move is among the legal moves of the view.
bool IsLegal(const TRefereeView& view, const std::string& move);
