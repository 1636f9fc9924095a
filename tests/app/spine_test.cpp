// Start-up, identification, the simple commands and the ways the engine ends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "testutil/engine_process.h"

namespace {

// The tests compare this whole list with the engine's answer, so order, spelling and spaces count,
// down to the blank that ends the Clear Hash line. The help test also takes its option names from
// here, so a new option must appear in both outputs.
const std::vector<std::string> UciAnswer = {
    "id name KPX",
    "id author Tevmil",
    "option name Aspiration Window type check default false",
    "option name Book Accept type spin default 4 min 1 max 256",
    "option name Book File type string default ECO.dat",
    "option name Clear Hash type button default ",
    "option name Draw Score type spin default 0 min -32733 max 32733",
    "option name Futility Pruning type check default false",
    "option name Hash type spin default 0 min 0 max 2048",
    "option name MultiPV type spin default 1 min 1 max 512",
    "option name NullMove Pruning type check default false",
    "option name OwnBook type check default true",
    "option name Ponder type check default false",
    "option name Random Play type check default false",
    "option name Random Value type spin default 10 min 1 max 100",
    "option name Selectivity type spin default 0 min 0 max 65",
    "option name Style Material-Positional type spin default 100 min 0 max 1000",
    "option name Style Passive-Active type spin default 100 min 0 max 1000",
    "option name UCI_ShowCurrLine type check default false",
    "option name UCI_ShowRefutations type check default false",
    "uciok",
};

// Lines up to "readyok" (excluded): what the commands sent before "isready" printed.
std::vector<std::string> AnswerBeforeReady(EngineProcess& engine) {
  // Commands are answered in order, so "readyok" marks the point where all earlier output has
  // arrived. An empty result therefore means that the earlier commands printed nothing, without
  // waiting for a silence to pass.
  engine.Send("isready");
  std::vector<std::string> lines = engine.ReadUntil("readyok");
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns one. The test goes on after a failure, so pop_back, undefined on an empty vector,
  // needs its own check.
  EXPECT_FALSE(lines.empty()) << "no readyok";
  if (!lines.empty()) lines.pop_back();
  return lines;
}

// Takes the start-up line off the output, so that the next read begins with the answer to the
// test's first command.
std::string ReadBanner(EngineProcess& engine) {
  std::string line;
  EXPECT_TRUE(engine.ReadLine(line));
  return line;
}

}  // namespace

TEST(Spine, BannerComesFirstAndAloneEndingInThePlatformsLineEnd) {
  EngineProcess engine;
  std::string line;
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "KPX " KPX_VERSION " UCI by Tevmil");
  EXPECT_EQ(engine.LastLineEndedWithCRLF(), engine.EngineWritesCRLF());
  // Nothing may follow the banner for 300 ms while no command has been sent.
  EXPECT_TRUE(engine.ReadFor(300).empty());
}

// All lines the program writes before its output ends.
std::vector<std::string> AllLines(EngineProcess& engine) {
  std::vector<std::string> lines;
  // Stops at the first read that fails, so it suits a run that ends by itself, as with --version
  // and --help.
  for (std::string line; engine.ReadLine(line);) lines.push_back(line);
  return lines;
}

