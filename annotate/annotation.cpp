/*
 * Judges the moves of one searched game and writes the verdicts into its PGN tree. AnalyseGame
 * scores the positions before and after each move, keeps a note per ply and adds it to the mover's
 * summary. AnnotateGame then needs only those notes and summaries, not the engine's results. Notes
 * and main-line moves share their index, so both steps must be given the same game.
 */
#include "annotate/annotation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The engine's line shown for a marked move: enough to see the idea.
constexpr size_t BestLinePlies = 10;

// The score of position ply from the side to move's view; a position without moves is
// scored here rather than by the engine.
TScore PositionScore(const TGameJob& job, size_t ply) {
  // Results holds the positions searched so far; an index beyond it is either the last position of
  // a finished game or unknown. Mate 0 means that the side to move is mated, and a stalemate is an
  // even 0 centipawns.
  if (ply < job.Results.size()) return job.Results[ply].Score;
  if (ply == job.Replay.Long.size() && job.Replay.EndsInMate) return {true, true, 0};
  if (ply == job.Replay.Long.size() && job.Replay.EndsInStalemate) return {true, false, 0};
  return {};
}

int32_t MoverOf(const TGameJob& job, size_t ply) { return MoverAt(job.Replay, ply); }

TPlyNote NoteOf(const TGameJob& job, size_t ply) {
  TPlyNote note;
  note.Before = PositionScore(job, ply);
  // This score is from the opponent's view, so it is turned before the two are compared.
  const TScore next = PositionScore(job, ply + 1);
  note.After = Turned(next);
  const bool bestPlayed =
      ply < job.Results.size() && job.Results[ply].BestMove == job.Replay.Long[ply];
  note.Judged = JudgeMove(note.Before, note.After, bestPlayed);
  // A mated king needs no number: the move's mark says "#".
  note.HasEval = next.Known && !(next.Mate && next.Value == 0);
  // The number describes the position after the move, so EvalText gets the side to move there to
  // reach White's view.
  if (note.HasEval) note.Eval = EvalText(next, MoverOf(job, ply + 1));
  if (note.Judged.Mark != mkNone) {
    // A mark implies a known score before the move, which for a position with a move played from
    // it comes only from Results, so this entry exists.
    const TSearchResult& result = job.Results[ply];
    std::vector<std::string> line = result.Line;
    if (line.size() > BestLinePlies) line.resize(BestLinePlies);
    note.BestLine = LineInSanAt(job.Replay, ply, line);
    note.BestEval = EvalText(result.Score, MoverOf(job, ply));
  }
  return note;
}

double WhiteChance(const TGameJob& job, size_t ply) {
  const TScore score = PositionScore(job, ply);
  if (!score.Known) return std::numeric_limits<double>::quiet_NaN();
  const double chance = WinChance(score);
  return MoverOf(job, ply) == 0 ? chance : -chance;
}

std::string Fixed(double value, int32_t decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", int(decimals), value);
  return text;
}

// The evaluation commands of an earlier analysis give way to this one's; a comment that
// held nothing else goes with them.
void DropOldEvals(std::vector<TPgnExtra>& after) {
  // The index moves on only when nothing was erased, as an erase brings the next entry to i.
  for (size_t i = 0; i < after.size();) {
    std::string& text = after[i].Text;
    bool dropped = false;
    // The search starts over after each cut, so several commands in one comment all go. One
    // without its closing bracket takes the rest of the text with it.
    for (size_t at; after[i].Kind == pxComment && (at = text.find("[%eval")) != std::string::npos;
         dropped = true) {
      const size_t end = text.find(']', at);
      text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    if (dropped && text.find_first_not_of(" \t\r\n") == std::string::npos)
      after.erase(after.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

// Adds what applies in the order NAG, comment, variation. A marked move's comment may read "[%eval
// -1.20] Mistake. Nf3 was best."
void AnnotateMove(TPgnMove& move, const TPlyNote& note) {
  DropOldEvals(move.After);
  std::vector<TPgnExtra> ours;
  const TMark mark = note.Judged.Mark;
  // A mark the input gave the move already is not written twice.
  const bool marked = std::any_of(
      move.After.begin(), move.After.end(),
      [&](const TPgnExtra& extra) { return extra.Kind == pxNag && extra.Text == NagOf(mark); });
  if (mark != mkNone && !marked) ours.push_back({pxNag, NagOf(mark), {}});
  std::string comment = note.HasEval ? "[%eval " + note.Eval + "]" : "";
  if (mark != mkNone && !note.BestLine.empty())
    comment += (comment.empty() ? "" : " ") + MarkComment(mark, note.BestLine[0]);
  if (!comment.empty()) ours.push_back({pxComment, comment, {}});
  if (mark != mkNone && !note.BestLine.empty()) {
    TPgnLine line;
    for (const std::string& san : note.BestLine) line.Moves.push_back({san, 0, {}});
    // This is the score of the position before the played move, written behind the first move of
    // the line that earns it.
    line.Moves[0].After.push_back({pxComment, "[%eval " + note.BestEval + "]", {}});
    ours.push_back({pxVariation, "", {line}});
  }
  // The move's own marks stay right behind it, ours after them.
  size_t at = 0;
  while (at < move.After.size() && move.After[at].Kind == pxNag) ++at;
  move.After.insert(move.After.begin() + std::ptrdiff_t(at), ours.begin(), ours.end());
}

void SetSideTags(TPgnGame& pgn, const std::string& side, const TSideSummary& summary) {
  SetTag(pgn, side + "ACPL", Fixed(AverageLoss(summary), 0));
  SetTag(pgn, side + "Accuracy", Fixed(AverageAccuracy(summary), 1));
  SetTag(pgn, side + "Inaccuracies", std::to_string(summary.Marks[mkInaccuracy]));
  SetTag(pgn, side + "Mistakes", std::to_string(summary.Marks[mkMistake]));
  SetTag(pgn, side + "Blunders", std::to_string(summary.Marks[mkBlunder]));
}

}  // namespace

TGameAnalysis AnalyseGame(const TGameJob& job) {
  TGameAnalysis analysis;
  const size_t moves = job.Replay.Long.size();
  for (size_t ply = 0; ply < moves; ++ply) {
    analysis.Plies.push_back(NoteOf(job, ply));
    AddMove(analysis.Sides[MoverOf(job, ply)], analysis.Plies.back().Judged);
    if (analysis.Plies.back().Judged.Mark == mkBlunder)
      analysis.Boards.push_back({ply, job.Replay.Game.Positions[ply], job.Results[ply].BestMove});
  }
  // There is one more position than moves: 40 moves give 41 chances, the last for the final
  // position.
  for (size_t ply = 0; ply <= moves; ++ply) analysis.WhiteChances.push_back(WhiteChance(job, ply));
  return analysis;
}

void AnnotateGame(TPgnGame& pgn, const TGameAnalysis& analysis, const std::string& annotator) {
  SetTag(pgn, "Annotator", annotator);
  SetSideTags(pgn, "White", analysis.Sides[0]);
  SetSideTags(pgn, "Black", analysis.Sides[1]);
  for (size_t ply = 0; ply < analysis.Plies.size(); ++ply)
    AnnotateMove(pgn.Main.Moves[ply], analysis.Plies[ply]);
}

std::string MarkComment(TMark mark, const std::string& best) {
  return MarkName(mark) + ". " + best + " was best.";
}
