// The evaluation knows no colour: a position and its mirror image (ranks reversed,
// colours exchanged, the other side to move) evaluate alike, move for move and square for
// square. Side 1 walks its pieces in the other order and along mirrored side tables, so a
// term that favours one colour or one walk shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "board_fixture.h"
#include "engine/movegen.h"

namespace {

int32_t MirrorSquare(int32_t sq) { return SquareOf(SquareXY[sq].X, MaxY - SquareXY[sq].Y); }

// pos with the ranks reversed and the colours exchanged, rights and counts with them.
TPosition Mirrored(const TPosition& pos) {
  TPosition m = pos;
  for (int32_t i = 0; i < SquareCount; ++i) {
    const int32_t sq = SquareList[i];
    m.Board[MirrorSquare(sq)] = TPiece(-pos.Board[sq]);
  }
  m.SideToMove = pos.SideToMove ^ 1;
  for (int32_t wing = 0; wing < 2; ++wing) {
    m.CastleRight[0][wing] = pos.CastleRight[1][wing];
    m.CastleRight[1][wing] = pos.CastleRight[0][wing];
  }
  m.EpSquare = pos.EpSquare == 0 ? 0 : TSquare(MirrorSquare(pos.EpSquare));
  for (int32_t code = -MaxPieceCode; code <= MaxPieceCode; ++code)
    m.CapturedCount[code + PieceCodeOffset] = pos.CapturedCount[-code + PieceCodeOffset];
  ComputePieceSets(m);
  ComputeHash(m);
  return m;
}

using TMoveFields = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;

// Everything the generator yields, with the moves as a sorted set (the two sides meet
// their pieces in different orders), seen from the side to move: "own" and "theirs".
struct TEvaluation {
  int16_t staticEval, sideScore, oppScore;
  int32_t moveCount;
  uint8_t maxScore, hasCapture, hasPromotion;
  uint8_t captureFound[2], promotionFlag[2], kingAttacked[2];
  int32_t kingSquare[2];
  std::vector<uint8_t> counts[2];  // by square of the unmirrored board
  std::vector<TMoveFields> moves;

  bool operator==(const TEvaluation&) const = default;
};

void PrintTo(const TEvaluation& e, std::ostream* out) {
  *out << "eval " << e.staticEval << " = " << e.sideScore << " - " << e.oppScore << ", "
       << e.moveCount << " moves up to score " << int32_t{e.maxScore} << ", kings "
       << e.kingSquare[0] << " " << e.kingSquare[1];
}

// The generator's outputs on CurPos; with mirrored set, CurPos is the mirror image and
// its squares and pieces are mapped back, so that both descriptions compare directly.
TEvaluation Evaluate(bool mirrored) {
  GenerateMoves();
  const auto square = [&](int32_t sq) { return sq == 0 || !mirrored ? sq : MirrorSquare(sq); };
  const int32_t colour = mirrored ? -1 : 1;
  const int32_t side = CurPos.SideToMove;
  TEvaluation e{StaticEval, SideScore, OppScore, NumMoves, MaxMoveScore, HasCapture, HasPromotion,
                {},         {},        {},       {},       {},           {}};
  for (int32_t own = 0; own < 2; ++own) {
    const int32_t s = own == 0 ? side : side ^ 1;
    e.captureFound[own] = CaptureFound[s];
    e.promotionFlag[own] = PromotionFlag[s];
    e.kingAttacked[own] = KingAttacked[s];
    e.kingSquare[own] = square(KingSquare[s]);
    e.counts[own].assign(BoardBytes, 0);
    for (int32_t i = 0; i < SquareCount; ++i)
      e.counts[own][square(SquareList[i])] = AttackCount[s][SquareList[i]];
  }
  for (int32_t i = 0; i < NumMoves; ++i) {
    const TMove& m = MoveTop[i];
    e.moves.emplace_back(square(m.FromSq), square(m.ToSq), m.Piece * colour, m.Captured * colour,
                         m.Kind, m.Score);
  }
  std::sort(e.moves.begin(), e.moves.end());
  return e;
}

void ExpectMirrorAlike() {
  const TPosition pos = CurPos;
  const TEvaluation plain = Evaluate(false);
  CopyPosition(Mirrored(pos), CurPos);
  const TEvaluation mirror = Evaluate(true);
  CopyPosition(pos, CurPos);
  ASSERT_EQ(mirror, plain) << BoardRows(pos) << (pos.SideToMove == 0 ? " w" : " b");
}

TEST(EvalMirror, EveryPositionOfRandomGamesOnTheChessBoardEvaluatesAsItsMirrorImage) {
  StartChess();
  UseOddWeights(99);
  std::ifstream epd(KPX_TEST_DATA "/perft.epd");
  ASSERT_TRUE(epd.good());
  std::mt19937 random(5);
  int32_t positions = 0;
  for (std::string line; std::getline(epd, line);) {
    const std::string fen = line.substr(0, line.find(';'));
    if (fen.empty()) continue;
    ASSERT_EQ(SetUpPosition(fen), "") << fen;
    VisitRandomGames(2, 40, random, [&] {
      ++positions;
      ExpectMirrorAlike();
    });
    if (HasFailure()) return;
  }
  EXPECT_GT(positions, 5000);
}

// Other board sizes go square by square through both passes.
TEST(EvalMirror, OtherBoardSizesEvaluateAsTheirMirrorImages) {
  const int32_t sizes[][2] = {{6, 6}, {10, 8}, {12, 12}, {8, 10}};
  std::mt19937 random(11);
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    StartChess(size[0], size[1]);
    UseOddWeights(99);
    VisitRandomGames(20, 60, random, ExpectMirrorAlike);
    if (HasFailure()) return;
  }
}

}  // namespace
