/*
 * Plays a parsed game's moves out on a board, keeping them in the engine's notation, and answers
 * questions about single plies from the result. ReplayMainLine has to succeed first; the other
 * functions only read or trim what it filled in.
 */
#include "annotate/replay.h"

#include "book/notation.h"
#include "client/movetext.h"
#include "engine/movegen.h"
#include "engine/notation.h"

bool ReplayMainLine(const TPgnGame& pgn, TReplay& replay, std::string& error, int32_t& line) {
  replay = TReplay();
  const std::string fen = TagValue(pgn, "FEN");
  line = pgn.Line;
  if (fen.empty()) {
    StartGame(replay.Game);
  } else if (!StartGameFrom(replay.Game, fen, error)) {
    error = "FEN tag: " + error;
    return false;
  }
  // Moves after a repetition or past the fifty-move limit are still moves: only the
  // legality of each one counts here.
  for (const TPgnMove& written : pgn.Main.Moves) {
    // FindLegalMove is given no game, so the current position has to be entered before the lookup.
    EnterPosition(replay.Game);
    TMove move;
    if (!FindLegalMove(written.San, move)) {
      error = "illegal move '" + written.San + "'";
      line = written.Line;
      return false;
    }
    replay.Long.push_back(MoveToText(move));
    PlayMove(replay.Game, move);
  }
  // Kept apart from the positions, so that ply numbers and the side to move outlive
  // ForgetPositions.
  replay.FirstPly = replay.Game.Positions.front().PlyNumber;
  if (LegalMoveCount(replay.Game) == 0) {
    const bool check = KingAttacked[SideToMove(replay.Game)] != 0;
    replay.EndsInMate = check;
    replay.EndsInStalemate = !check;
  }
  return true;
}

void ForgetPositions(TReplay& replay) {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<TPosition>().swap(replay.Game.Positions);
  std::vector<uint64_t>().swap(replay.Game.Keys);
}

int32_t MoverAt(const TReplay& replay, size_t ply) { return (replay.FirstPly + int32_t(ply)) % 2; }
int32_t PlyNumberAt(const TReplay& replay, size_t ply) { return replay.FirstPly + int32_t(ply); }

std::string PositionCommandAt(const TReplay& replay, size_t ply) {
  const TGame& game = replay.Game;
  std::string text = game.StartFen.empty() ? "position startpos" : "position fen " + game.StartFen;
  if (ply == 0) return text;
  text += " moves";
  for (size_t i = 0; i < ply; ++i) text += " " + replay.Long[i];
  return text;
}

// Needs the stored positions, so it must not run between ForgetPositions and a new replay.
std::vector<std::string> LineInSanAt(const TReplay& replay, size_t ply,
                                     const std::vector<std::string>& moves) {
  TGame at;
  at.Positions.push_back(replay.Game.Positions[ply]);
  return LineInSan(at, moves);
}
