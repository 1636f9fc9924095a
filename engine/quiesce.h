// Leaf rules of the search: quiescence threshold, futility, selective cut and the draws
// it recognises, with the drawn-material signatures.
#pragma once

#include <cstdint>

#include "engine/position.h"

extern uint32_t DrawSignatures[32];
extern bool LineRepetitionOn;

uint32_t MaterialSignature(const uint8_t counts[13]);
uint32_t MirroredSignature(const uint8_t counts[13]);
void BuildMaterialDraws();
// 0 not drawn, 1 drawn material, 2 drawn with little material.
int32_t MaterialDraw(const TPosition& pos, int16_t sideScore, int16_t oppScore);
