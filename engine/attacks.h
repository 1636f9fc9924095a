// Attack tests from one square, by the generator's attack rules, for the questions that
// need no full generation.
#pragma once

#include <cstdint>

// Whether a pawn, knight, bishop, rook or queen of side `by` attacks sq on CurPos: pawns
// along their capture diagonals, knights, sliders along an open line. Each of these
// would have a move capturing a piece of the other side on sq.
bool AttackedByPiece(int32_t sq, int32_t by);
// Whether a bishop, rook or queen of `by` attacks sq along the line from sq through the
// square `through` (false when the two share no line). After a move from `through`, this
// is the only attack on sq the move can have opened, unless it captured en passant.
bool AttackedThrough(int32_t sq, int32_t through, int32_t by);
// The same as AttackedByPiece, or a king of `by` next to sq: exactly the attacks the generator
// counts.
bool Attacked(int32_t sq, int32_t by);
