// How good a move was, judged from the engine's scores before and after it: winning
// chances, the mover's loss, the mark it earns and the accuracy of a side.
#pragma once

#include <cstdint>
#include <string>

// An engine's score from the side to move's view: centipawns, or moves to mate
// (negative: the side to move is mated).
struct TScore {
  bool Known = false;
  bool Mate = false;
  int32_t Value = 0;
};

enum TMark { mkNone, mkInaccuracy, mkMistake, mkBlunder };

// The chance to win from -1 to 1: 2 / (1 + exp(-0.00368208 * cp)) - 1, a mate +-1.
double WinChance(const TScore& score);
// The score seen from the other side.
TScore Turned(const TScore& score);
// The mark of a move that lost loss of the mover's winning chances (from 0 to 2).
TMark MarkOf(double loss);
// The NAG of a mark ("$6", "$2", "$4"), empty for none.
std::string NagOf(TMark mark);
// "?!", "?", "??".
std::string MarkSign(TMark mark);
// "Inaccuracy", "Mistake", "Blunder".
std::string MarkName(TMark mark);
// One move's accuracy from 0 to 100, from the winning chances before and after it.
double MoveAccuracy(double chanceBefore, double chanceAfter);
// Centipawns with mates and large scores held at +-1000, for the average loss.
int32_t CappedCentipawns(const TScore& score);
// The score in the form of a "[%eval ...]" command from White's view: pawns with two
// decimals, or #N / #-N for a mate; side is the side to move of the scored position.
std::string EvalText(const TScore& score, int32_t side);

// One move as judged: the scores of the position before it and after it, both from the
// mover's view.
struct TJudgedMove {
  bool Judged = false;  // both scores known
  TMark Mark = mkNone;
  double Loss = 0;  // in winning chances
  int32_t CentipawnLoss = 0;
  double Accuracy = 100;
};
// bestPlayed: the move is the one the engine would have played, which is never marked
// and loses nothing, whatever its two searches said.
TJudgedMove JudgeMove(const TScore& before, const TScore& after, bool bestPlayed);

// A side's moves summed up.
struct TSideSummary {
  int32_t Moves = 0;  // judged moves
  double CentipawnLoss = 0;
  double Accuracy = 0;
  int32_t Marks[4] = {0, 0, 0, 0};
};
void AddMove(TSideSummary& side, const TJudgedMove& move);
// The averages; 0 loss and 100 accuracy for a side without judged moves.
double AverageLoss(const TSideSummary& side);
double AverageAccuracy(const TSideSummary& side);
