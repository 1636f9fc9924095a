// The rules the search applies to the child of a node before searching it: the quiescence
// threshold, futility, the selective cut and the draws it recognises, with the
// drawn-material signatures.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/search.h"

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

// The leaf rules the search applies to the child of its node at ply p, after the move
// and the child's generation.

// The least generator score a move needs at the child of a node with this remaining
// depth: 0 above the horizon, 130 at it, 4 more for each ply below it, at most 255.
// Which moves pass depends on the generator's score scale (TPass::Record): a quiet move
// scores 127 - EdgeDistance[from] + EdgeDistance[to] on a square no enemy attacks, which
// reaches 130 on the 8 x 8 board for a move from the edge into the centre (more on
// larger boards), and less on an attacked square; a capture of an undefended piece scores
// 128 + victim / 32 (131 and up), of a defended one 128 + (victim - mover) / 32; a
// promotion adds (new piece - mover) / 32, 24 for a queen. So at the horizon the children
// search every capture of an undefended piece, the defended captures that win at least 64,
// every promotion to a queen and those quiet moves into the centre; one ply below, no quiet
// move of the 8 x 8 board. A change of either scale changes what the quiescence search
// sees, and with it the bench signatures.
inline uint8_t QuiescenceThreshold(int32_t remDepth) {
  if (remDepth > 0) return 0;
  return static_cast<uint8_t>(std::min(255, 130 - remDepth / 64));
}
// With "Futility Pruning" on: a child not in check, with at most one ply left, whose
// evaluation from the node's view is below the node's alpha, is scored by it.
inline bool FutilityCut(int32_t ply, bool childInCheck) {
  // No margin: the child's own evaluation must already fall short of alpha.
  return OptionValue(opFutilityPruning) != 0 && RemDepth[ply] <= 256 && !childInCheck &&
         -StaticEval < Alpha[ply];
}
// Whether a quiet child's evaluation lies far from the root's bound, measured by its
// remaining depth and "Selectivity".
bool FarFromRootBound(int32_t ply);
// With "Selectivity" above 0: a quiet child whose evaluation lies far from the root's
// bound is scored by it.
inline bool SelectiveCut(int32_t ply) {
  return OptionValue(opSelectivity) != 0 && FarFromRootBound(ply);
}
// 0 when the half-move clock tells how far back the line can repeat a position: in
// chess without drops a capture or a pawn move can never be taken back, and from a root
// clock that is not negative the clock cannot wrap within a line. Otherwise the top bit,
// which makes every clock reach back to the root.
extern uint32_t LineClockMask;
// Sets LineClockMask for a search from root.
void PrepareLineRepetition(const TPosition& root);

// Whether the key of the child equals a key the line's nodes 1 to p - 1 saved at entry.
// Each node saves its key after its side switch, so that saved key holds the other side
// to move; taking the side key out of the child's compares positions with the same side
// to move, which is what a repetition is. The side alternates from ply to ply, so only
// every second node can hold the child's position, and none before the last move that
// cannot be taken back: the child stands at ply + 1, as many plies after it as the clock
// counts.
inline bool LineRepetition(int32_t ply) {
  const uint32_t since = uint32_t(CurPos.HalfMoveClock) | LineClockMask;
  const int32_t first = ply + 1 - int32_t(std::min(since, uint32_t(ply)));
  int32_t i = ply - 1;
  if (i < first) return false;
  const uint64_t key = KeyWord(CurPos) ^ KeyWord(SideKey);
  for (; i >= first; i -= 2) {
    if (KeyWord(KeyHistory[i]) == key) return true;
  }
  return false;
}
