#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/san.h"
#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/rules.h"
#include "engine/setup.h"

namespace {

class MoveText : public ::testing::Test {
 protected:
  void SetUp() override { InitBookBoard(); }

  // Plays the moves given as text from the initial position; false at the first that fails.
  static bool Play(const std::vector<std::string>& moves) {
    // Starting over from StartPos keeps one case from affecting the next.
    CopyPosition(StartPos, CurPos);
    for (const std::string& text : moves) {
      TMove move;
      // The text is matched against CurPos, so each move has to be played before the next can be
      // read.
      if (!FindLegalMove(text, move)) return false;
      PlayBookMove(move);
    }
    return true;
  }

  // "none" covers unreadable text, illegal moves and ambiguous ones alike; FittingMoves tells them
  // apart.
  static std::string Found(const std::string& text) {
    TMove move;
    return FindLegalMove(text, move) ? MoveToText(move) : "none";
  }
};

TEST_F(MoveText, ReadsBothNotationsAgainstTheLegalMoves) {
  // Before leads to the position, Text is read there, and Move is the result in coordinates. With
  // knights on c3 and d4, "Nb5" fits both and is refused, while "Ndb5" names the file and "N4b5"
  // the rank. "Nxd5" needs no such help, since only the knight on c3 reaches d5.
  struct TCase { std::vector<std::string> Before; std::string Text, Move; };
  const std::vector<TCase> cases = {
      {{}, "e4", "e2e4"},
      {{}, "e2e4", "e2e4"},
      {{}, "Nf3", "g1f3"},
      {{}, "e5", "none"},                                   // not a legal pawn move
      {{}, "Ke2", "none"},
      {{}, "e2e5", "none"},
      {{"e4", "d5"}, "exd5", "e4d5"},
      {{"e4", "d5"}, "ed5", "e4d5"},
      {{"e4", "d5"}, "d5", "none"},                         // a pawn without its file goes straight
      {{"e4", "a6", "e5", "d5"}, "exd6", "e5d6"},           // en passant
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "O-O", "e1g1"},
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "0-0", "e1g1"},
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "e1g1", "e1g1"},
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "Kg1", "none"},   // castling is written O-O
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "cxb8=Q", "c7b8q"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "cxb8N+", "c7b8n"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "c7b8r", "c7b8r"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "cxb8", "none"},   // which piece?
      {{"Nf3", "d5", "Nc3", "e5", "Nd4"}, "exd4", "e5d4"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "Nb5", "none"},    // two knights can
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "Ndb5", "d4b5"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "N4b5", "d4b5"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "Nc3e4?!", "c3e4"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "Nxd5", "c3d5"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "Z9", "none"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ASSERT_TRUE(Play(c.Before));
    EXPECT_EQ(Found(c.Text), c.Move);
  }
}

TEST_F(MoveText, BookKeyIsTheKeyTheRootFilterLooksUp) {
  // After 1.e4 d5 2.e5 f5 White may take en passant: the filter asks without that square.
  ASSERT_TRUE(Play({"e4", "d5", "e5", "f5"}));
  // Without an en passant square the two keys would agree trivially.
  ASSERT_NE(CurPos.EpSquare, 0);
  const uint64_t key = BookKeyOf(CurPos);
  // The copy still carries the hash of the position with the square, so it has to be computed
  // again once the square is cleared.
  TPosition plain = CurPos;
  plain.EpSquare = 0;
  ComputeHash(plain);
  EXPECT_EQ(key, static_cast<uint64_t>(plain.HashHi) << 32 | plain.HashLo);

  // The same position reached without the double step has that key too.
  ASSERT_TRUE(Play({"e4", "d6", "e5", "f6", "Nf3", "d5", "Ng1", "f5"}));
  EXPECT_EQ(CurPos.EpSquare, 0);
  EXPECT_EQ(BookKeyOf(CurPos), key);
}

}  // namespace
