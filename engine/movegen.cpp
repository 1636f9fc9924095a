#include "engine/movegen.h"

// TODO(movegen): stubs until the generator lands.
uint8_t MaxMoveScore;
uint8_t AttackCount[2][BoardBytes];
uint8_t CaptureFound[2];
uint8_t PromotionFlag[2];
uint8_t KingAttacked[2];
uint8_t HasCapture;
uint8_t HasPromotion;
int16_t SideScore, OppScore, StaticEval;
uint8_t EmitMoves = 1;
uint8_t CaptureRule = 1;
void GenerateMoves() { NumMoves = 0; }
bool InPromotionZone(int32_t) { return false; }
