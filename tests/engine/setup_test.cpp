/*
 * Checks how the start position is built and how a FEN-style text becomes a board of possibly
 * another size. StartChess fills StartPos and leaves the current and root positions equal to it;
 * SetUpPosition reads a text into FenPos and returns the reader's complaints, one per line, or an
 * empty string. Both work on shared globals: board size and square numbering follow the latest
 * set-up, so each test starts with StartChess and looks its squares up after the set-up being
 * checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board_fixture.h"
#include "engine/childrules.h"
#include "engine/driver.h"
#include "engine/timecontrol.h"

namespace {

const std::string StartText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST(NewGame, BuildsTheStartPosition) {
  StartChess();
  EXPECT_EQ(BoardRows(StartPos),
            "rnbqkbnr/pppppppp/......../......../......../......../PPPPPPPP/RNBQKBNR");
  EXPECT_EQ(StartPos.SideToMove, 0);
  EXPECT_EQ(StartPos.PlyNumber, 0);
  EXPECT_EQ(StartPos.HalfMoveClock, 0);
  EXPECT_EQ(StartPos.EpSquare, 0);
  // The first index is the side, 0 for White; the second is the wing, 0 for the king's side and 1
  // for the queen's, the same order as RookHome.
  for (auto& side : StartPos.CastleRight)
    for (uint8_t right : side) EXPECT_EQ(right, 1);
  EXPECT_EQ(KingHome[0], Sq("e1"));
  EXPECT_EQ(KingHome[1], Sq("e8"));
  EXPECT_EQ(RookHome[0][0], Sq("h1"));
  EXPECT_EQ(RookHome[0][1], Sq("a1"));
  EXPECT_EQ(RookHome[1][0], Sq("h8"));
  EXPECT_EQ(RookHome[1][1], Sq("a8"));
  EXPECT_TRUE(SamePosition(CurPos, StartPos));
  EXPECT_TRUE(SamePosition(RootPos, StartPos));
  EXPECT_EQ(MovesToGoCap, 75);
  EXPECT_EQ(MaxGamePly, 511);
  EXPECT_TRUE(LineRepetitionOn);
}

TEST(NewGame, WidensTheSetUpForOtherSizes) {
  StartChess(10, 10);
  // The 22 characters are two rows of ten squares, each with its slash. Files count from 0, so the
  // king in "rnb.qk.bnr" stands on file 5.
  EXPECT_EQ(BoardRows(StartPos).substr(0, 22), "rnb.qk.bnr/pppppppppp/");
  EXPECT_EQ(KingHome[0], SquareOf(5, 0));
  EXPECT_EQ(RookHome[1][0], SquareOf(9, 9));
  EXPECT_EQ(MovesToGoCap, 123);

  // Too narrow for castling: no rights.
  StartChess(5, 6);
  EXPECT_EQ(BoardRows(StartPos), "rnknr/ppppp/...../...../PPPPP/RNKNR");
  EXPECT_EQ(StartPos.CastleRight[0][0], 0);

  // Two ranks: the mirror overwrites as it goes, leaving only pawns.
  StartChess(4, 2);
  // BoardRows lists the highest rank first, so White's pawns stand above Black's here.
  EXPECT_EQ(BoardRows(StartPos), "PPPP/pppp");
}

TEST(ReadPositionText, StandardTextEqualsTheStartPosition) {
  StartChess();
  const TPosition start = StartPos;
  // The position counts from 1 and is moved on by the reader. It must end just behind the last
  // field, so that a caller can go on with the move list.
  int32_t pos = 1;
  std::string messages;
  const std::string line = StartText + " moves e2e4";
  ReadPositionText(line, pos, messages);
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(SamePosition(FenPos, start));
  EXPECT_EQ(line.substr(pos - 1), " moves e2e4");

  SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(FenPos.PlyNumber, 1);
  // Only the side to move differs from the start position, so the keys differ by SideKey alone;
  // the ply number does not enter them.
  EXPECT_EQ(FenPos.HashLo, start.HashLo ^ SideKey.Lo);
  EXPECT_EQ(FenPos.HashHi, start.HashHi ^ SideKey.Hi);
  EXPECT_EQ(CurPos.SideToMove, 1);
}

TEST(ReadPositionText, ReadsEveryField) {
  StartChess();
  EXPECT_EQ(SetUpPosition("r3k2r/8/8/3pP3/8/8/8/R3K2R\tb Kq d6 12 10"), "");
  EXPECT_EQ(BoardRows(FenPos),
            "r...k..r/......../......../...pP.../......../......../......../R...K..R");
  EXPECT_EQ(FenPos.SideToMove, 1);
  // Full move 10 with Black to move is ply 2 x (10 - 1) + 1 = 19.
  EXPECT_EQ(FenPos.PlyNumber, 19);
  EXPECT_EQ(FenPos.HalfMoveClock, 12);
  EXPECT_EQ(FenPos.EpSquare, Sq("d6"));
  EXPECT_EQ(FenPos.CastleRight[0][0], 1);
  EXPECT_EQ(FenPos.CastleRight[0][1], 0);
  EXPECT_EQ(FenPos.CastleRight[1][0], 0);
  EXPECT_EQ(FenPos.CastleRight[1][1], 1);
  // A key computed afresh must match the one the reader stored. The test against 0 below rules out
  // a match between two keys that were never filled in.
  TPosition check = FenPos;
  EXPECT_EQ(ComputeHash(check).HashLo, FenPos.HashLo);
  EXPECT_NE(FenPos.HashLo, 0u);

  // The square is taken as written; an upper-case file letter gives none, silently.
  EXPECT_EQ(SetUpPosition("4k3/8/8/8/8/8/8/4K3 w - e3 0 1"), "");
  EXPECT_EQ(FenPos.EpSquare, Sq("e3"));
  EXPECT_EQ(SetUpPosition("4k3/8/8/8/8/8/8/4K3 w - E3 0 1"), "");
  EXPECT_EQ(FenPos.EpSquare, 0);
}

TEST(ReadPositionText, ShortTextsKeepTheStartFields) {
  StartChess();
  EXPECT_EQ(SetUpPosition("4k3/8/8/8/8/8/8/4K3"), "");
  EXPECT_EQ(FenPos.SideToMove, 0);
  EXPECT_EQ(FenPos.HalfMoveClock, 0);
  // The rights are kept from the start position even though this board has no rooks.
  EXPECT_EQ(FenPos.CastleRight[1][1], 1);

  // A side letter alone still clears the rights, and the missing field is reported.
  EXPECT_EQ(SetUpPosition("4k3/8/8/8/8/8/8/4K3 b"), "- expected\n");
  EXPECT_EQ(FenPos.SideToMove, 1);
  EXPECT_EQ(FenPos.CastleRight[0][0], 0);

  // A text ending on the first letter of the en-passant field stops there.
  EXPECT_EQ(SetUpPosition("4k3/8/8/8/8/8/8/4K3 w - e"), "");
  EXPECT_EQ(FenPos.EpSquare, 0);
}

TEST(ReadPositionText, BoardSizeComesFromTheText) {
  StartChess();
  // Digits are read as a whole number: "10" is ten empty squares, not one and then none.
  EXPECT_EQ(SetUpPosition("10/10/10/10/10/10/10/10/10/4K5 w - - 0 1"), "");
  EXPECT_EQ(GameOpt.BoardWidth, 10);
  EXPECT_EQ(GameOpt.BoardHeight, 10);
  // A row takes the board width plus two squares, 10 + 2 = 12. The first square, 25 = 2 x 12 + 1,
  // lies behind two border rows and one border column.
  EXPECT_EQ(RowStride, 12);
  EXPECT_EQ(FirstSquare, 25);
  EXPECT_EQ(DrawPlyLimit, 164);
  EXPECT_EQ(FenPos.Board[SquareOf(4, 0)], King);

  EXPECT_EQ(SetUpPosition("8/pppppppp/8/8/8/PPPPPPPP/8 w - - 0 1"), "");
  EXPECT_EQ(GameOpt.BoardHeight, 7);
  EXPECT_EQ(SideTables[0][stDoubleStepLast], Sq("h2"));
}

TEST(ReadPositionText, RowRepairs) {
  StartChess();
  // 24 squares in the first row: the last one is lost, and only seven rows fit.
  std::string text = "rnbqkbnrrnbqkbnrrnbqkbnr";
  // With the first row and the last one this makes ten rows. Seven fit, so the other three each
  // report an overflow.
  for (int i = 0; i < 8; ++i) text += "/23";
  text += "/K w - - 0 1";
  EXPECT_EQ(SetUpPosition(text),
            "Row 1 too long\nColumn overflow\nColumn overflow\nColumn overflow\n");
  EXPECT_EQ(GameOpt.BoardWidth, 23);
  // The limit is (height + 3) x (width + 2) <= 256: 10 x 25 = 250 fits, while an eighth row would
  // need 11 x 25 = 275.
  EXPECT_EQ(GameOpt.BoardHeight, 7);
  // The 23rd letter of the first row is an "n" on the top rank; Black's men have negative values.
  EXPECT_EQ(FenPos.Board[SquareOf(22, 6)], -Knight);
  EXPECT_EQ(FenPos.Board[SquareOf(0, 0)], King);  // the overflowing rows land on the last one

  // A row that is one square short or one too long is reported, but the width of 8 stays.
  EXPECT_EQ(SetUpPosition("8/7/9/8 w - - 0 1"), "Row 2 size mishmash\nRow 3 too long\n");
  EXPECT_EQ(GameOpt.BoardWidth, 8);
  EXPECT_EQ(GameOpt.BoardHeight, 4);

  // A later row that is too short narrows the whole board.
  EXPECT_EQ(SetUpPosition("8/1/8 w - - 0 1"), "Row 2 too short\n");
  EXPECT_EQ(GameOpt.BoardWidth, 2);

  EXPECT_EQ(SetUpPosition("1/8/8 w - - 0 1"),
            "Row 1 too short\nRow 2 too long\nFirst row too short\n");
  EXPECT_EQ(GameOpt.BoardWidth, 2);
  EXPECT_EQ(GameOpt.BoardHeight, 3);

  // A single row still gives a board of two ranks, with the text's row on the upper one.
  EXPECT_EQ(SetUpPosition("K7 w - - 0 1"), "Less that 2 rows\n");
  EXPECT_EQ(GameOpt.BoardWidth, 23);
  EXPECT_EQ(GameOpt.BoardHeight, 2);
  EXPECT_EQ(FenPos.Board[SquareOf(0, 1)], King);
}

TEST(ReadPositionText, FieldMessages) {
  StartChess();
  const struct {
    const char* text;
    const char* messages;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4KX2 w - - 0 1", "Unknown figure X\n"},
      {"4k3/8/8/8/8/8/8/4K*2 w - - 0 1", "Figure, integer or '/' expected but * found\n"},
      {"4k3/8/8/8/8/8/8/4K3 w x - 0 1", "- expected\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - 3 0 1", "ep square expected\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "Game offset out of range\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - ", "ep square expected\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SetUpPosition(c.text), c.messages) << c.text;
  // An unknown letter still takes its square.
  SetUpPosition("4k3/8/8/8/8/8/8/XK6 w - - 0 1");
  EXPECT_EQ(FenPos.Board[Sq("b1")], King);
  EXPECT_EQ(FenPos.PlyNumber, 0);  // full-move number 0 leaves the side only
}

TEST(ReadPositionText, HostileTextsStillGiveABoard) {
  StartChess();
  // The numbers sit at or beyond the 32-bit limits: 2147483647 is the largest signed value and
  // 4294967295 the largest unsigned one. The last text repeats castling letters and names a rank
  // the board does not have.
  const char* texts[] = {"",
                         " ",
                         "/",
                         "//////////////////////////////",
                         "99999999999k/8 w",
                         "4294967295K/8",
                         "2147483647/2147483647/K",
                         "K2147483647p/8",
                         "-/-",
                         "8/8/8/8/8/8/8/8 w KQkqKQkq e9 99999999999 99999999999"};
  for (const char* text : texts) {
    SetUpPosition(text);
    ASSERT_GE(GameOpt.BoardWidth, 2) << text;
    ASSERT_GE(GameOpt.BoardHeight, 2) << text;
    ASSERT_LE((GameOpt.BoardHeight + 3) * (GameOpt.BoardWidth + 2), 256) << text;
    // Two more rows and two squares past the last square must still lie inside the board array.
    ASSERT_LE(LastSquare + 2 * RowStride + 2, BoardBytes) << text;
    TPosition check = FenPos;
    EXPECT_EQ(ComputeHash(check).HashLo, FenPos.HashLo) << text;
  }
}
