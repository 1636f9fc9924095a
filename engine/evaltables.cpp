#include "engine/evaltables.h"

#include <cmath>
#include <cstring>

#include "engine/options.h"
#include "support/mathutil.h"

int16_t StylePieceValue[MaxPieceCode + 1];
int16_t StyleWeight[MaxPieceCode + 1];
int16_t MobilityBonus[512];

namespace {

// 1 on the outer ring, growing by one per ring towards the centre.
void FillEdgeDistance() {
  std::memset(EdgeDistance, 0, sizeof EdgeDistance);
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[i];
    const int32_t x = SquareXY[sq].X, y = SquareXY[sq].Y;
    const int32_t dx = x <= MaxX / 2 ? x : MaxX - x;
    const int32_t dy = y <= MaxY / 2 ? y : MaxY - y;
    EdgeDistance[sq] = uint8_t(1 + (dx < dy ? dx : dy));
  }
}

}  // namespace

void InitEvalTables() {
  FillEdgeDistance();
  // A saturating reward for the number of moves: each further move is worth less.
  for (int32_t i = 0; i < 512; ++i)
    MobilityBonus[i] = int16_t(std::lround(11.0 * (1.0 - std::exp(-i / 8.0))));
  const int32_t material = OptionValue(opStyleMaterialPositional);
  const int32_t activity = OptionValue(opStylePassiveActive);
  // The draws alternate between the two tables; this order is what a seed reproduces.
  for (int32_t c = 1; c <= MaxPieceCode; ++c) {
    StylePieceValue[c] = int16_t(RandomizeWeight(PieceValue[c] * material / 5000));
    StyleWeight[c] = int16_t(RandomizeWeight(PieceWeight[c] * activity / 100));
  }
}

int32_t RandomizeWeight(int32_t v) {
  if (OptionValue(opRandomPlay) == 0) return v;
  const int32_t range = OptionValue(opRandomValue);
  const int32_t d = int32_t(RandomDraw(uint32_t(2 * range + 1)));
  return (v * (100 + range - d) + 50) / 100;
}
