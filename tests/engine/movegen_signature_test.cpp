// Every output of the generator, digested over the pseudo-legal trees of the perft suite's
// positions: any change in a move, its order or score, an attack count, a flag or a sum
// changes the digest. The generator's outputs are its contract, so a faster generator must
// leave the digest as it is.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/makemove.h"
#include "engine/movegen.h"

namespace {

constexpr int32_t PlyRoom = 1024;
constexpr int32_t TreeDepth = 3;

struct TDigest {
  uint64_t value = 14695981039346656037u;  // FNV-1a
  uint64_t nodes = 0;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211u;
  }
  template <typename T>
  void Add(const T& item) {
    Add(&item, sizeof item);
  }
};

void DigestOutputs(TDigest& digest) {
  ++digest.nodes;
  digest.Add(NumMoves);
  digest.Add(MoveTop, sizeof(TMove) * static_cast<size_t>(NumMoves));
  digest.Add(MaxMoveScore);
  for (int32_t side = 0; side < 2; ++side)
    digest.Add(AttackCount[side] + FirstSquare, static_cast<size_t>(LastSquare - FirstSquare + 1));
  digest.Add(CaptureFound);
  digest.Add(PromotionFlag);
  digest.Add(KingAttacked);
  digest.Add(HasCapture);
  digest.Add(HasPromotion);
  digest.Add(SideScore);
  digest.Add(OppScore);
  digest.Add(StaticEval);
  digest.Add(KingSquare);
}

// Generates at every node of the pseudo-legal tree, illegal positions included.
void Walk(std::vector<TMove>& stack, int32_t ply, int32_t depth, TDigest& digest) {
  MoveTop = stack.data() + static_cast<size_t>(ply) * PlyRoom;
  MoveEnd = MoveTop + PlyRoom;
  GenerateMoves();
  DigestOutputs(digest);
  if (depth == 0) return;
  TMove* list = MoveTop;
  const int32_t count = NumMoves;
  for (int32_t i = 0; i < count; ++i) {
    TUndo undo;
    CurMove = list + i;
    MakeMove(undo);
    SwitchSide();
    Walk(stack, ply + 1, depth - 1, digest);
    SwitchSide();
    CurMove = list + i;
    UnmakeMove(undo);
  }
}

TEST(GeneratorDigest, ThePerftSuitesTreesKeepTheirDigest) {
  std::ifstream epd(KPX_TEST_DATA "/perft.epd");
  ASSERT_TRUE(epd.good());
  std::vector<TMove> stack(static_cast<size_t>(PlyRoom) * (TreeDepth + 1));
  TDigest digest;
  std::string line;
  while (std::getline(epd, line)) {
    const std::string fen = line.substr(0, line.find(';'));
    if (fen.empty()) continue;
    StartChess();
    SetUpPosition(fen);
    Walk(stack, 0, TreeDepth, digest);
  }
  EXPECT_EQ(digest.nodes, 601865u);
  EXPECT_EQ(digest.value, 10801136475463558738u);
}

// Boards the suite never shows: several kings or none, crowds of queens and knights,
// pawns on their first and last ranks, checks along several lines, a bare ep square.
TEST(GeneratorDigest, OddBoardsKeepTheirDigest) {
  const char* const positions[] = {
      "K7/8/8/8/8/8/8/K6k w - - 0 1",
      "8/8/8/8/8/8/8/8 w - - 0 1",
      "QQQQQQQQ/QQQQQQQQ/8/8/8/8/qqqqqqqq/qqqqqqqk w - - 0 1",
      "NNNNNNNN/NNNNNNNN/8/3k4/8/8/nnnnnnnn/nnnnnnnK b - - 0 1",
      "P6p/8/8/8/8/8/8/p6P w - - 0 1",
      "3rk3/8/8/8/1b6/8/3K4/3R4 w - - 0 1",
      "4k3/8/8/3P4/8/4K3/8/8 w - e6 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
  };
  std::vector<TMove> stack(static_cast<size_t>(PlyRoom) * (TreeDepth + 1));
  TDigest digest;
  for (const char* fen : positions) {
    StartChess();
    SetUpPosition(fen);
    Walk(stack, 0, 2, digest);
  }
  EXPECT_EQ(digest.nodes, 10516u);
  EXPECT_EQ(digest.value, 435273315084201898u);
}

}  // namespace
