#include "engine/hash.h"

#include <algorithm>
#include <cstring>

#include "engine/driver.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"
#include "engine/search.h"
#include "platform/platform.h"
#include "support/format.h"
#include "support/mathutil.h"

THashEntry* HashTable = nullptr;
uint32_t HashEntries = 0, HashMask = 0, HashAllocated = 0, HashCapacity = 0, HashFilled = 0;
uint8_t HashGeneration = 0;

namespace {

constexpr uint64_t EntryBytes = sizeof(THashEntry);

THashEntry& EntryOf(const TPosition& pos) { return HashTable[pos.HashLo & HashMask]; }

// Mate scores count moves from the root: mating with the move at ply q scores
// ScoreInfinite - (q + 1) / 2, being mated after it -ScoreInfinite + (q + 1) / 2. The
// table counts them from the position filed, whose side to move moves at `ply`, so that
// a mate read at another ply keeps its true distance. Scores are from that side's view.
// A bound of the window beyond any mate that can happen is cut to the score range.
int16_t MateFromPosition(int16_t score, int32_t ply) {
  int32_t s = score;
  if (s >= MateThreshold) {
    s += (ply + 1) / 2;
  } else if (s <= -MateThreshold) {
    s -= ply / 2;
  }
  return int16_t(std::clamp<int32_t>(s, -ScoreInfinite, ScoreInfinite));
}

int16_t MateFromRoot(int16_t score, int32_t ply) {
  if (score >= MateThreshold) return int16_t(score - (ply + 1) / 2);
  if (score <= -MateThreshold) return int16_t(score + ply / 2);
  return score;
}

bool IsCurrent(const THashEntry& e) { return e.Kind >> HashKindBits == HashGeneration; }

// Whether the entry's score, from the child's view, decides the child's window.
bool Settles(THashKind kind, int16_t score, int32_t low, int32_t high) {
  switch (kind) {
    case HashResult:
      return true;
    case HashLowerBound:
      return score >= high;
    case HashUpperBound:
      return score <= low;
    default:
      return false;
  }
}

// Moves the block to n entries, keeping the first min(n, HashAllocated) and
// emptying the rest. False when the memory cannot be had; the old block is then
// untouched.
bool ReallocateTable(uint64_t n) {
  if (n == HashAllocated) return true;
  void* block = nullptr;
  if (n != 0) {
    // The new block comes zeroed and resident, so the next search takes no page faults.
    block = platform::AllocateTable(n * EntryBytes);
    if (block == nullptr) return false;
    if (HashTable != nullptr)
      std::memcpy(block, HashTable, size_t(std::min<uint64_t>(n, HashAllocated)) * EntryBytes);
  }
  platform::FreeTable(HashTable, uint64_t(HashAllocated) * EntryBytes);
  HashTable = static_cast<THashEntry*>(block);
  return true;
}

void ReportSize(uint32_t ms) {
  if (HashEntries == 0) {
    InfoString("Hash freed at " + MsToStr(ms, tdSeconds));
    return;
  }
  InfoString("Hash tables " + NumToStr(HashEntries) + " / " + NumToStr(HashCapacity) +
             " positions in " + SizeToStr(int64_t(HashEntries) * int64_t(EntryBytes)) + " / " +
             SizeToStr(int64_t(HashCapacity) * int64_t(EntryBytes)) + " allocated at " +
             MsToStr(ms, tdSeconds));
}

}  // namespace

void ReadMemoryLimit() {
  // Kept within 32 bits: a machine with more free memory than that many entries
  // would otherwise wrap to a tiny capacity.
  const uint64_t capacity = platform::AvailableMemory() / 2 / EntryBytes + HashAllocated;
  HashCapacity = uint32_t(std::min<uint64_t>(capacity, UINT32_MAX));
}

void ResizeHash(uint32_t requested) {
  uint64_t n = requested;
  if (n != 0) n = std::max<uint64_t>(1, uint64_t(1) << CeilLog2(uint32_t(2 * n / 3 + 1)));
  while (n > HashCapacity) n /= 2;
  HashFilled = 0;
  const uint32_t t0 = platform::TickCount();
  // Short of memory the table takes half the size, and so on; a block it already
  // holds is never given up for want of a larger one.
  while (!ReallocateTable(n)) {
    if (n <= HashAllocated) {
      n = HashAllocated;
      break;
    }
    n /= 2;
  }
  const uint32_t ms = platform::TickCount() - t0;
  HashAllocated = uint32_t(n);
  HashEntries = uint32_t(n);
  HashMask = n == 0 ? 0 : uint32_t(n - 1);
  ReportSize(ms);
}

