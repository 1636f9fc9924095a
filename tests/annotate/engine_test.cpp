// kpx-annotate with the real engine at a small depth: the whole run, engines side by side
// giving the same games as one engine, parts of the input that add up to the whole, and
// an interrupt that leaves only whole games and no engine behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "annotate/annotate_run.h"
#include "client/pgntree.h"

namespace {

const std::string GamesPath = KPX_TEST_DATA "/annotate/games.pgn";
constexpr int GameCount = 6;

TAnnotateRun AnnotateGames(const std::string& args) {
  return Annotate(ReadText(GamesPath), "--depth 3 " + args);
}

TEST(AnnotateEngine, EveryMoveOfEveryGameGetsTheEnginesEvaluation) {
  const TAnnotateRun run = AnnotateGames("--jobs 2");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  const std::vector<TPgnGame> games = ReadPgnTree(run.Output);
  ASSERT_EQ(int(games.size()), GameCount) << run.Output;
  for (const TPgnGame& game : games) {
    EXPECT_FALSE(game.Broken) << game.Error << " at line " << game.ErrorLine;
    EXPECT_EQ(TagValue(game, "Annotator"), "KPX");
    // The mate that ends the fourth game is the only move without a number.
    int evaluated = 0;
    for (const TPgnMove& move : game.Main.Moves)
      for (const TPgnExtra& extra : move.After)
        evaluated += extra.Kind == pxComment && extra.Text.find("[%eval ") == 0;
    const size_t mates = game.Main.Moves.back().San.back() == '#' ? 1 : 0;
    EXPECT_EQ(size_t(evaluated), game.Main.Moves.size() - mates) << TagValue(game, "White");
  }
}

TEST(AnnotateEngine, FourEnginesWriteTheSameGamesAsOneAndPartsAddUpToTheWhole) {
  const TAnnotateRun one = AnnotateGames("--jobs 1");
  const TAnnotateRun four = AnnotateGames("--jobs 4");
  EXPECT_EQ(one.ExitCode, 0) << one.Errors;
  EXPECT_EQ(four.Output, one.Output);
  const TAnnotateRun first = AnnotateGames("--games 1 --jobs 1");
  const TAnnotateRun middle = AnnotateGames("--games 2-4 --jobs 3");
  const TAnnotateRun rest = AnnotateGames("--games 5- --jobs 2");
  EXPECT_EQ(Count(middle.Output, "[Annotator "), 3);
  EXPECT_EQ(first.Output + middle.Output + rest.Output, one.Output);
}

// Starts kpx-annotate on its own, for a signal to reach it alone.
pid_t StartAnnotator(const std::vector<std::string>& args, const std::string& outputPath) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(AnnotatorPath.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    freopen(outputPath.c_str(), "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

TEST(AnnotateEngine, AnInterruptLeavesTheGamesDoneSoFarWholeAndNoEngineRunning) {
  const std::string out = TempPath("out.pgn"), errors = TempPath("err"), pids = TempPath("pids");
  setenv("KPX_FAKE_DELAY", "0.25", 1);
  setenv("KPX_FAKE_PIDS", pids.c_str(), 1);
  const pid_t pid = StartAnnotator({"--engine", FakeEnginePath, "--depth", "1", "--jobs", "3",
                                    "--games", "4-6", "-o", out, GamesPath},
                                   errors);
  unsetenv("KPX_FAKE_DELAY");
  unsetenv("KPX_FAKE_PIDS");
  // One engine a game: game 4 (four moves) takes a second, game 5 at least six: at the
  // interrupt only game 4 is done, and game 6, done or not, must wait for game 5.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << ReadText(errors);
  EXPECT_FALSE(std::filesystem::exists(out + ".part"));
  const std::string written = ReadText(out);
  const std::vector<TPgnGame> games = ReadPgnTree(written);
  EXPECT_EQ(games.size(), size_t(1)) << written;
  for (const TPgnGame& game : games) {
    EXPECT_FALSE(game.Broken) << written;
    EXPECT_EQ(TagValue(game, "Annotator"), "Fake Annotator") << written;
  }
  std::ifstream started(pids);
  int engines = 0;
  for (pid_t engine; started >> engine; ++engines)
    EXPECT_NE(kill(engine, 0), 0) << "engine " << engine << " still runs";
  EXPECT_GE(engines, 3);
  for (const std::string& path : {out, errors, pids}) std::filesystem::remove(path);
}

}  // namespace
