// The evaluation tables the generator's terms come from, scaled by the style options.
#pragma once

#include <cstdint>

#include "engine/position.h"

extern int16_t StylePieceValue[MaxPieceCode + 1];
extern int16_t StyleWeight[MaxPieceCode + 1];
extern int16_t MobilityBonus[512];

// For keeping the right to castle short, and long.
constexpr int32_t ShortCastleBonus = 10;
constexpr int32_t LongCastleBonus = 7;

// Rebuilds EdgeDistance, MobilityBonus and the style tables from the geometry and options.
void InitEvalTables();
// v moved by up to "Random Value" per cent either way while "Random Play" is on.
int32_t RandomizeWeight(int32_t v);
