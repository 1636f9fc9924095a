#include "engine/makemove.h"

// TODO(position): stubs until make/unmake lands.
void MakeMove() {}
void UnmakeMove() {}
void MovePieceHashed(int32_t, int32_t) {}
