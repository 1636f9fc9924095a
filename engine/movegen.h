// The move generator, which evaluates the position in the same sweep.
#pragma once

#include <cstdint>

#include "engine/position.h"

extern uint8_t MaxMoveScore;
extern uint8_t AttackCount[2][BoardBytes];
extern uint8_t CaptureFound[2];
extern uint8_t PromotionFlag[2];
extern uint8_t KingAttacked[2];
extern uint8_t HasCapture;
extern uint8_t HasPromotion;
extern int16_t SideScore, OppScore, StaticEval;
extern uint8_t EmitMoves;     // store the side to move's moves (1) or only evaluate (0)
extern uint8_t CaptureRule;   // value CaptureFound takes on a capture (1 for chess)

// Generates the pseudo-legal moves of CurPos at MoveTop and evaluates the position.
void GenerateMoves();
bool InPromotionZone(int32_t sq);
