// The generator's twins held against each other over many positions: on the 8 x 8 board
// the opponent's pass runs on bitboards and its square-by-square form never runs there,
// and of the bitboard pass's two population counts a processor runs only one. Each form
// must yield exactly what the others do, in every output, so that neither can drift
// while only the recorded digest of the one that runs guards it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/boardbits.h"
#include "engine/movegen.h"
#include "engine/opponentpass.h"

namespace {

// Everything one opponent pass yields.
struct TPassOutputs {
  int16_t sum;
  std::vector<uint8_t> counts;
  uint8_t captureFound, promotionFlag, kingSquare;
  uint8_t kingAttacked[2];

  bool operator==(const TPassOutputs&) const = default;
};

void PrintTo(const TPassOutputs& o, std::ostream* out) {
  *out << "sum " << o.sum << ", capture " << int32_t{o.captureFound} << ", promotion "
       << int32_t{o.promotionFlag} << ", king " << int32_t{o.kingSquare} << ", kings attacked "
       << int32_t{o.kingAttacked[0]} << int32_t{o.kingAttacked[1]} << ", counts";
  for (const uint8_t count : o.counts) {
    if (count != 0) *out << ' ' << int32_t{count};
  }
}

enum TPassForm { pfSquares, pfBitsHalving, pfBitsInstruction };

TPassOutputs RunPass(TPassForm form, int32_t side) {
  std::memset(AttackCount[side], 0, sizeof AttackCount[side]);
  CaptureFound[side] = PromotionFlag[side] = KingSquare[side] = 0;
  KingAttacked[0] = KingAttacked[1] = 0;
  TPassOutputs out;
  out.sum = form == pfSquares
                ? OpponentPassSquares(side)
                : OpponentPassBitsWith(form == pfBitsInstruction, side, CurPos.PieceSets);
  out.counts.assign(AttackCount[side], AttackCount[side] + BoardBytes);
  out.captureFound = CaptureFound[side];
  out.promotionFlag = PromotionFlag[side];
  out.kingSquare = KingSquare[side];
  out.kingAttacked[0] = KingAttacked[0];
  out.kingAttacked[1] = KingAttacked[1];
  return out;
}

std::vector<std::string> SuitePositions() {
  std::ifstream epd(KPX_TEST_DATA "/perft.epd");
  std::vector<std::string> fens;
  for (std::string line; std::getline(epd, line);) {
    const std::string fen = line.substr(0, line.find(';'));
    if (!fen.empty()) fens.push_back(fen);
  }
  // Boards the suite never shows: several kings or none, crowds of sliders and knights,
  // pawns about to promote with captures on the last rank.
  for (const char* fen : {"K7/8/8/8/8/8/8/K6k w - - 0 1", "8/8/8/3q4/8/8/8/8 b - - 0 1",
                          "QQQQQQQQ/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1",
                          "NNNNNNNN/NNNNNNNN/8/3k4/8/8/nnnnnnnn/nnnnnnnK b - - 0 1",
                          "r1b1k1nr/1P1P1P1P/8/8/8/8/p1p1p1p1/RNB1K2R w KQkq - 0 1",
                          "3rk3/8/8/8/1b6/8/3K4/3R4 w - - 0 1"})
    fens.push_back(fen);
  return fens;
}

// Runs check at every position of random games from each position of the suite.
template <class TCheck>
int32_t OverSuiteGames(TCheck check) {
  StartChess();
  UseOddWeights(2027);
  std::mt19937 random(42);
  int32_t positions = 0;
  for (const std::string& fen : SuitePositions()) {
    SCOPED_TRACE(fen);
    EXPECT_EQ(SetUpPosition(fen), "");
    VisitRandomGames(3, 40, random, [&] {
      ++positions;
      check();
    });
    if (::testing::Test::HasFailure()) break;
  }
  return positions;
}

std::string Where() { return BoardRows(CurPos) + (CurPos.SideToMove == 0 ? " w" : " b"); }

TEST(GeneratorTwins, TheOpponentPassSquareBySquareAndOnBitboardsAgreeInEveryOutput) {
  const int32_t positions = OverSuiteGames([] {
    for (int32_t side = 0; side < 2; ++side) {
      const TPassOutputs squares = RunPass(pfSquares, side);
      ASSERT_EQ(RunPass(pfBitsHalving, side), squares) << Where() << " side " << side;
    }
  });
  EXPECT_GT(positions, 10000);
}

TEST(GeneratorTwins, BothPopulationCountsYieldTheSamePass) {
  if (KPX_POPCOUNT_CHOICE && !CpuHasPopcount()) GTEST_SKIP() << "no popcount instruction";
  OverSuiteGames([] {
    for (int32_t side = 0; side < 2; ++side) {
      const TPassOutputs halving = RunPass(pfBitsHalving, side);
      ASSERT_EQ(RunPass(pfBitsInstruction, side), halving) << Where() << " side " << side;
    }
  });
}

// The search's generation walks the position's own piece list and skips the mover's
// attack counts; everything else it yields is the full generation's.
TEST(GeneratorTwins, TheSearchsGenerationAgreesWithTheFullOne) {
  OverSuiteGames([] {
    const int32_t side = CurPos.SideToMove;
    GenerateMoves();
    const std::vector<TMove> moves(MoveTop, MoveTop + NumMoves);
    const std::vector<uint8_t> theirs(AttackCount[side ^ 1], AttackCount[side ^ 1] + BoardBytes);
    const int16_t eval = StaticEval, own = SideScore, opp = OppScore;
    const uint8_t maxScore = MaxMoveScore, capture = HasCapture, promotion = HasPromotion;
    const uint8_t check[2] = {KingAttacked[0], KingAttacked[1]};
    const TSquare kings[2] = {KingSquare[0], KingSquare[1]};
    GenerateForSearch();
    ASSERT_EQ(NumMoves, static_cast<int32_t>(moves.size())) << Where();
    ASSERT_TRUE(std::equal(moves.begin(), moves.end(), MoveTop, [](const TMove& a, const TMove& b) {
      return std::memcmp(&a, &b, sizeof a) == 0;
    })) << Where();
    ASSERT_EQ(std::vector<uint8_t>(AttackCount[side ^ 1], AttackCount[side ^ 1] + BoardBytes),
              theirs)
        << Where();
    for (int32_t sq = 0; sq < BoardBytes; ++sq) ASSERT_EQ(AttackCount[side][sq], 0) << Where();
    ASSERT_EQ(StaticEval, eval) << Where();
    ASSERT_EQ(SideScore, own) << Where();
    ASSERT_EQ(OppScore, opp) << Where();
    ASSERT_EQ(MaxMoveScore, maxScore) << Where();
    ASSERT_EQ(HasCapture, capture) << Where();
    ASSERT_EQ(HasPromotion, promotion) << Where();
    ASSERT_EQ(KingAttacked[0], check[0]) << Where();
    ASSERT_EQ(KingAttacked[1], check[1]) << Where();
    ASSERT_EQ(KingSquare[0], kings[0]) << Where();
    ASSERT_EQ(KingSquare[1], kings[1]) << Where();
  });
}

}  // namespace
