/*
 * Checks the lookup tables behind the evaluation and the recognition of drawn material. Each test
 * starts a new game, which builds the tables for the current options and board size. The tables
 * keep computed results, so a test that changes an option or the seed calls InitEvalTables before
 * reading them again. The draw tests pass a position from FenPos to MaterialDraw, and the last one
 * checks how the signatures are formed from the hash keys.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/childrules.h"
#include "engine/evaltables.h"
#include "support/mathutil.h"

// The bonus grows by one a move up to 6, then ever more slowly, and stays at 11 from index 25 to
// the last entry, 511.
TEST(EvalTables, MobilityBonusSaturates) {
  StartChess();
  const int16_t first[16] = {0, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9};
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(MobilityBonus[i], first[i]) << i;
  for (int32_t i = 16; i <= 24; ++i) EXPECT_EQ(MobilityBonus[i], 10) << i;
  // ASSERT stops at the first wrong entry instead of reporting up to 487 of them.
  for (int32_t i = 25; i < 512; ++i) ASSERT_EQ(MobilityBonus[i], 11) << i;
}

// Rings count from 1 at the edge, which leaves 0 for squares off the board. For c6, two files and
// two ranks from the nearest edges, the answer is 2 + 1 = 3.
TEST(EvalTables, EdgeDistanceRings) {
  StartChess();
  const struct {
    const char* sq;
    int32_t distance;
  } cases[] = {{"a1", 1}, {"h8", 1}, {"e1", 1}, {"b2", 2},
               {"b7", 2}, {"c6", 3}, {"d4", 4}, {"e5", 4}};
  for (const auto& c : cases) EXPECT_EQ(EdgeDistance[Sq(c.sq)], c.distance) << c.sq;
  EXPECT_EQ(EdgeDistance[FirstSquare - 1], 0);
  EXPECT_EQ(EdgeDistance[Sq("h1") + 1], 0);
  // The table depends on the board size: a ring 5 exists on 10 x 10 but not on 8 x 8, where the
  // centre is 4.
  StartChess(10, 10);
  EXPECT_EQ(EdgeDistance[SquareOf(4, 4)], 5);
  EXPECT_EQ(EdgeDistance[SquareOf(5, 5)], 5);
}

TEST(EvalTables, StyleOptionsScaleTheWeights) {
  StartChess();
  const int16_t values[7] = {0, 2, 4, 4, 8, 17, 7};
  const int16_t weights[7] = {0, 6, 10, 8, 4, 1, 5};
  for (int32_t c = 1; c <= 6; ++c) {
    EXPECT_EQ(StylePieceValue[c], values[c]) << c;
    EXPECT_EQ(StyleWeight[c], weights[c]) << c;
  }
  EXPECT_EQ(StylePieceValue[17], 13);
  EXPECT_EQ(StyleWeight[17], 60);

  // Zero removes the piece values altogether, while 1000 is ten times the default 100, so each
  // weight is exactly ten times its base.
  Options[opStyleMaterialPositional].Value = 0;
  Options[opStylePassiveActive].Value = 1000;
  InitEvalTables();
  for (int32_t c = 1; c <= MaxPieceCode; ++c) {
    EXPECT_EQ(StylePieceValue[c], 0) << c;
    EXPECT_EQ(StyleWeight[c], PieceWeight[c] * 10) << c;
  }
  Options[opStyleMaterialPositional].Value = 1000;
  InitEvalTables();
  // The scaling multiplies before it divides: ten times the default does not give 10 x 17 = 170,
  // because the fraction lost at 100 counts here.
  EXPECT_EQ(StylePieceValue[Queen], 175);
}

TEST(EvalTables, RandomPlayPerturbsWithinTheRange) {
  StartChess();
  EXPECT_EQ(RandomizeWeight(100), 100);  // off: exact
  Options[opRandomPlay].Value = 1;
  Options[opRandomValue].Value = 10;
  RandSeed = 4711;
  int32_t low = 1000, high = 0;
  for (int32_t i = 0; i < 2000; ++i) {
    const int32_t v = RandomizeWeight(100);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Both ends of 100 ± 10 are reachable. The fixed seed makes the 2000 draws repeatable, so exact
  // equality is not left to chance.
  EXPECT_EQ(low, 90);
  EXPECT_EQ(high, 110);

  // The same seed gives the same tables; the draws alternate between the two tables.
  RandSeed = 99;
  InitEvalTables();
  const int16_t queenValue = StylePieceValue[Queen], queenWeight = StyleWeight[Queen];
  RandSeed = 99;
  // Replays the table build up to the queen: two draws for each lower code, value first, then
  // weight. The argument 0 is enough, as a draw advances the seed whatever weight it is given.
  for (int32_t c = 1; c < Queen; ++c) RandomizeWeight(0), RandomizeWeight(0);
  const int32_t expectedValue = RandomizeWeight(PieceValue[Queen] * 100 / 5000);
  const int32_t expectedWeight = RandomizeWeight(PieceWeight[Queen]);
  EXPECT_EQ(queenValue, expectedValue);
  EXPECT_EQ(queenWeight, expectedWeight);
}

namespace {

// Answers 0 for no draw, 2 for a draw and 1 for a draw that is still searched. The default scores
// of 500 lie below the bound where 2 becomes 1.
int32_t DrawAnswer(const std::string& text, int16_t sideScore = 500, int16_t oppScore = 500) {
  SetUpPosition(text);
  return MaterialDraw(FenPos, sideScore, oppScore);
}

}  // namespace

TEST(MaterialDraw, RecognisesTheDrawnSets) {
  StartChess();
  const struct {
    const char* text;
    int32_t answer;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2},    {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 2},
      {"4k3/8/8/8/8/8/8/3BK3 b - - 0 1", 2},   {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", 2},
      {"3nk3/8/8/8/8/8/8/4K3 w - - 0 1", 2},  // the colours exchanged
      {"2nnk3/8/8/8/8/8/8/4K3 w - - 0 1", 2},  {"3bk3/8/8/8/8/8/8/4K3 w - - 0 1", 2},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0},  // a pawn on the board
      {"4k3/4p3/8/8/8/8/8/3NK3 w - - 0 1", 0}, {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 0},
      {"4k3/8/8/8/8/8/8/2BBK3 w - - 0 1", 0},  {"3nk3/8/8/8/8/8/8/3NK3 w - - 0 1", 0},
      {"4k3/8/8/8/8/8/8/1NNNK3 w - - 0 1", 0},  // three of a kind
  };
  for (const auto& c : cases) EXPECT_EQ(DrawAnswer(c.text), c.answer) << c.text;
  // With a large evaluation term on either side it is a draw that is still searched.
  EXPECT_EQ(DrawAnswer("4k3/8/8/8/8/8/8/3BK3 w - - 0 1", 750, 0), 1);
  // The bound is 750 for each score by itself: 749 still gives 2, and so does the default pair,
  // although 500 + 500 is more than 750.
  EXPECT_EQ(DrawAnswer("4k3/8/8/8/8/8/8/3BK3 w - - 0 1", 0, 749), 2);
}

TEST(MaterialDraw, SignaturesComeFromTheKeys) {
  StartChess();
  // Counts are indexed by piece code + 6, so entries 0 and 12 are the two kings, and a code and
  // its opposite colour lie equally far from entry 6.
  uint8_t kings[13] = {};
  kings[0] = kings[12] = 1;
  const uint32_t s = MaterialSignature(kings);
  EXPECT_EQ(s, (PieceKey[-6 + PieceCodeOffset][SquareList[1]].Hi & 0x7FFFFFFF) ^
                   (PieceKey[6 + PieceCodeOffset][SquareList[1]].Hi & 0x7FFFFFFF));
  // Exchanging the colours of two bare kings changes nothing, so both signatures must agree.
  EXPECT_EQ(MirroredSignature(kings), s);
  // The low five bits choose one of 32 slots, and the slot holds the whole signature to compare
  // with.
  EXPECT_EQ(DrawSignatures[s & 31], s);
  uint8_t knight[13] = {};
  knight[0] = knight[12] = 1;
  knight[8] = 1;
  uint8_t blackKnight[13] = {};
  blackKnight[0] = blackKnight[12] = 1;
  blackKnight[4] = 1;
  EXPECT_EQ(MirroredSignature(knight), MaterialSignature(blackKnight));
  int32_t used = 0;
  for (uint32_t slot : DrawSignatures) used += slot != 0;
  // Bare kings, a knight, a bishop and two knights make four sets; the other colour adds three, as
  // bare kings mirror onto themselves, so at most 4 + 3 = 7 slots are filled.
  EXPECT_GE(used, 4);
  EXPECT_LE(used, 7);
}
