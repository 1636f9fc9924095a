// Attack tests from one square, by the generator's attack rules, for the questions that
// need no full generation.
#pragma once

#include <cstdint>

// Whether a pawn, knight, bishop, rook or queen of side `by` attacks sq on CurPos: pawns
// along their capture diagonals, knights, sliders along an open line. Each of these
// would have a move capturing a piece of the other side on sq.
bool AttackedByPiece(int32_t sq, int32_t by);
// The same, or a king of `by` next to sq: exactly the attacks the generator counts.
bool Attacked(int32_t sq, int32_t by);
