#include "engine/search.h"

// TODO(search): stubs until the node search lands.
int16_t Alpha[MaxPly], Beta[MaxPly];
int32_t RemDepth[MaxPly];
uint8_t QThreshold[MaxPly];
int32_t MoveIndex[MaxPly];
int32_t MovePos[MaxPly];
uint16_t MoveCount[MaxPly];
TKeyPair KeyHistory[MaxPly];
int16_t EvalHistory[MaxPly];
uint8_t ResultKind[MaxPly];
uint8_t LineEnd[MaxPly];
uint16_t PV[MaxPly][65];
void SearchNode() {}
void SetChildScore(int16_t, uint8_t, int32_t) {}
void SetChildDraw(uint8_t, int32_t) {}