void ClearHash() {
  const uint32_t t0 = platform::TickCount();
  // Zeroed in place: the pages stay resident for the next search.
  if (HashTable != nullptr) std::memset(HashTable, 0, size_t(HashAllocated) * EntryBytes);
  HashFilled = 0;  // the fill counts stores into empty entries: all of them are empty again
  InfoString("Hash cleared at " + MsToStr(platform::TickCount() - t0, tdSeconds));
}

void NewHashGeneration() {
  HashGeneration = uint8_t((HashGeneration + 1) & (0xFF >> HashKindBits));
}

bool ProbeHash(int32_t ply, int32_t remDepth, int32_t low, int32_t high, int16_t& score,
               uint8_t& depth, uint16_t& move) {
  if (HashEntries == 0) return false;
  const THashEntry& e = EntryOf(CurPos);
  if (e.Check != CurPos.HashHi || e.Depth < remDepth / 256) return false;
  // From side 0's view to that of the child's side to move.
  const int16_t s = MateFromRoot(CurPos.SideToMove == 1 ? int16_t(-e.Score) : e.Score, ply);
  if (!Settles(EntryKind(e), s, low, high)) return false;
  score = s;
  depth = e.Depth;
  move = e.Move;
  return true;
}

uint16_t StoredMove(uint32_t lo, uint32_t hi) {
  const THashEntry& e = HashTable[lo & HashMask];
  return EntryKind(e) != HashEmpty && e.Check == hi ? e.Move : HashNoMove;
}

void StoreHash(THashKind kind, int32_t depth, uint16_t move, int16_t score, int32_t ply) {
  if (HashEntries == 0) return;
  if (DrawOfTheLine(ResultKind[SearchPly])) return;
  THashEntry& e = EntryOf(CurPos);
  const int32_t d = std::max(0, depth / 256);
  const bool empty = EntryKind(e) == HashEmpty;
  if (!empty && IsCurrent(e) && d < e.Depth) return;
  if (empty) ++HashFilled;
  if (move == HashNoMove && !empty && e.Check == CurPos.HashHi) move = e.Move;
  e.Check = CurPos.HashHi;
  e.Depth = uint8_t(d);
  e.Move = move;
  e.Kind = uint8_t(kind | HashGeneration << HashKindBits);
  const int16_t s = MateFromPosition(score, ply);
  e.Score = CurPos.SideToMove == 0 ? s : int16_t(-s);
}

void HashLineWalk(TSearchLine& line) {
  if (HashEntries == 0) return;
  // The walk runs in the middle of the search, which must find its position and the
  // generator's outputs as it left them.
  const TPosition saved = CurPos;
  TGeneratorState generator;
  SaveGeneratorState(generator);
  CopyPosition(RootPos, CurPos);
  GenerateMoves();
  CurMove = MoveTop + line.Moves[0];
  MakeMove();
  SwitchSide();
  line.Length = 1;
  // Stored moves may run round a cycle of positions: the line ends where the game would.
  TLinePositions reached;
  bool drawn = LineReachesDraw(reached);
  // Each entry is read under the key of the position it belongs to, side to move included.
  while (!drawn && line.Length < MaxLineMoves) {
    const THashEntry& e = EntryOf(CurPos);
    if (EntryKind(e) != HashResult || e.Check != CurPos.HashHi || e.Move == HashNoMove) break;
    const uint16_t move = e.Move;
    GenerateMoves();
    // A colliding entry may name a move the position does not have, or one it may not
    // play; the line ends before it rather than show it.
    if (move >= NumMoves || !IsLegalMove(MoveTop + move)) break;
    line.Moves[line.Length++] = move;
    CurMove = MoveTop + move;
    MakeMove();
    SwitchSide();
    drawn = LineReachesDraw(reached);
  }
  CopyPosition(saved, CurPos);
  RestoreGeneratorState(generator);
}
