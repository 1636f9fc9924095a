/*
 * Checks the text forms of pieces, squares, moves and scores against tables of inputs and expected
 * strings. Square and move texts depend on the current board size, so those cases call StartChess
 * first; pieces and scores need no board.
 */
#include "engine/notation.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

// The sign is dropped, so both colours give the same letter. Codes 12 to 17 are promoted pieces
// and take a plus; codes without a letter give "?".
TEST(Notation, PieceLetters) {
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {{1, "P"},   {-2, "N"}, {3, "B"},   {4, "R"},   {-5, "Q"},   {6, "K"},
               {7, "P"},   {9, "L"},  {11, "G"},  {12, "+P"}, {-17, "+R"}, {0, "0"},
               {127, "_"}, {18, "?"}, {-18, "?"}, {100, "?"}};
  for (const auto& c : cases) EXPECT_EQ(PieceText(c.code), c.text) << c.code;
}

TEST(Notation, SquaresAndMoves) {
  StartChess();
  EXPECT_EQ(SquareToText(Sq("a1")), "a1");
  EXPECT_EQ(SquareToText(98), "h8");
  // The move starts zeroed, so fields not set here are 0.
  auto move = [](const char* from, const char* to, TPiece piece, uint8_t kind) {
    TMove m{};
    m.FromSq = TSquare(Sq(from));
    m.ToSq = TSquare(Sq(to));
    m.Piece = piece;
    m.Kind = kind;
    return MoveToText(m);
  };
  EXPECT_EQ(move("e2", "e4", 0, mkNormal), "0000");  // a null move, whatever its squares
  EXPECT_EQ(move("e2", "e4", Pawn, mkDoubleStep), "e2e4");
  EXPECT_EQ(move("e1", "g1", King, mkCastleShort), "e1g1");
  EXPECT_EQ(move("e1", "c1", King, mkCastleLong), "e1c1");
  EXPECT_EQ(move("e5", "d6", Pawn, mkEnPassant), "e5d6");
  EXPECT_EQ(move("e7", "e8", Pawn, Queen), "e7e8q");
  EXPECT_EQ(move("b7", "a8", Pawn, Knight), "b7a8n");
  // Black's promotion kind is the negative piece code wrapped into a byte: -5 is stored as 251 and
  // must still read as "q".
  EXPECT_EQ(move("a2", "a1", -Pawn, uint8_t(-Queen)), "a2a1q");
  EXPECT_EQ(move("a2", "a1", -Pawn, uint8_t(-Rook)), "a2a1r");
  // A drop ignores its from square, and its letter is upper case for Black too.
  EXPECT_EQ(move("a1", "e4", -Knight, mkDrop), "N@e4");

  // Ten ranks give a two-digit rank in the text. SquareOf counts from zero, so (9, 8) is j9.
  StartChess(10, 10);
  TMove wide{};
  wide.FromSq = TSquare(SquareOf(9, 8));
  wide.ToSq = TSquare(SquareOf(9, 9));
  wide.Piece = Pawn;
  wide.Kind = Queen;
  EXPECT_EQ(MoveToText(wide), "j9j10q");
}

// The mate number is the distance to 32767: 32734 gives 33, while 32733 is still centipawns. The
// extremes give no text, and only bounds 1 and 2 add a suffix.
TEST(Notation, Scores) {
  const struct {
    int16_t score;
    uint8_t bound;
    const char* text;
  } cases[] = {{0, 0, "cp 0"},
               {-50, 0, "cp -50"},
               {32733, 0, "cp 32733"},
               {-32733, 0, "cp -32733"},
               {32734, 0, "mate 33"},
               {32766, 0, "mate 1"},
               {-32766, 0, "mate -1"},
               {-32734, 0, "mate -33"},
               {-32768, 1, ""},
               {32767, 0, ""},
               {-32767, 2, ""},
               {25, 1, "cp 25 lowerbound"},
               {25, 2, "cp 25 upperbound"},
               {32766, 1, "mate 1 lowerbound"},
               {25, 3, "cp 25"}};
  for (const auto& c : cases) EXPECT_EQ(ScoreToText(c.score, c.bound), c.text) << c.score;
}
