#include "engine/rules.h"

// TODO(movegen): stubs until the game rules land.
TRepSlot RepTable[RepSlots];
void ResetRepetitions(TPosition&) {}
void RecordPosition(const TPosition&) {}
int32_t RepetitionCount() { return 0; }
void FilterLegalMoves(bool) {}
