/*
 * Drives the engine's global CurPos for book work; InitBookBoard comes before any move is played.
 */
#include "book/board.h"

#include "engine/makemove.h"
#include "engine/options.h"
#include "engine/setup.h"

namespace {

// Static storage, since CurMove still points here after PlayBookMove returns.
TMove PlayedMove;

}  // namespace

void InitBookBoard() {
  ResetOptions();
  GameKind = gkChess;
  GameOpt = TGameOpt();
  NewGame();
}

void PlayBookMove(const TMove& move) {
  PlayedMove = move;
  CurMove = &PlayedMove;
  MakeMove();
  SwitchSide();
}

uint64_t BookKeyOf(const TPosition& pos) {
  TPosition probe = pos;
  probe.EpSquare = 0;
  ComputeHash(probe);
  return static_cast<uint64_t>(probe.HashHi) << 32 | probe.HashLo;
}
