#include "engine/eval.h"

// TODO(position): stubs until the evaluation tables land.
int16_t StylePieceValue[MaxPieceCode + 1];
int16_t StyleWeight[MaxPieceCode + 1];
int16_t MobilityBonus[512];
void InitEvalTables() {}
int32_t RandomizeWeight(int32_t v) { return v; }
