/*
 * Holds the arithmetic that turns two engine scores into a verdict on a move. JudgeMove maps both
 * scores to winning chances, and their difference gives the mark and the accuracy, while the
 * centipawn loss is taken from capped scores. AddMove sums the verdicts of a side, and the
 * averages divide by the judged moves only.
 */
#include "annotate/judgement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double ChanceSlope = 0.00368208;
// Indexed by TMark, as are the name tables below, so all must keep the order of the enum.
constexpr double MarkFrom[4] = {0, 0.1, 0.2, 0.3};
constexpr int32_t CentipawnCap = 1000;

}  // namespace

double WinChance(const TScore& score) {
  if (score.Mate) return score.Value > 0 ? 1.0 : -1.0;
  // An even score gives 0, and 100 centipawns give about 0.18.
  return 2.0 / (1.0 + std::exp(-ChanceSlope * score.Value)) - 1.0;
}

TScore Turned(const TScore& score) {
  TScore turned = score;
  turned.Value = -score.Value;
  // Mated now (mate 0) is a mate given from the other side's view.
  if (score.Mate && score.Value == 0) turned.Value = 1;
  return turned;
}

TMark MarkOf(double loss) {
  // The worst mark is tried first and each threshold is inclusive: a loss of 0.25 misses 0.3 but
  // reaches 0.2, a mistake.
  for (int32_t mark = mkBlunder; mark > mkNone; --mark)
    if (loss >= MarkFrom[mark]) return TMark(mark);
  return mkNone;
}

std::string NagOf(TMark mark) {
  static const char* const nags[] = {"", "$6", "$2", "$4"};
  return nags[mark];
}

std::string MarkSign(TMark mark) {
  static const char* const signs[] = {"", "?!", "?", "??"};
  return signs[mark];
}

std::string MarkName(TMark mark) {
  static const char* const names[] = {"", "Inaccuracy", "Mistake", "Blunder"};
  return names[mark];
}

double MoveAccuracy(double chanceBefore, double chanceAfter) {
  // Chances become percentages here: a fall from 0.2 to -0.2 is one from 60 to 40 and gives an
  // accuracy of about 40. A gain would pass 100 and is clamped.
  const double before = 50 + 50 * chanceBefore, after = 50 + 50 * chanceAfter;
  const double accuracy = 103.1668 * std::exp(-0.04354 * (before - after)) - 3.1669;
  return std::clamp(accuracy, 0.0, 100.0);
}

int32_t CappedCentipawns(const TScore& score) {
  if (score.Mate) return score.Value > 0 ? CentipawnCap : -CentipawnCap;
  return std::clamp(score.Value, -CentipawnCap, CentipawnCap);
}

std::string EvalText(const TScore& score, int32_t side) {
  // The sign changes while the score is an integer, so an even position is never written as
  // "-0.00".
  const int32_t white = side == 0 ? score.Value : -score.Value;
  if (score.Mate) return "#" + std::to_string(white);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", white / 100.0);
  return text;
}

TJudgedMove JudgeMove(const TScore& before, const TScore& after, bool bestPlayed) {
  TJudgedMove move;
  if (!before.Known || !after.Known) return move;
  move.Judged = true;
  if (bestPlayed) return move;
  const double chanceBefore = WinChance(before), chanceAfter = WinChance(after);
  // The second search may rate the position higher than the first did; that counts as no loss.
  move.Loss = std::max(0.0, chanceBefore - chanceAfter);
  move.Mark = MarkOf(move.Loss);
  move.CentipawnLoss = std::max(0, CappedCentipawns(before) - CappedCentipawns(after));
  move.Accuracy = MoveAccuracy(chanceBefore, chanceAfter);
  return move;
}

void AddMove(TSideSummary& side, const TJudgedMove& move) {
  if (!move.Judged) return;
  ++side.Moves;
  side.CentipawnLoss += move.CentipawnLoss;
  side.Accuracy += move.Accuracy;
  ++side.Marks[move.Mark];
}

double AverageLoss(const TSideSummary& side) {
  return side.Moves == 0 ? 0 : side.CentipawnLoss / side.Moves;
}

double AverageAccuracy(const TSideSummary& side) {
  return side.Moves == 0 ? 100 : side.Accuracy / side.Moves;
}
