// The checked build's assertions at the search's nodes (`make checked`): what the search
// keeps up to date move by move, against the same computed afresh, and what a node must
// leave as it found it. Every other build compiles them out.
#pragma once

#include <cstdint>

#include "engine/position.h"

#if defined(KPX_CHECKED)

// What a node's entry keeps for its exit to compare.
struct TNodeCheck {
  TPosition position;  // CurPos before the node's side switch
  TMove* moveTop;
  int32_t searchPly;
  int32_t listCount;  // the node's own list at MoveTop, which its loop must not change
  uint64_t listDigest;
};

// At the entry of the node, before anything of it runs; listCount moves lie at MoveTop.
void CheckNodeEntry(TNodeCheck& check, int32_t listCount);
// At the node's exit, after its last step: aborts with a message unless CurPos, its key
// and piece sets, MoveTop, SearchPly and the node's list are as they were at entry (not
// asked of a search that is being abandoned, which leaves the position as it stands).
void CheckNodeExit(const TNodeCheck& check);

#define KPX_CHECKED_ONLY(...) __VA_ARGS__
#else
#define KPX_CHECKED_ONLY(...)
#endif
