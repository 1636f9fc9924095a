// The alpha-beta node procedure, its per-ply arrays and the score scale.
#pragma once

#include <cstdint>

constexpr int16_t ScoreInfinite = 32767;
constexpr int16_t ScoreNone = -32768;
constexpr int16_t MateThreshold = 32734;
constexpr int32_t MaxPly = 66;    // plies 0..65
constexpr int32_t AspirationMargin = 32;

enum TScoreKind : uint8_t {
  skSearched = 0, skFutility = 2, skCutoff = 3, skIterPlyLimit = 4, skNullNoMoves = 5,
  skStandPat = 6, skSelective = 7, skGameRepetition = 8, skLineRepetition = 9,
  skPlyLimit = 10, skMate = 11, skNoMaterial = 12, skMaterialDraw = 14, skStalemate = 15,
  skMoveCountDraw = 16
};

struct TKeyPair { uint32_t Lo, Hi; };

extern int16_t Alpha[MaxPly], Beta[MaxPly];
extern int32_t RemDepth[MaxPly];
extern uint8_t QThreshold[MaxPly];
extern int32_t MoveIndex[MaxPly];
extern int32_t MovePos[MaxPly];
extern uint16_t MoveCount[MaxPly];
extern TKeyPair KeyHistory[MaxPly];
extern int16_t EvalHistory[MaxPly];
extern uint8_t ResultKind[MaxPly];
extern uint8_t LineEnd[MaxPly];
extern uint16_t PV[MaxPly][65];

void SearchNode();
void SetChildScore(int16_t score, uint8_t kind, int32_t lineEnd);
void SetChildDraw(uint8_t kind, int32_t lineEnd);
