// Playing from a book as a GUI sees it: a small book built by kpx-book from
// tests/data/book/small.pgn, whose first moves have the weights e4 10, d4 3,
// c4 2 and Nf3 1, and whose replies to 1.e4 are e5 6 and c5 4.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "book_files.h"
#include "testutil/engine_process.h"

namespace {

// Searching backwards from index 0 can match only at index 0, which makes this a test for a
// prefix.
bool HasLine(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

// Only the last line counts; anything but a bestmove line there gives an empty string. The move
// starts at index 9 and runs to the next space: in "bestmove e2e4 ponder e7e5" that space is at
// 13, so 4 characters are taken. With no space the count exceeds the text and substr stops at its
// end.
std::string BestMove(const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  const std::string& last = lines.back();
  return last.rfind("bestmove ", 0) == 0 ? last.substr(9, last.find(' ', 9) - 9) : "";
}

class BookPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own fixture object, and so its own directory, book and engine process.
    const std::string book = dir.File("small.dat");
    const std::string build =
        KPX_BUILD_DIR "/kpx-book -o " + book + " " KPX_TEST_DATA "/book/small.pgn";
    ASSERT_EQ(std::system((build + " >/dev/null").c_str()), 0);
    std::string banner;
    // Taking the first line off here keeps it out of the lines that Go returns.
    ASSERT_TRUE(engine.ReadLine(banner));
    engine.Send("setoption name Book File value " + book);
  }

  // Sends one position and one search, and reads up to the answer, so no output of this search is
  // left to confuse the next call.
  std::vector<std::string> Go(const std::string& moves, const std::string& limits) {
    engine.Send(moves.empty() ? "position startpos" : "position startpos moves " + moves);
    engine.Send("go " + limits);
    const std::vector<std::string> lines = engine.ReadUntil("bestmove");
    EXPECT_FALSE(lines.empty()) << "no bestmove";
    return lines;
  }

  // The moves chosen in repeated searches of the same position.
  std::set<std::string> Choices(const std::string& moves, int searches) {
    // The set drops repeats, leaving just the different moves that were chosen.
    std::set<std::string> chosen;
    for (int i = 0; i < searches; ++i) {
      const std::vector<std::string> lines = Go(moves, "wtime 60000 btime 60000");
      EXPECT_FALSE(HasLine(lines, "info depth"));
      chosen.insert(BestMove(lines));
    }
    return chosen;
  }

  TTempDir dir;
  EngineProcess engine;
};

TEST_F(BookPlay, AnswersFromTheBookWithoutSearchingCountingTheWeightsAsNodes) {
  const std::vector<std::string> lines = Go("", "wtime 60000 btime 60000 movestogo 40");
  EXPECT_FALSE(HasLine(lines, "info depth"));
  bool counted = false;
  // The weights add up to 10 + 3 + 2 + 1 = 16, counting c4 and Nf3 although they are not among the
  // answers accepted below. The spaces around the number keep 160 from passing for 16.
  for (const std::string& line : lines)
    counted |= line.rfind("info time ", 0) == 0 && line.find(" nodes 16 ") != std::string::npos;
  EXPECT_TRUE(counted) << lines.front();
  const std::string move = BestMove(lines);
  EXPECT_TRUE(move == "e2e4" || move == "d2d4") << move;
}

TEST_F(BookPlay, ABookAnswerAfterASearchReportsItsOwnFigures) {
  // A search of over a second leaves a speed behind; the book answer took no time.
  const std::vector<std::string> search = Go("e2e4 e7e5 g1f3 b8c6", "movetime 1500");
  bool measured = false;
  for (const std::string& line : search)
    measured |= line.rfind("info time ", 0) == 0 && line.find(" nps 0") == std::string::npos;
  // The search must have reported a speed other than 0, or the nps 0 expected of the book answer
  // would not show that the old figure is gone.
  ASSERT_TRUE(measured);
  const std::vector<std::string> lines = Go("", "wtime 60000 btime 60000");
  EXPECT_TRUE(HasLine(lines, "info time 0 nodes 16 nps 0")) << lines.front();
}

TEST_F(BookPlay, VariesAmongTheCandidatesForEitherSide) {
  // Thirty searches give a varying choice between two moves ample chance to show both. After 1.e4
  // e5 a single answer is expected, so three are enough there.
  EXPECT_EQ(Choices("", 30), (std::set<std::string>{"d2d4", "e2e4"}));
  EXPECT_EQ(Choices("e2e4", 30), (std::set<std::string>{"c7c5", "e7e5"}));
  EXPECT_EQ(Choices("e2e4 e7e5", 3), std::set<std::string>{"g1f3"});
}

TEST_F(BookPlay, AcceptOneKeepsToTheBestWeightAndFixedLimitsUseTheBookToo) {
  // With one candidate accepted nothing is left to vary, so a single search per limit settles the
  // move.
  engine.Send("setoption name Book Accept value 1");
  for (const std::string limits : {"depth 3", "nodes 5000", "movetime 500"}) {
    const std::vector<std::string> lines = Go("", limits);
    EXPECT_FALSE(HasLine(lines, "info depth")) << limits;
    EXPECT_EQ(BestMove(lines), "e2e4") << limits;
  }
}

TEST_F(BookPlay, SearchesOnceOutOfTheBook) {
  // These four plies lead out of the small book, so depth lines must appear.
  const std::vector<std::string> lines = Go("e2e4 e7e5 g1f3 b8c6", "depth 2");
  EXPECT_TRUE(HasLine(lines, "info depth"));
  EXPECT_FALSE(BestMove(lines).empty());
}

TEST_F(BookPlay, SearchesWithOwnBookOff) {
  engine.Send("setoption name OwnBook value false");
  const std::vector<std::string> lines = Go("", "depth 2");
  EXPECT_TRUE(HasLine(lines, "info depth"));
  EXPECT_FALSE(BestMove(lines).empty());
}

TEST_F(BookPlay, GoInfiniteSearchesUntilStop) {
  engine.Send("position startpos");
  engine.Send("go infinite");
  // Waiting for a depth line proves that the search is under way, though the book knows this
  // position, before stop is sent.
  EXPECT_FALSE(engine.ReadUntil("info depth").empty());
  engine.Send("stop");
  EXPECT_FALSE(BestMove(engine.ReadUntil("bestmove")).empty());
}

TEST(DefaultBookPlay, TheEnginePlaysItsFirstMoveFromTheDefaultBook) {
  EngineProcess engine;
  // No position and no book file are sent, so this rests on the engine's own defaults. Which
  // opening it picks may vary, hence a set of four.
  engine.Send("go wtime 60000 btime 60000");
  const std::vector<std::string> lines = engine.ReadUntil("bestmove");
  EXPECT_FALSE(HasLine(lines, "info depth"));
  const std::set<std::string> openings = {"e2e4", "d2d4", "c2c4", "g1f3"};
  EXPECT_EQ(openings.count(BestMove(lines)), 1u) << BestMove(lines);
}

}  // namespace
