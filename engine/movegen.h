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
extern TSquare KingSquare[2];  // the side's king when it has exactly one, else 0
extern uint8_t EmitMoves;      // store the side to move's moves (1) or only evaluate (0)
extern uint8_t CaptureRule;    // value CaptureFound takes on a capture (1 for chess)

// The end of the room for the list at MoveTop: the generator stores no record at or
// beyond it. Whoever points MoveTop into a buffer sets it to that buffer's end (moving
// MoveTop within the same buffer leaves it valid). Moves that find no room are dropped,
// but still count for the flags and the evaluation.
extern TMove* MoveEnd;

// Bit of PromotionFlag set when a pawn of that side can reach its promotion rank.
constexpr uint8_t PromotionBit = 2;

// The generator's outputs, its switches and the cursors of the move list: what a
// generation in the middle of the search (a report's replay of a line, the table's line
// walk) saves first and restores after, so that the search finds all of it as it left it.
struct TGeneratorState {
  TMove* Top;
  TMove* End;
  TMove* Move;
  int32_t Count;
  uint8_t MaxScore;
  uint8_t Attacks[2][BoardBytes];
  uint8_t Captures[2], Promotions[2], KingInCheck[2];
  TSquare Kings[2];
  uint8_t AnyCapture, AnyPromotion, Emit, Rule;
  int16_t Side, Opp, Eval;
};
void SaveGeneratorState(TGeneratorState& state);
void RestoreGeneratorState(const TGeneratorState& state);

// Generates the pseudo-legal moves of the side to move of CurPos at MoveTop (when
// EmitMoves is set; NumMoves gets their number) and, in the same sweep, counts both
// sides' attacks, notices checks, captures and promotions, and evaluates the position
// (SideScore, OppScore, StaticEval). CurPos and SideTable are unchanged on return.
void GenerateMoves();
// GenerateMoves for the search, which never reads the side to move's attack counts:
// those are left cleared; every other output is the same.
void GenerateForSearch();
// The generator's first pass for `side` as the opponent of the side to move, square by
// square as on boards that bitboards do not describe: the same outputs as
// OpponentPassBits, for the tests that hold the two against each other on 8 x 8. Counts
// onto AttackCount[side] and sets the flags it finds, so the caller clears them first.
int16_t OpponentPassSquares(int32_t side);
// Whether sq lies on the promotion rank of the side to move.
bool InPromotionZone(int32_t sq);
