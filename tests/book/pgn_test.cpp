/*
 * Checks how text is split into games and move words in three formats: PGN, one game per line, and
 * a tab-separated opening list. The words are compared as text, without a board, so castling keeps
 * whichever spelling it had. Line numbers count from 1 and include comments, tags and blank lines,
 * so they can point into the source.
 */
#include "book/pgn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the words with single spaces, so a whole game compares with one string.
std::string Words(const TBookGame& game) {
  std::string text;
  for (const TMoveWord& w : game.Moves) text += (text.empty() ? "" : " ") + w.Text;
  return text;
}

TEST(PgnReader, SkipsTagsCommentsVariationsNagsNumbersAndResults) {
  const std::string pgn =
      "[Event \"Test [1]\"]\n"
      "[White \"A\"]\n"
      "\n"
      "1. e4 {best by test} e5 2.Nf3 $1 Nc6 (2...d6 3.d4 (3.Bc4)) 3.Bb5!? a6?! ; the Spanish\n"
      "4.Ba4 1-0\n"
      "\n"
      "[Event \"Second\"]\n"
      "%escaped line 1.h4\n"
      "1.d4 d5 2.c4 e6 3.Nc3 Nf6 *\n";
  const std::vector<TBookGame> games = ReadPgnGames(pgn);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(Words(games[0]), "e4 e5 Nf3 Nc6 Bb5 a6 Ba4");
  EXPECT_EQ(games[0].Line, 1);
  EXPECT_EQ(games[0].Moves[6].Line, 5);
  EXPECT_EQ(Words(games[1]), "d4 d5 c4 e6 Nc3 Nf6");
  EXPECT_EQ(games[1].Line, 7);
}

TEST(PgnReader, SplitsGamesWithoutResultsAtTheNextTagAndMarksSetUpGames) {
  const std::string pgn =
      "[Event \"a\"]\n1.e4 e5 2.Nf3\n"
      "[Event \"b\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1.Kb1 Kg1 1/2-1/2\n"
      "1...c5 2.Nf3 0-1\n"
      "[Event \"c\"]\n1.c4 0-0 O-O-O\n";
  const std::vector<TBookGame> games = ReadPgnGames(pgn);
  // Three tag sections give four games: the result 1/2-1/2 ends the second, and the untagged moves
  // after it form a game of their own, which does not inherit the FEN.
  ASSERT_EQ(games.size(), 4u);
  EXPECT_EQ(Words(games[0]), "e4 e5 Nf3");
  EXPECT_FALSE(games[0].SetUp);
  EXPECT_TRUE(games[1].SetUp);
  EXPECT_EQ(games[1].Fen, "8/8/8/8/8/8/8/K6k w - - 0 1");
  EXPECT_EQ(games[1].Result, "1/2-1/2");
  EXPECT_EQ(Words(games[2]), "c5 Nf3");
  EXPECT_EQ(games[2].Fen, "");
  EXPECT_EQ(games[2].Result, "0-1");
  EXPECT_EQ(Words(games[3]), "c4 0-0 O-O-O");
  EXPECT_EQ(games[3].Result, "");
}

TEST(MoveLines, OneGamePerLineWithCommentsAndBlankLinesPassedOver) {
  const std::string text =
      "# a comment\r\ne2e4 e7e5 g1f3\r\n\r\n   \n  d2d4\td7d5\n1.c2c4 e7e5 *\n";
  const std::vector<TBookGame> games = ReadMoveLines(text);
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(Words(games[0]), "e2e4 e7e5 g1f3");
  EXPECT_EQ(games[0].Line, 2);
  EXPECT_EQ(Words(games[1]), "d2d4 d7d5");
  EXPECT_EQ(games[1].Moves[1].Line, 5);
  EXPECT_EQ(Words(games[2]), "c2c4 e7e5");
}

TEST(OpeningList, ReadsCodeNameAndMovesAndRejectsALineWithoutThem) {
  std::vector<TBookGame> games;
  int32_t badLine = 0;
  ASSERT_TRUE(ReadOpeningList("# list\nC60\tRuy Lopez\t1.e4 e5 2.Nf3 Nc6 3.Bb5\n", games, badLine));
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].Code, "C60");
  EXPECT_EQ(games[0].Name, "Ruy Lopez");
  EXPECT_EQ(Words(games[0]), "e4 e5 Nf3 Nc6 Bb5");
  EXPECT_EQ(games[0].Moves[0].Line, 2);

  // The second line has a code and a name but no third field, so its number comes back in badLine.
  EXPECT_FALSE(ReadOpeningList("A00\tPolish\tb4\nB00\tno moves field\n", games, badLine));
  EXPECT_EQ(badLine, 2);
}

}  // namespace
