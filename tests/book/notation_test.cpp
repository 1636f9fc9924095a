/*
 * Checks the reading and writing of moves and positions as text, with the rules of chess as the
 * yardstick. The tests set up the global CurPos first, through Play or by copying a position read
 * from FEN, and then ask about it by text or by move. Since CurPos is shared, an answer depends on
 * whatever was last put there. Text read as FEN lands in FenPos, a separate global, and has to be
 * copied over before moves can be looked up.
 */
#include "book/notation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "book/board.h"
#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/rules.h"
#include "engine/setup.h"

namespace {

class MoveText : public ::testing::Test {
 protected:
  void SetUp() override {
    InitColourNames();
    InitBookBoard();
  }

  // Plays the moves given as text from the initial position; false at the first that fails.
  static bool Play(const std::vector<std::string>& moves) {
    // Starting afresh on each call keeps the rows of a table from building on one another's moves.
    CopyPosition(StartPos, CurPos);
    for (const std::string& text : moves) {
      TMove move;
      // A failure leaves the moves before it played, so callers assert on the result before they
      // use CurPos.
      if (!FindLegalMove(text, move)) return false;
      PlayBookMove(move);
    }
    return true;
  }

  // Gives the move in coordinate form, or "none" when the text fits no legal move or more than
  // one, so a table can state both outcomes as plain strings.
  static std::string Found(const std::string& text) {
    TMove move;
    return FindLegalMove(text, move) ? MoveToText(move) : "none";
  }
};

TEST_F(MoveText, ReadsBothNotationsAgainstTheLegalMoves) {
  struct TCase {
    std::vector<std::string> Before;
    std::string Text, Move;
  };
  // In the knight rows White's knights stand on c3 and d4. Both reach b5, so Nb5 is refused, while
  // the file in Ndb5 or the rank in N4b5 picks the one on d4. Nxd5 needs no such help, because
  // only the c3 knight attacks d5.
  const std::vector<TCase> cases = {
      {{}, "e4", "e2e4"},
      {{}, "e2e4", "e2e4"},
      {{}, "Nf3", "g1f3"},
      {{}, "e5", "none"},  // not a legal pawn move
      {{}, "Ke2", "none"},
      {{}, "e2e5", "none"},
      {{"e4", "d5"}, "exd5", "e4d5"},
      {{"e4", "d5"}, "ed5", "e4d5"},
      {{"e4", "d5"}, "d5", "none"},                // a pawn without its file goes straight
      {{"e4", "a6", "e5", "d5"}, "exd6", "e5d6"},  // en passant
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "O-O", "e1g1"},
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "0-0", "e1g1"},
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "e1g1", "e1g1"},
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "Kg1", "none"},  // castling is written O-O
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "cxb8=Q", "c7b8q"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "cxb8N+", "c7b8n"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "c7b8r", "c7b8r"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "cxb8", "none"},  // which piece?
      {{"Nf3", "d5", "Nc3", "e5", "Nd4"}, "exd4", "e5d4"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "Nb5", "none"},  // two knights can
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

