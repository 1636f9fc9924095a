// The move list of "position": how each move text is read and made on the game position.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/rules.h"
#include "engine/setup.h"

namespace {

class MoveList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitColourNames();
    ResetOptions();
    InitOptionNames();
    GameKind = gkChess;
    NewGame();
  }
  // The game position after the command, and the piece on a square of it.
  void Position(const std::string& command) { HandleCommand("position " + command); }
  TPiece At(const char* square) { return GamePos.Board[SquareFromText(square)]; }
};

}  // namespace

TEST_F(MoveList, PlainMovesAndTheTurn) {
  Position("startpos moves e2e4 e7e5");
  EXPECT_EQ(At("e4"), Pawn);
  EXPECT_EQ(At("e5"), -Pawn);
  EXPECT_EQ(At("e2"), 0);
  EXPECT_EQ(GamePos.SideToMove, 0);
  EXPECT_EQ(GamePos.EpSquare, 0);  // no pawn beside either double step
  // Moves are not checked for legality: the king walks two squares.
  Position("startpos moves e2e4 e7e5 e1e3");
  EXPECT_EQ(At("e3"), King);
  EXPECT_EQ(GamePos.SideToMove, 1);
}

TEST_F(MoveList, CastlingMovesTheRookToo) {
  Position("startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1");
  EXPECT_EQ(At("g1"), King);
  EXPECT_EQ(At("f1"), Rook);
  EXPECT_EQ(At("h1"), 0);
  EXPECT_EQ(GamePos.CastleRight[0][0], 0);
  EXPECT_EQ(GamePos.CastleRight[0][1], 0);
  Position("fen r3k3/8/8/8/8/8/8/4K3 b q - 0 1 moves e8c8");
  EXPECT_EQ(At("c8"), -King);
  EXPECT_EQ(At("d8"), -Rook);
  EXPECT_EQ(At("a8"), 0);
}

TEST_F(MoveList, DoubleStepBesideAPawnOpensEnPassant) {
  Position("startpos moves e2e4 a7a6 e4e5 d7d5");
  EXPECT_EQ(GamePos.EpSquare, SquareFromText("d6"));
  TPosition fresh = GamePos;
  ComputeHash(fresh);
  EXPECT_EQ(GamePos.HashLo, fresh.HashLo);
  EXPECT_EQ(GamePos.HashHi, fresh.HashHi);
  Position("startpos moves e2e4 a7a6 e4e5 d7d5 e5d6");
  EXPECT_EQ(At("d6"), Pawn);
  EXPECT_EQ(At("d5"), 0);
  EXPECT_EQ(GamePos.EpSquare, 0);
  // A black double step beside a white pawn, and the capture from the other side.
  Position("fen 4k3/8/8/8/5p2/8/4P3/4K3 w - - 0 1 moves e2e4 f4e3");
  EXPECT_EQ(At("e3"), -Pawn);
  EXPECT_EQ(At("e4"), 0);
  // Only a two-rank advance over an empty square from the double-step zone counts.
  Position("fen 4k3/8/8/5p2/8/4P3/8/4K3 w - - 0 1 moves e3e5");
  EXPECT_EQ(GamePos.EpSquare, 0);
  Position("fen 4k3/8/8/8/5p2/4n3/4P3/4K3 w - - 0 1 moves e2e4");
  EXPECT_EQ(GamePos.EpSquare, 0);
}

TEST_F(MoveList, PromotionTakesTheFifthLetterInEitherCase) {
  Position("fen 3r3k/4P3/8/8/8/8/8/K7 w - - 0 1 moves e7e8q");
  EXPECT_EQ(At("e8"), Queen);
  Position("fen 3r3k/4P3/8/8/8/8/8/K7 w - - 0 1 moves e7d8N");
  EXPECT_EQ(At("d8"), Knight);
  Position("fen 7k/8/8/8/8/8/4p3/K7 b - - 0 1 moves e2e1r");
  EXPECT_EQ(At("e1"), -Rook);
}

TEST_F(MoveList, BadMovesAreSkippedAndTheRestIsPlayed) {
  Position("startpos moves e2e4 zz e7e5 i9 g1f3");
  EXPECT_EQ(At("e4"), Pawn);
  EXPECT_EQ(At("e5"), -Pawn);
  EXPECT_EQ(At("f3"), Knight);
  EXPECT_EQ(GamePos.SideToMove, 1);
}

TEST_F(MoveList, EveryPositionOfTheListIsRecorded) {
  Position("startpos moves g1f3 g8f6 f3g1 f6g8");
  CopyPosition(GamePos, CurPos);
  EXPECT_EQ(RepetitionCount(), 2);
  HandleCommand("position startpos moves g1f3 g8f6 f3g1");
  CopyPosition(GamePos, CurPos);
  EXPECT_EQ(RepetitionCount(), 1);
}
