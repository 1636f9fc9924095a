#include "engine/quiesce.h"

// TODO(position): stubs until the drawn-material table lands.
uint32_t DrawSignatures[32];
bool LineRepetitionOn = false;
uint32_t MaterialSignature(const uint8_t[13]) { return 0; }
uint32_t MirroredSignature(const uint8_t[13]) { return 0; }
void BuildMaterialDraws() {}
int32_t MaterialDraw(const TPosition&, int16_t, int16_t) { return 0; }