TEST_F(MoveText, WritesLegalMovesInStandardNotation) {
  struct TCase {
    std::vector<std::string> Before;
    std::string Move, San;
  };
  // In the rook row White's rooks stand on a3 and h3 with an empty rank between them, so both
  // reach b3 and the file is written: Rab3. In the row after it the knights are on b3 and c3, but
  // only c3 reaches b5, so plain Nb5 is enough.
  const std::vector<TCase> cases = {
      {{}, "e2e4", "e4"},
      {{}, "g1f3", "Nf3"},
      {{"e4", "d5"}, "e4d5", "exd5"},
      {{"e4", "a6", "e5", "d5"}, "e5d6", "exd6"},  // en passant
      {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6"}, "e1g1", "O-O"},
      {{"d4", "d5", "Nc3", "Nc6", "Bf4", "Bf5", "Qd2", "Qd7"}, "e1c1", "O-O-O"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "c7b8q", "cxb8=Q"},
      {{"d4", "e5", "d5", "f5", "d6", "f4", "dxc7", "f3"}, "c7d8n", "cxd8=N"},
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "d4b5", "Ndb5"},  // file tells
      {{"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}, "c3e4", "Ne4"},   // only one can
      {{"a4", "a5", "h4", "h5", "Ra3", "Ra6", "R1h3", "R8h6"}, "a3b3", "Rab3"},
      {{"Nf3", "e5", "Nd4", "e4", "Nb3", "d5", "Nc3", "d4"}, "c3b5", "Nb5"},
      {{"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6"}, "h5f7", "Qxf7#"},
      {{"e4", "f5"}, "d1h5", "Qh5+"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Move);
    ASSERT_TRUE(Play(c.Before));
    // Writing a move must leave the position as it was; this copy is what the board and the low
    // hash half are compared with afterwards.
    const TPosition before = CurPos;
    TMove move;
    ASSERT_TRUE(FindLegalMove(c.Move, move));
    EXPECT_EQ(MoveToSan(move), c.San);
    EXPECT_EQ(std::memcmp(CurPos.Board, before.Board, sizeof before.Board), 0);
    EXPECT_EQ(CurPos.HashLo, before.HashLo);
  }
}

TEST_F(MoveText, RanksAndBothCoordinatesTellPiecesApartWhenTheFileCannot) {
  struct TCase {
    std::string Fen, Move, San;
  };
  // The file is tried first, then the rank, then both. The rooks on a1 and a5 share a file, so the
  // rank decides: R1a3. Of the queens, d4 is alone on its file, a1 is alone on its rank, and a4
  // shares its file with a1 and its rank with d4, so it needs the whole square.
  const std::vector<TCase> cases = {
      {"7k/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
      // Queens on a1, a4 and d4 all reach d1.
      {"6k1/8/8/8/Q2Q4/8/8/Q5K1 w - - 0 1", "a1d1", "Q1d1"},
      {"6k1/8/8/8/Q2Q4/8/8/Q5K1 w - - 0 1", "d4d1", "Qdd1"},
      {"6k1/8/8/8/Q2Q4/8/8/Q5K1 w - - 0 1", "a4d1", "Qa4d1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fen);
    int32_t pos = 1;
    std::string messages;
    ReadPositionText(c.Fen, pos, messages);
    CopyPosition(FenPos, CurPos);
    TMove move;
    ASSERT_TRUE(FindLegalMove(c.Move, move));
    EXPECT_EQ(MoveToSan(move), c.San);
  }
}

TEST_F(MoveText, FittingMovesListsEveryCandidateAndTheIllegalOnesOnRequest) {
  ASSERT_TRUE(Play({"Nf3", "Nf6", "Nc3", "Nc6", "Nd4", "Nd5"}));
  std::vector<TMove> fits;
  // With false the list holds legal moves only; with true it also takes moves that leave the king
  // in check.
  ASSERT_TRUE(FittingMoves("Nb5", false, fits));
  std::vector<std::string> moves;
  for (const TMove& move : fits) moves.push_back(MoveToText(move));
  // Sorting makes the comparison independent of the order in which the moves were generated.
  std::sort(moves.begin(), moves.end());
  EXPECT_EQ(moves, (std::vector<std::string>{"c3b5", "d4b5"}));
  EXPECT_FALSE(FittingMoves("hello", false, fits));
  // The result says whether the text reads as a move, the list says what fits it. Qd4 is well
  // formed, but White's own pawn and knight are in the queen's way.
  EXPECT_TRUE(FittingMoves("Qd4", false, fits));
  EXPECT_TRUE(fits.empty());

  // After 1.e4 f5 2.Qh5+ the move e6 does not answer the check: only pseudo-legal.
  ASSERT_TRUE(Play({"e4", "f5", "Qh5+"}));
  EXPECT_TRUE(FittingMoves("e6", false, fits));
  EXPECT_TRUE(fits.empty());
  EXPECT_TRUE(FittingMoves("e6", true, fits));
  EXPECT_EQ(fits.size(), 1u);
}

TEST_F(MoveText, PositionsAreWrittenAsTheFenTheyWereReadFrom) {
  // The rows vary all six FEN fields, among them partial castling rights, an en passant square
  // that a White pawn on e5 can use, and counters above zero.
  const std::vector<std::string> fens = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 7 40",
      "8/8/8/8/8/8/6k1/4K3 w - - 99 120",
  };
  for (const std::string& fen : fens) {
    // Positions in the text count from 1, so this starts at the first character.
    int32_t pos = 1;
    std::string messages;
    ReadPositionText(fen, pos, messages);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(PositionText(FenPos), fen);
  }
}

TEST_F(MoveText, BookKeyIsTheKeyTheRootFilterLooksUp) {
  // After 1.e4 d5 2.e5 f5 White may take en passant: the filter asks without that square.
  ASSERT_TRUE(Play({"e4", "d5", "e5", "f5"}));
  // Without a square set here, the comparison below would show nothing about leaving it out.
  ASSERT_NE(CurPos.EpSquare, 0);
  const uint64_t key = BookKeyOf(CurPos);
  TPosition plain = CurPos;
  plain.EpSquare = 0;
  // The hash is stored in the position, so clearing the square does not change it until it is
  // computed again.
  ComputeHash(plain);
  EXPECT_EQ(key, static_cast<uint64_t>(plain.HashHi) << 32 | plain.HashLo);

  // The same position reached without the double step has that key too.
  ASSERT_TRUE(Play({"e4", "d6", "e5", "f6", "Nf3", "d5", "Ng1", "f5"}));
  // Black's pawns reach d5 and f5 in two single steps each, and White spends the two extra moves
  // on Nf3 and Ng1.
  EXPECT_EQ(CurPos.EpSquare, 0);
  EXPECT_EQ(BookKeyOf(CurPos), key);
}

}  // namespace
