#include "engine/notation.h"

// TODO(position): stubs until the notation lands.
std::string PieceText(int32_t) { return "?"; }
std::string SquareToText(int32_t) { return "a1"; }
std::string MoveToText(const TMove&) { return "0000"; }
std::string ScoreToText(int16_t, uint8_t) { return "cp 0"; }
