// The alpha-beta node procedure, its per-ply arrays and the score scale.
#pragma once

#include <cstdint>

constexpr int16_t ScoreInfinite = 32767;
constexpr int16_t ScoreNone = -32768;
constexpr int16_t MateThreshold = 32734;
constexpr int32_t MaxPly = 66;  // plies 0..65
constexpr int32_t AspirationMargin = 32;

// Mate scores count from the root: the side that mates at ply p scores MateScoreAt(p),
// the side mated there MatedScoreAt(p), so that a nearer mate is worth more. A score
// beyond MateThreshold either way is a mate, MateDistance(score) moves away ("mate N").
constexpr int32_t MateScoreAt(int32_t ply) { return ScoreInfinite - ply / 2; }
constexpr int32_t MatedScoreAt(int32_t ply) { return -ScoreInfinite + ply / 2; }
constexpr int32_t MateDistance(int32_t score) {
  return score < 0 ? ScoreInfinite + score : ScoreInfinite - score;
}

// How a score stands to the true one: exact, a lower bound (the search failed high) or an
// upper bound (it failed low).
enum TScoreBound : uint8_t { sbExact = 0, sbLower = 1, sbUpper = 2 };

enum TScoreKind : uint8_t {
  skSearched = 0,
  skFutility = 2,
  skCutoff = 3,
  skIterPlyLimit = 4,
  skNullNoMoves = 5,
  skStandPat = 6,
  skSelective = 7,
  skGameRepetition = 8,
  skLineRepetition = 9,
  skPlyLimit = 10,
  skMate = 11,
  skNoMaterial = 12,
  skMaterialDraw = 14,
  skStalemate = 15,
  skMoveCountDraw = 16
};

// Whether a result ends in a repetition within the line or in the move-count draw: it
// belongs to the way its position was reached, and the table keeps none such.
inline bool DrawOfTheLine(uint8_t kind) {
  return kind == skLineRepetition || kind == skMoveCountDraw;
}

struct TKeyPair {
  uint32_t Lo, Hi;
};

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

// Searches the node of ply SearchPly + 1: its window is in Alpha/Beta of that ply, its list
// of MoveCount moves at MoveTop, and CurPos holds it with its own side to move. Leaves
// the node's score in Alpha, its line in ResultKind, LineEnd and PV, and CurPos, SearchPly
// and MoveTop as they were, unless StopCode ended the search.
void SearchNode();
// Whether the node of this ply, whose side to move is mover, tries the null move first:
// never at the root, after a null move, in check or in the quiescence search.
bool NullMoveAllowed(int32_t ply, int32_t mover);
// The result of the child of the node at SearchPly, from the child's view.
void SetChildScore(int16_t score, uint8_t kind, int32_t lineEnd);
// A drawn child: "Draw Score" for the side that moves at the root, negated for the other.
void SetChildDraw(uint8_t kind, int32_t lineEnd);
