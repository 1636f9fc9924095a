// The engine's results for a game turned into judgements of its moves, and those written
// into the game: evaluations, marks, the better line and the players' summaries.
#pragma once

#include <string>
#include <vector>

#include "annotate/job.h"
#include "annotate/judgement.h"

struct TPlyNote {
  TJudgedMove Judged;
  TScore Before, After;               // from the mover's view
  bool HasEval = false;               // After can be written as an evaluation
  std::string Eval;                   // then in the [%eval] form
  std::vector<std::string> BestLine;  // in SAN, for a marked move
  std::string BestEval;               // the evaluation of the best line
};

// The position before a blunder, for the report's board.
struct TBlunderBoard {
  size_t Ply = 0;
  TPosition Position;
  std::string BestMove;  // long algebraic
};

struct TGameAnalysis {
  std::vector<TPlyNote> Plies;
  TSideSummary Sides[2];
  std::vector<double> WhiteChances;  // per position, White's winning chance; NaN unknown
  std::vector<TBlunderBoard> Boards;
};

// Needs the replay's positions.
TGameAnalysis AnalyseGame(const TGameJob& job);
// Writes the analysis into the game's tree: Annotator and the summary tags, and per move
// of the main line its evaluation, its mark, a word on it and the best line.
void AnnotateGame(TPgnGame& pgn, const TGameAnalysis& analysis, const std::string& annotator);
// The text of a marked move's comment: "Mistake. Nf3 was best."
std::string MarkComment(TMark mark, const std::string& best);
