// PGN games read as whole trees and written back: nothing of the input is lost, the
// games are told apart, and a game that cannot be read is kept apart with its line.
#include "client/pgntree.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const std::string Rich =
    "[Event \"A \\\"quoted\\\" name\"]\n[White \"W\"]\n[Result \"1-0\"]\n\n"
    "{Before} 1. e4! {first} $14 e5 (1... c5!? {open} (1... e6 2. d4 d5) 2. Nf3) (1... d5)\n"
    "2.Nf3 ; to the end of the line\n"
    "%an escaped line\n"
    "Nc6 3. Bb5 a6 {[%eval 0.25] [%clk 0:01:00]} 1-0\n";

TEST(PgnTree, AGameIsReadWithEverythingItHolds) {
  const std::vector<TPgnGame> games = ReadPgnTree(Rich);
  ASSERT_EQ(games.size(), 1u);
  const TPgnGame& game = games[0];
  EXPECT_FALSE(game.Broken) << game.Error;
  EXPECT_EQ(TagValue(game, "Event"), "A \"quoted\" name");
  EXPECT_EQ(game.Result, "1-0");
  ASSERT_EQ(game.Main.Moves.size(), 6u);
  EXPECT_EQ(game.Main.Lead, std::vector<std::string>{"Before"});
  const TPgnMove& e4 = game.Main.Moves[0];
  ASSERT_EQ(e4.After.size(), 3u);
  EXPECT_EQ(e4.After[0].Text, "$1");
  EXPECT_EQ(e4.After[1].Text, "first");
  EXPECT_EQ(e4.After[2].Text, "$14");
  const TPgnMove& e5 = game.Main.Moves[1];
  ASSERT_EQ(e5.After.size(), 2u);
  const TPgnLine& sicilian = e5.After[0].Variation[0];
  ASSERT_EQ(sicilian.Moves.size(), 2u);
  EXPECT_EQ(sicilian.Moves[0].San, "c5");
  EXPECT_EQ(sicilian.Moves[0].After[0].Text, "$5");
  EXPECT_EQ(sicilian.Moves[0].After[2].Variation[0].Moves.size(), 3u);
  EXPECT_EQ(game.Main.Moves[2].San, "Nf3");
  EXPECT_EQ(game.Main.Moves[2].After[0].Text, " to the end of the line");
  EXPECT_EQ(game.Main.Moves[2].Line, 6);
}

TEST(PgnTree, WrittenBackItReadsTheSameAndKeepsItsLinesShort) {
  const std::string once = WritePgnGame(ReadPgnTree(Rich)[0], 0);
  const std::vector<TPgnGame> again = ReadPgnTree(once);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(WritePgnGame(again[0], 0), once);
  std::string flat = once;
  for (char& c : flat) c = c == '\n' ? ' ' : c;
  EXPECT_NE(flat.find("1. e4 $1 {first} $14 1... e5 (1... c5 $5 {open} (1... e6 2. d4 d5) 2. Nf3) "
                      "(1... d5) 2. Nf3"),
            std::string::npos)
      << once;
  EXPECT_NE(flat.find("{[%eval 0.25] [%clk 0:01:00]} 1-0  "), std::string::npos) << once;
  // A long comment breaks between its words, a command never.
  TPgnGame game = again[0];
  game.Main.Moves[0].After.push_back(
      {pxComment, std::string(70, 'x') + " [%eval -1.25] " + std::string(60, 'y'), {}});
  std::istringstream lines(WritePgnGame(game, 0));
  bool evalWhole = false;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    evalWhole = evalWhole || line.find("[%eval -1.25]") != std::string::npos;
  }
  EXPECT_TRUE(evalWhole);
  // A game from a position numbers its moves from there.
  EXPECT_NE(WritePgnGame(ReadPgnTree("1. Kd2 Kd7 *")[0], 79).find("40... Kd2 41. Kd7 *"),
            std::string::npos);
}

TEST(PgnTree, GamesAreToldApartAndAnUnreadableOneIsKeptWithItsLine) {
  const std::string text =
      "[Event \"One\"]\n\n1. e4 e5\n\n"               // no result: ends at the next tags
      "[Event \"Two\"]\n\n1. d4 (2. c4 *\n\n"         // a result inside a variation
      "[Event \"Three\"]\n[Round \"3\n\n1. c4 *\n\n"  // a tag value not closed
      "[Event \"Four\"]\n\n1. Nf3 @ 1/2-1/2\n\n"
      "[Event \"Five\"]\n\n1. g3 *\n";
  const std::vector<TPgnGame> games = ReadPgnTree(text);
  ASSERT_EQ(games.size(), 5u);
  EXPECT_FALSE(games[0].Broken);
  EXPECT_EQ(games[0].Result, "");
  EXPECT_EQ(games[0].Text, "[Event \"One\"]\n\n1. e4 e5");
  const struct {
    const char* Error;
    int32_t Line;
    const char* Text;
  } broken[] = {{"result inside a variation", 7, "[Event \"Two\"]\n\n1. d4 (2. c4 *"},
                {"tag value not closed", 10, "[Event \"Three\"]\n[Round \"3\n\n1. c4 *"},
                {"'@' is not a move", 16, "[Event \"Four\"]\n\n1. Nf3 @ 1/2-1/2"}};
  for (size_t i = 0; i < 3; ++i) {
    const TPgnGame& game = games[i + 1];
    EXPECT_TRUE(game.Broken) << i;
    EXPECT_EQ(game.Error, broken[i].Error);
    EXPECT_EQ(game.ErrorLine, broken[i].Line);
    EXPECT_EQ(game.Text, broken[i].Text);
  }
  EXPECT_FALSE(games[4].Broken);
  EXPECT_EQ(games[4].Main.Moves[0].San, "g3");
  EXPECT_EQ(games[4].Line, 18);
}

// Files saved on Windows, with a byte order mark and CR LF line ends, and two of them
// put together with cat.
TEST(PgnTree, AByteOrderMarkAndCarriageReturnsAreNoPartOfTheGames) {
  const std::string windows = "\xEF\xBB\xBF[Event \"W\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n";
  const std::vector<TPgnGame> games = ReadPgnTree(windows + windows);
  ASSERT_EQ(games.size(), 2u);
  for (const TPgnGame& game : games) {
    EXPECT_FALSE(game.Broken) << game.Error;
    EXPECT_EQ(TagValue(game, "Event"), "W");
    ASSERT_EQ(game.Main.Moves.size(), 3u);
    EXPECT_EQ(game.Main.Moves[2].San, "Nf3");
    EXPECT_EQ(game.Result, "*");
  }
  EXPECT_EQ(games[1].Line, 4);
}

}  // namespace
