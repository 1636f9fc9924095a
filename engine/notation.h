// Move and score text in the protocol's long algebraic form.
#pragma once

#include <cstdint>
#include <string>

#include "engine/position.h"

// The letter(s) of a piece, alike for both sides; "0" empty, "_" off the board, "?" unknown.
std::string PieceText(int32_t code);
// File letter and rank number, a1 to h8 on the chess board.
std::string SquareToText(int32_t sq);
// Long algebraic text: e2e4, e7e8q, N@e4, "0000" for a null move.
std::string MoveToText(const TMove& move);
// The score part of an info line: "cp N" or "mate N", with " lowerbound" for bound 1 and
// " upperbound" for bound 2; empty for no score and for an infinite one.
std::string ScoreToText(int16_t score, uint8_t bound);