TEST(Spine, VersionAndHelpAnswerAndEndWithoutStartingTheEngine) {
  EngineProcess version(KPX_BUILD_DIR "/kpx", {"--version"});
  std::vector<std::string> lines = AllLines(version);
  // The output is read to its end before the wait, since a process blocked on writing could not
  // exit.
  EXPECT_EQ(version.WaitExit(), 0);
  // ASSERT stops the test here, because lines[0] and lines[2] are read below.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "KPX " KPX_VERSION);
  EXPECT_EQ(lines[2],
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.");

  for (const char* help : {"--help", "-h"}) {
    EngineProcess engine(KPX_BUILD_DIR "/kpx", {help});
    lines = AllLines(engine);
    EXPECT_EQ(engine.WaitExit(), 0) << help;
    ASSERT_FALSE(lines.empty()) << help;
    EXPECT_EQ(lines[0], "Usage: kpx [--help | --version]");
    std::string text;
    // The lines are joined with "\n" so that a search can tie a text to the start or end of its
    // line.
    for (const std::string& line : lines) text += line + "\n";
    // "UCI by" belongs to the banner, so its absence shows that the help run did not go on to the
    // normal start.
    EXPECT_EQ(text.find("UCI by"), std::string::npos) << text;
    // Every option of the "uci" answer, with its range or default.
    for (const char* option : {"  Hash                        0 to 2048, default 0\n",
                               "  OwnBook                     true or false, default true\n",
                               "  Book File                   text, default ECO.dat\n",
                               "  Clear Hash                  button\n"}) {
      EXPECT_NE(text.find(option), std::string::npos) << option << text;
    }
    for (const std::string& answer : UciAnswer) {
      if (answer.rfind("option name ", 0) != 0) continue;
      // The name lies between "option name ", 12 characters, and " type ". For Hash, " type " is
      // found at 16, and 16 - 12 gives the 4 characters of the name. Cutting at the first blank
      // would break names such as "Book File".
      const std::string name = answer.substr(12, answer.find(" type ") - 12);
      // The line start and indent before the name keep "Hash" from being found inside "Clear
      // Hash".
      EXPECT_NE(text.find("\n  " + name + " "), std::string::npos) << name;
    }
    // The book beside the program's own file.
    const std::string book = "The default opening book: ";
    const size_t at = text.find(book);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string path = text.substr(at + book.size(), text.find('\n', at) - at - book.size());
    // Where lines end in CRLF, only the presence of the book line is checked, not its path.
    if (!engine.EngineWritesCRLF()) {
      EXPECT_EQ(path, KPX_BUILD_DIR "/ECO.dat");
    }
  }

  // Any other argument leaves the engine as it is without one.
  EngineProcess engine(KPX_BUILD_DIR "/kpx", {"--frobnicate"});
  EXPECT_EQ(ReadBanner(engine), "KPX " KPX_VERSION " UCI by Tevmil");
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(Spine, UciAnswersTheIdentificationAndEighteenOptions) {
  EngineProcess engine;
  ReadBanner(engine);
  engine.Send("uci");
  std::vector<std::string> lines;
  std::string line;
  // The size is tested first, so no read waits for a line beyond the expected ones. Surplus lines
  // are caught by AnswerBeforeReady below.
  for (size_t i = 0; i < UciAnswer.size() && engine.ReadLine(line); ++i) {
    lines.push_back(line);
    EXPECT_EQ(engine.LastLineEndedWithCRLF(), engine.EngineWritesCRLF()) << line;
  }
  EXPECT_EQ(lines, UciAnswer);
  EXPECT_TRUE(AnswerBeforeReady(engine).empty());
}

TEST(Spine, UciSentBeforeStartUpEndsSeesTheCompleteList) {
  // The command is already waiting on the input while the engine starts.
  EngineProcess engine;
  engine.Send("uci");
  ReadBanner(engine);
  std::vector<std::string> lines = engine.ReadUntil("uciok");
  EXPECT_EQ(lines, UciAnswer);
}

TEST(Spine, IsreadyAnswersReadyok) {
  EngineProcess engine;
  ReadBanner(engine);
  engine.Send("isready");
  std::string line;
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "readyok");
  EXPECT_EQ(engine.LastLineEndedWithCRLF(), engine.EngineWritesCRLF());
}

TEST(Spine, CommandsEndingInCRLFAreUnderstood) {
  EngineProcess engine;
  ReadBanner(engine);
  // The "\r" comes just before the line end that Send adds, so the engine receives CRLF.
  engine.Send("isready\r");
  std::string line;
  ASSERT_TRUE(engine.ReadLine(line));
  EXPECT_EQ(line, "readyok");
}

TEST(Spine, EveryLineOfASessionEndsInThePlatformsLineEnd) {
  // A CR on Linux would be read by strict clients as part of the move or the number.
  EngineProcess engine;
  for (const char* command :
       {"uci", "debug on", "setoption name Hash value 1", "setoption name OwnBook value false",
        "position startpos", "go depth 3"})
    engine.Send(command);
  std::string line;
  int count = 0;
  // The banner was not read beforehand, so it is checked and counted here too.
  while (engine.ReadLine(line)) {
    ++count;
    EXPECT_EQ(engine.LastLineEndedWithCRLF(), engine.EngineWritesCRLF()) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    if (line.rfind("bestmove ", 0) == 0) break;
  }
  // The banner and the 21 lines of the "uci" answer make 22, so passing 25 takes at least four
  // more lines from the later commands.
  EXPECT_GT(count, 25);
  // Tells a loop that reached the move from one that stopped because a read failed.
  EXPECT_EQ(line.rfind("bestmove ", 0), 0u);
}

TEST(Spine, DiagnosticsOnlyInDebugMode) {
  EngineProcess engine;
  ReadBanner(engine);
  // Unknown words, an empty line, a bad "debug" word and an unknown option: all silent.
  for (const char* line : {"UCI", "", "debug maybe", "setoption name Hashes value 1",
                           "position nowhere", "stop", "exit"})
    engine.Send(line);
  // The "readyok" needed here also shows that "exit" did not end the engine.
  EXPECT_TRUE(AnswerBeforeReady(engine).empty());

  engine.Send("debug on");
  for (const char* line : {"UCI", "", "Isready", "debug maybe", "debug", "go\tdepth"})
    engine.Send(line);
  // Six lines give six messages, in order. A bad "debug" reports only the word after it, empty
  // when there is none; case matters, and a tab does not separate words.
  EXPECT_EQ(AnswerBeforeReady(engine),
            (std::vector<std::string>{
                "info string Unknown string \"UCI\"", "info string Unknown string \"\"",
                "info string Unknown string \"Isready\"", "info string Unknown string \"maybe\"",
                "info string Unknown string \"\"", "info string Unknown string \"go\tdepth\""}));

  // "debug maybe" left debug mode on; "debug off" ends it.
  engine.Send("foo");
  engine.Send("debug off");
  engine.Send("bar");
  EXPECT_EQ(AnswerBeforeReady(engine),
            (std::vector<std::string>{"info string Unknown string \"foo\""}));
}

TEST(Spine, QuitEndsWithExitCodeZero) {
  EngineProcess engine;
  ReadBanner(engine);
  auto start = std::chrono::steady_clock::now();
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(5000), 0);
  // A tighter limit than the 5 seconds WaitExit allows: a slow exit fails here even when its code
  // is 0.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(Spine, EndOfInputActsAsQuit) {
  EngineProcess engine;
  ReadBanner(engine);
  engine.CloseInput();
  EXPECT_EQ(engine.WaitExit(5000), 0);
}
TEST(Spine, QuitInDebugModeReportsTheTableFreedLast) {
  EngineProcess engine;
  ReadBanner(engine);
  engine.Send("debug on");
  engine.Send("quit");
  std::vector<std::string> lines;
  std::string line;
  while (engine.ReadLine(line, 5000)) lines.push_back(line);
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // read.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("info string Hash freed at ", 0), 0u) << lines.back();
  EXPECT_EQ(engine.WaitExit(5000), 0);
}
