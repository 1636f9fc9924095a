// Leaf rules of the search: quiescence threshold, futility, selective cut and the draws
// it recognises, with the drawn-material signatures.
#pragma once

#include <cstdint>

#include "engine/position.h"

extern uint32_t DrawSignatures[32];
extern bool LineRepetitionOn;

// Signature of a material set: counts of the codes -6..6 (index code + 6). The mirrored
// one is the signature of the same set with the colours exchanged.
uint32_t MaterialSignature(const uint8_t counts[13]);
uint32_t MirroredSignature(const uint8_t counts[13]);
// Stores the signatures of the drawn sets (both colourings); needs the piece keys.
void BuildMaterialDraws();
// 0 not drawn, 1 drawn material, 2 drawn with little material.
int32_t MaterialDraw(const TPosition& pos, int16_t sideScore, int16_t oppScore);
