// Move and score text in the protocol's long algebraic form.
#pragma once

#include <cstdint>
#include <string>

#include "engine/position.h"

std::string PieceText(int32_t code);
std::string SquareToText(int32_t sq);
std::string MoveToText(const TMove& move);
std::string ScoreToText(int16_t score, uint8_t bound);
