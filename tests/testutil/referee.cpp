/*
 * Feeds a position command to the engine linked into this program and copies the results from the
 * engine's globals into a view. Those globals are shared, so Referee holds one lock from set-up to
 * the last copy; the first call also initialises the engine, with its output muted.
 */
#include "testutil/referee.h"

#include <algorithm>
#include <mutex>

#include "app/commands.h"
#include "app/startup.h"
#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/report.h"
#include "engine/rules.h"

namespace {

std::mutex RefereeLock;
// The same room as the engine's root list, so that both see the same moves.
TMove List[MaxRootMoves];

}  // namespace

TRefereeView Referee(const std::string& positionCommand) {
  static std::once_flag once;
  std::lock_guard<std::mutex> lock(RefereeLock);
  std::call_once(once, [] {
    OutputMuted = true;
    InitEngine();
  });
  HandleCommand(positionCommand);
  CopyPosition(GamePos, CurPos);
  // GenerateMoves works between these two pointers, so the moves land in List; the engine's own
  // stack is put back before returning.
  MoveTop = List;
  MoveEnd = List + MaxRootMoves;
  GenerateMoves();
  FilterLegalMoves(false);
  TRefereeView view;
  for (int32_t i = 0; i < NumMoves; ++i) view.legal.push_back(MoveToText(List[i]));
  view.inCheck = KingAttacked[CurPos.SideToMove] != 0;
  view.halfMoveClock = CurPos.HalfMoveClock;
  view.key = (uint64_t(CurPos.HashHi) << 32) | CurPos.HashLo;
  for (int32_t sq = FirstSquare; sq <= LastSquare; ++sq)
    if (CurPos.Board[sq] != 0 && CurPos.Board[sq] != OffBoard) ++view.pieces;
  MoveTop = MoveStack;
  MoveEnd = MoveStack + MoveStackMoves;
  return view;
}

bool IsLegal(const TRefereeView& view, const std::string& move) {
  return std::find(view.legal.begin(), view.legal.end(), move) != view.legal.end();
}
