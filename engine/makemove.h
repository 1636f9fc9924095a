// Making and unmaking the move at CurMove on CurPos, with incremental keys.
#pragma once

#include <cstdint>

void MakeMove();
void UnmakeMove();
void MovePieceHashed(int32_t a, int32_t b);
