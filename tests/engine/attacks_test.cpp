// The attack tests from one square that stand in for test generations.
#include "engine/attacks.h"

#include <gtest/gtest.h>

#include "engine/board_fixture.h"

namespace {

TEST(Attacks, ALineThroughASquareIsOpenToTheSliderThatMovesAlongIt) {
  struct Case {
    const char* position;
    const char* through;
    bool attacked;
  };
  // White's king on e1; the square passed through is empty, as after the move from it.
  const Case cases[] = {
      {"4k3/8/8/8/1b6/8/8/4K3 w - - 0 1", "d2", true},
      {"4k3/8/8/8/1q6/8/8/4K3 w - - 0 1", "d2", true},
      {"4k3/8/8/8/1r6/8/8/4K3 w - - 0 1", "d2", false},  // a rook on a diagonal
      {"4k3/8/8/8/1b6/8/8/4K3 w - - 0 1", "d1", false},  // another line
      {"4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", "e2", true},
      {"4k3/4b3/8/8/8/8/8/4K3 w - - 0 1", "e2", false},    // a bishop on a file
      {"4k3/4r3/8/4P3/8/8/8/4K3 w - - 0 1", "e2", false},  // blocked
      {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "e2", false},    // its own rook
      {"4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", "f3", false},    // no line from e1 to f3
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "d1", true},
      {"4k3/8/8/8/8/8/8/rn2K3 w - - 0 1", "d1", false},  // the knight stands nearer
  };
  for (const Case& c : cases) {
    StartChess();
    SetUpPosition(c.position);
    EXPECT_EQ(AttackedThrough(Sq("e1"), Sq(c.through), 1), c.attacked)
        << c.position << " through " << c.through;
  }
}

TEST(Attacks, OnlyTheFullTestCountsAKingNextToTheSquare) {
  StartChess();
  SetUpPosition("8/8/8/8/8/8/3k4/4K3 w - - 0 1");
  EXPECT_TRUE(Attacked(Sq("e1"), 1));
  EXPECT_FALSE(AttackedByPiece(Sq("e1"), 1));
  SetUpPosition("8/8/8/8/8/8/3p4/4K3 w - - 0 1");
  EXPECT_TRUE(AttackedByPiece(Sq("e1"), 1));
  EXPECT_FALSE(AttackedByPiece(Sq("d1"), 1));  // pawns attack forward only
}

}  // namespace
