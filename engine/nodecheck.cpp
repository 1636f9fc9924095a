/*
 * Under KPX_CHECKED, snapshots the position, move stack and a digest of the move list on entering
 * a search node, then compares the live globals with them on exit, aborting at the first mismatch.
 * Both calls need the same TNodeCheck, and MoveTop must already point at the node's list on entry.
 */
#include "engine/nodecheck.h"

#if defined(KPX_CHECKED)

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/driver.h"
#include "engine/flags.h"

namespace {

uint64_t ListDigest(const TMove* list, int32_t count) {
  uint64_t digest = 14695981039346656037u;  // FNV-1a
  const auto* bytes = reinterpret_cast<const uint8_t*>(list);
  // Hashes raw records, so a change to their unused bytes counts too; a count of 0 returns the
  // starting value.
  for (size_t i = 0; i < sizeof(TMove) * static_cast<size_t>(count); ++i)
    digest = (digest ^ bytes[i]) * 1099511628211u;
  return digest;
}

void Require(bool holds, const char* what, const TNodeCheck& check) {
  if (holds) return;
  std::fprintf(stderr, "checked build: %s at the exit of a node of ply %d\n", what,
               static_cast<int>(check.searchPly + 1));
  std::abort();
}

}  // namespace

void CheckNodeEntry(TNodeCheck& check, int32_t listCount) {
  check.position = CurPos;
  check.moveTop = MoveTop;
  check.searchPly = SearchPly;
  check.listCount = listCount;
  check.listDigest = ListDigest(MoveTop, listCount);
}

void CheckNodeExit(const TNodeCheck& check) {
  // Once a stop code is set nothing is compared, so a node left then need not have restored its
  // state.
  if (StopCode != scRunning) return;
  // Recomputing on a copy leaves CurPos's incrementally kept values intact for the comparison.
  TPosition fresh = CurPos;
  ComputeHash(fresh);
  Require(KeyWord(fresh) == KeyWord(CurPos), "the key differs from a fresh hash", check);
  ComputePieceSets(fresh);
  Require(std::memcmp(fresh.PieceSets, CurPos.PieceSets, sizeof fresh.PieceSets) == 0 &&
              std::memcmp(fresh.ListSet, CurPos.ListSet, sizeof fresh.ListSet) == 0,
          "the piece sets differ from a fresh count", check);
  Require(SamePosition(CurPos, check.position), "the position is not restored", check);
  Require(std::memcmp(SideTable, SideTables[CurPos.SideToMove], sizeof(TSideTable)) == 0,
          "the side table is not the side to move's", check);
  Require(MoveTop == check.moveTop && SearchPly == check.searchPly,
          "the move stack is not restored", check);
  // MoveTop has just been matched, so this digest covers the same records as at entry.
  Require(ListDigest(MoveTop, check.listCount) == check.listDigest, "the node's move list changed",
          check);
}

#endif
