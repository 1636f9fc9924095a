// The terminal player driven through pipes as a person would type to it: moves in both
// notations, refused input, the commands, the end rules, files and failing engines.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testutil/engine_process.h"

namespace {

const std::string Player = KPX_BUILD_DIR "/kpx-play";
// A shell script that stands in for an engine; the FakeEngine fixture steers it through
// environment variables.
const std::string FakeEnginePath = KPX_TEST_DATA "/../play/fake_engine.sh";
const std::string StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// What one player process left behind; the exit code stays -1 until the process has been waited
// for.
struct TRun {
  std::string Output;
  int ExitCode = -1;
};

// Types the lines, ends the input and collects everything the player writes.
TRun Play(const std::vector<std::string>& lines, std::vector<std::string> args = {},
          int timeoutMs = 60000) {
  args.insert(args.begin(), {"--ascii", "--level", "depth", "2", "--option", "OwnBook=false"});
  EngineProcess player(Player, args);
  for (const std::string& line : lines) player.Send(line);
  player.CloseInput();
  TRun run;
  std::string line;
  while (player.ReadLine(line, timeoutMs)) run.Output += line + "\n";
  run.ExitCode = player.WaitExit(10000);
  return run;
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("kpx-play-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// search in the caller.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The FEN lines the "fen" command printed, in order.
std::vector<std::string> FenLines(const std::string& output) {
  static const std::regex fen(
      R"(([1-8pnbrqkPNBRQK]+/){7}[1-8pnbrqkPNBRQK]+ [wb] [KQkq-]+ \S+ \d+ \d+)");
  std::vector<std::string> found;
  for (std::sregex_iterator it(output.begin(), output.end(), fen), end; it != end; ++it)
    found.push_back(it->str());
  return found;
}

// Reads the player's lines until one holds part (true), or for 30 seconds; the lines
// read go to seen.
bool AwaitOutput(EngineProcess& player, const std::string& part, std::string* seen = nullptr) {
  std::string line;
  while (player.ReadLine(line, 30000)) {
    if (seen != nullptr) *seen += line + "\n";
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PlaySession, MovesInBothNotationsAreAnsweredByLegalEngineMoves) {
  const std::string pgn = TempPath("moves.pgn");
  const TRun run = Play({"e4", "g1f3", "Bc4", "save " + pgn, "quit"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(Count(run.Output, "KPX plays "), 3) << run.Output;
  // The engine searched (no book) and its line was shown with its move.
  EXPECT_NE(run.Output.find("(depth "), std::string::npos) << run.Output;
  // Each reply was taken into the game as a legal move (kpx-play refuses others), and the
  // saved game replays without an illegal move.
  const std::string text = FileText(pgn);
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(1\. e4 \S+ 2\. Nf3 \S+ 3\. Bc4 \S+ \*)")))
      << text;
  const TRun replay = Play({"load " + pgn, "fen", "quit"});
  EXPECT_EQ(replay.Output.find("illegal"), std::string::npos) << replay.Output;
  std::filesystem::remove(pgn);
}

TEST(PlaySession, RefusedInputSaysWhyAndLeavesTheGameAsItWas) {
  // Knights on b3 and f3 can both reach d4; the knight on d2 is pinned by the bishop on a5.
  const std::string fen = "4k3/8/8/r7/8/1N3N2/3B4/4K3 w - - 0 1";
  const std::string pinned = "4k3/8/8/b7/8/8/3N4/4K3 w - - 0 1";
  struct TCase {
    std::string Fen, Input, Message;
  } cases[] = {
      {fen, "Nd4", "Nd4 is ambiguous: "},
      {fen, "N9", "Unknown command 'N9'; type help"},
      {fen, "Qd1", "Qd1: no queen can reach d1"},
      {fen, "e4", "e4: no pawn can reach e4"},
      {fen, "O-O", "O-O: White has no right to castle king-side"},
      {"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "O-O",
       "O-O: the piece on f1 stands between king and rook"},
      {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", "O-O-O", "O-O-O: the king is in check"},
      {"4k3/8/8/8/8/5r2/8/R3K2R w KQ - 0 1", "O-O", "O-O: the king would pass through check on f1"},
      {"4k3/8/8/8/8/2r5/8/R3K2R w KQ - 0 1", "O-O-O", "O-O-O: the king would land in check on c1"},
      {"4k3/8/8/8/8/8/5r2/4K3 w - - 0 1", "Ke2", "Ke2: the king would be in check on e2"},
      {fen, "Nxd4", "Nxd4 is ambiguous"},
      {fen, "Nfxd4", "Nfxd4: there is nothing to capture on d4"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=K",
       "a8=K: a pawn becomes a queen, rook, bishop or knight, not a king"},
      {fen, "b3b5", "b3b5: the knight on b3 cannot go to b5"},
      {fen, "a5a4", "a5a4: the piece on a5 is not yours"},
      {fen, "c3c4", "c3c4: there is no piece on c3"},
      {pinned, "Nb3", "Nb3: it would leave the king in check"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8", "a8: say which piece the pawn becomes, as in a8=Q"},
      {fen, "setboard 8/8/8 w - - 0 1", "Bad FEN: the board has 3 ranks, not 8; the game goes on"},
      {fen, "setboard 4k3/8/8/8/8/8/8/4K2 w - - 0 1", "Bad FEN: rank 1 has 7 squares, not 8"},
      {fen, "setboard 4k3/8/8/8/8/8/8/4K3 white", "Bad FEN: a FEN has the fields"},
      {fen, "setboard 4k3/8/8/8/8/8/8/4K3 w - e4 0 1", "Bad FEN: the en-passant square must be"},
      {fen, "setboard 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",
       "Bad FEN: the side not to move is in check"},
      {fen, "setboard 4k3/8/8/8/8/8/8/4K3 w K - 0 1",
       "Bad FEN: castling K needs the king and the rook at home"},
      {fen, "setboard 4k3/8/8/8/8/8/8/8 w - - 0 1", "Bad FEN: each side needs one king"},
      {fen, "frobnicate", "Unknown command 'frobnicate'; type help"},
      {fen, "!!!", "Unknown command '!!!'; type help"},
  };
  for (const TCase& c : cases) {
    const TRun run = Play({c.Input, "fen", "quit"}, {"--fen", c.Fen});
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << c.Input << "\n" << run.Output;
    const std::vector<std::string> fens = FenLines(run.Output);
    ASSERT_EQ(fens.size(), 1u) << c.Input << "\n" << run.Output;
    EXPECT_EQ(fens[0], c.Fen) << c.Input;
    EXPECT_EQ(run.Output.find("KPX plays"), std::string::npos) << c.Input;
  }
  const TRun both = Play({"Nd4", "quit"}, {"--fen", fen});
  EXPECT_NE(both.Output.find("Nbd4"), std::string::npos) << both.Output;
  EXPECT_NE(both.Output.find("Nfd4"), std::string::npos) << both.Output;
}

TEST(PlaySession, UndoTakesBackTheMovePairAndFlipTurnsTheBoard) {
  // Commands are known in any case.
  const TRun run = Play({"d4", "fen", "Undo", "fen", "UNDO", "flip", "quit"});
  const std::vector<std::string> fens = FenLines(run.Output);
  ASSERT_EQ(fens.size(), 2u) << run.Output;
  EXPECT_NE(fens[0], StartFen);
  EXPECT_EQ(fens[1], StartFen);
  EXPECT_NE(run.Output.find("There is no move of yours to take back"), std::string::npos)
      << run.Output;
  // White below at first; after flip the board's first row is rank 1 and files run h to a.
  EXPECT_NE(run.Output.find(" 8  r  n  b  q  k  b  n  r"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(" 1  R  N  B  K  Q  B  N  R"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("    h  g  f  e  d  c  b  a"), std::string::npos) << run.Output;
  // Each player's row of the panel stands beside the half of the board that player's pieces hold.
  EXPECT_NE(run.Output.find(" 8  r  n  b  q  k  b  n  r      Black  KPX"), std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find(" 1  R  N  B  K  Q  B  N  R    > White  You"), std::string::npos)
      << run.Output;
  const TRun black = Play({"quit"}, {"--black"});
  EXPECT_NE(black.Output.find(" 1  R  N  B  K  Q  B  N  R      White  KPX"), std::string::npos)
      << black.Output;
}

TEST(PlaySession, SmallPieceAndPromotionLettersAreReadAsCapitals) {
  const std::string fen = "2n1k3/1P6/8/8/8/p7/8/1N2K2R w K - 0 1";
  struct TCase {
    std::string Input, Played;
  } cases[] = {
      {"nc3", "1. Nc3 "},  {"nxa3", "1. Nxa3 "},     {"o-o", "1. O-O "},
      {"b8q", "1. b8=Q "}, {"bxc8q", "1. bxc8=Q+ "}, {"bxc8=q", "1. bxc8=Q+ "},
  };
  for (const TCase& c : cases) {
    const TRun run = Play({c.Input, "quit"}, {"--fen", fen});
    EXPECT_NE(run.Output.find(c.Played), std::string::npos) << c.Input << "\n" << run.Output;
  }
  // Coordinates with a check mark, and long algebraic notation as PGN files write it.
  const TRun checking = Play({"d1d7+", "quit"}, {"--fen", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1"});
  EXPECT_NE(checking.Output.find("1. Qd7+ "), std::string::npos) << checking.Output;
  const std::string pgn = TempPath("long.pgn");
  std::ofstream(pgn) << "1. e2-e4 e7-e5 2. Qd1-h5 Nb8-c6 3. Bf1-c4 Ng8-f6 4. Qh5xf7# 1-0\n";
  const TRun loaded = Play({"load " + pgn, "quit"});
  EXPECT_NE(loaded.Output.find("Checkmate: White wins  1-0"), std::string::npos) << loaded.Output;
  std::filesystem::remove(pgn);
  // A small b that can be a pawn's file stays a pawn's.
  const TRun pawn = Play({"bxc3", "quit"}, {"--fen", "4k3/8/8/8/8/2p5/1P3B2/4K3 w - - 0 1"});
  EXPECT_NE(pawn.Output.find("1. bxc3 "), std::string::npos) << pawn.Output;
}

TEST(PlaySession, GamesEndByTheRulesInWords) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Move, Words;
  } cases[] = {
      {{"--fen", "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1"}, "Ra8#", "Checkmate: White wins  1-0"},
      {{"--black", "--fen", "r3k3/8/8/8/8/8/5PPP/6K1 b - - 0 1"},
       "Ra1",
       "Checkmate: Black wins  0-1"},
      {{"--fen", "k7/8/8/1Q6/8/8/8/K7 w - - 0 1"}, "Qb6", "Stalemate: the game is drawn  1/2-1/2"},
      {{"--fen", "k7/8/8/8/8/8/1r6/K7 w - - 0 1"},
       "Kxb2",
       "Draw: neither side has the material to mate"},
      {{"--fen", "k7/8/8/8/8/8/1r6/KN6 w - - 0 1"},
       "Kxb2",
       "Draw: neither side has the material to mate"},
      {{"--fen", "k7/8/8/8/8/8/1r6/K4b2 w - - 0 1"},
       "Kxb2",
       "Draw: neither side has the material to mate"},
      {{"--fen", "k7/8/8/8/8/8/8/KR6 w - - 99 80"}, "Rb2", "Draw by the fifty-move rule  1/2-1/2"},
      {{"--fen", "k7/8/8/8/8/8/8/KR6 w - - 0 1"}, "resign", "White resigns  0-1"},
  };
  for (const TCase& c : cases) {
    const TRun run = Play({c.Move, "e4", "quit"}, c.Args);
    EXPECT_NE(run.Output.find(c.Words), std::string::npos) << c.Move << "\n" << run.Output;
    EXPECT_NE(run.Output.find("The game is over"), std::string::npos) << c.Move << "\n"
                                                                      << run.Output;
    EXPECT_EQ(run.Output.find("KPX plays"), std::string::npos) << c.Move << "\n" << run.Output;
    // The last board keeps the player's side below, though the other side is to move.
    const bool whiteBelow = run.Output.rfind("\n 1 ") > run.Output.rfind("\n 8 ");
    EXPECT_EQ(whiteBelow, c.Args[0] != "--black") << c.Move << "\n" << run.Output;
  }
  // The engine mates too: playing White from a mate in one, with the player as Black.
  const TRun mated = Play({"quit"}, {"--black", "--fen", "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1"});
  EXPECT_NE(mated.Output.find("KPX plays Ra8#"), std::string::npos) << mated.Output;
  EXPECT_NE(mated.Output.find("Checkmate: White wins  1-0"), std::string::npos) << mated.Output;
}

TEST(PlaySession, ThreefoldRepetitionDrawsTheGame) {
  // Black's king has one move each turn (h8 and g8 in turn: the rook holds the f-file,
  // the pawn on h6 covers g7), so the start position comes back after every fourth ply.
  const TRun run = Play({"Kb1", "Ka1", "Kb1", "Ka1", "Kb1", "quit"},
                        {"--fen", "7k/7p/7P/8/8/8/8/K4R2 w - - 0 1"});
  EXPECT_EQ(Count(run.Output, "KPX plays"), 4) << run.Output;
  EXPECT_NE(run.Output.find("Draw by threefold repetition  1/2-1/2"), std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("The game is over"), std::string::npos) << run.Output;
}

TEST(PlaySession, SavedGamesLoadWithTheSameMovesAndBadFilesAreRefused) {
  const std::string first = TempPath("first.pgn"), second = TempPath("second.pgn");
  const std::string bad = TempPath("bad.pgn");
  std::ofstream(bad) << "[Event \"x\"]\n\n1. e4 e5 2. Ke3 *\n";
  Play({"e4", "Nf3", "d4", "save " + first, "quit"});
  const TRun run = Play(
      {"load " + first, "save " + second, "load " + bad, "load /nonexistent/x.pgn", "fen", "quit"});
  const std::string a = FileText(first), b = FileText(second);
  ASSERT_NE(a.find("1. e4"), std::string::npos) << a;
  EXPECT_EQ(a.substr(a.find("\n\n")), b.substr(b.find("\n\n")));
  EXPECT_NE(a.find("[Result \"*\"]"), std::string::npos) << a;
  EXPECT_NE(run.Output.find(bad + ":3: illegal move 'Ke3'"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("cannot read /nonexistent/x.pgn"), std::string::npos) << run.Output;
  // The loaded game stayed: six plies from the start, White to move.
  const std::vector<std::string> fens = FenLines(run.Output);
  ASSERT_EQ(fens.size(), 1u) << run.Output;
  EXPECT_NE(fens[0].find(" w "), std::string::npos);
  EXPECT_EQ(fens[0].substr(fens[0].rfind(' ')), " 4");
  for (const std::string& path : {first, second, bad}) std::filesystem::remove(path);
}

// A file of several games: load takes the last, or the one asked for.
TEST(PlaySession, LoadTakesTheGameOfAFileAskedFor) {
  const std::string pgn = TempPath("three.pgn");
  std::ofstream(pgn)
      << "[Event \"a\"]\n\n1. d4 *\n\n[Event \"b\"]\n\n1. c4 *\n\n[Event \"c\"]\n\n1. e4 *\n";
  struct TCase {
    std::string Command, Shown;
  } cases[] = {
      {"load " + pgn, "Game 3 of 3 in "},
      {"load " + pgn + " 1", "Game 1 of 3 in "},
      {"load " + pgn + " 2", "Game 2 of 3 in "},
      {"load " + pgn + " 4", pgn + " holds 3 games, no game 4; the game goes on"},
  };
  const char* const played[] = {"1. e4\n", "1. d4\n", "1. c4\n", ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TRun run = Play({cases[i].Command, "moves", "quit"});
    EXPECT_NE(run.Output.find(cases[i].Shown), std::string::npos) << cases[i].Command << "\n"
                                                                  << run.Output;
    if (*played[i] != 0) {
      EXPECT_NE(run.Output.find(std::string("> ") + played[i]), std::string::npos) << run.Output;
    }
  }
  std::filesystem::remove(pgn);
}

// Saving adds the game to the file: the games there stay, and so do its permissions.
TEST(PlaySession, SavingAddsToTheFileAndLosesNoGame) {
  const std::string pgn = TempPath("added.pgn");
  std::ofstream(pgn) << "[Event \"old\"]\n\n1. d4 d5 *\n";
  std::filesystem::permissions(
      pgn, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const TRun run = Play({"e4", "save " + pgn, "new", "c4", "quit"}, {"--pgn", pgn});
  EXPECT_NE(run.Output.find("Game appended to " + pgn), std::string::npos) << run.Output;
  const std::string text = FileText(pgn);
  EXPECT_EQ(Count(text, "[Event "), 4) << text;
  EXPECT_LT(text.find("1. d4 d5 *"), text.find("1. e4 ")) << text;
  EXPECT_LT(text.rfind("1. e4 "), text.find("1. c4 ")) << text;
  EXPECT_EQ(std::filesystem::status(pgn).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(pgn).parent_path()))
    EXPECT_EQ(entry.path().string().find(pgn + ".new"), std::string::npos) << entry.path();
  const std::string fresh = TempPath("fresh.pgn");
  const TRun first = Play({"e4", "save " + fresh, "quit"});
  EXPECT_NE(first.Output.find("Game saved to " + fresh), std::string::npos) << first.Output;
  // What cannot be read is not written over.
  const std::string folder = TempPath("folder");
  std::filesystem::create_directory(folder);
  const TRun refused = Play({"e4", "save " + folder, "quit"});
  EXPECT_NE(refused.Output.find("cannot read " + folder + " to add the game to it"),
            std::string::npos)
      << refused.Output;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::filesystem::remove(folder);
  std::filesystem::remove(pgn);
  std::filesystem::remove(fresh);
}

TEST(PlaySession, TheTagsNameThePlayersTheLevelAndHowTheGameEnded) {
  const std::string pgn = TempPath("tags.pgn");
  Play({"e4", "resign", "quit"}, {"--pgn", pgn, "--name", "Ann \"A\" Lee", "--level", "1+2"});
  Play({"e5", "quit"}, {"--pgn", pgn, "--name", "Bo", "--black"});
  const std::string text = FileText(pgn);
  for (const char* tag : {"[White \"Ann \\\"A\\\" Lee\"]\n[Black \"KPX\"]",
                          "[TimeControl \"60+2\"]\n[Termination \"normal\"]", "[Black \"Bo\"]",
                          "[TimeControl \"-\"]\n[Termination \"unterminated\"]"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
  std::filesystem::remove(pgn);
  const std::string flag = TempPath("flag.pgn");
  EngineProcess waiting(Player, {"--ascii", "--level", "0.05+0", "--pgn", flag});
  EXPECT_TRUE(AwaitOutput(waiting, "White lost on time  0-1"));
  waiting.CloseInput();
  EXPECT_EQ(waiting.WaitExit(20000), 0);
  EXPECT_NE(FileText(flag).find("[Termination \"time forfeit\"]"), std::string::npos)
      << FileText(flag);
  std::filesystem::remove(flag);
}

TEST(PlaySession, AFileNameFromTheHomeFolderIsFoundThere) {
  const std::string home = TempPath("home");
  std::filesystem::create_directory(home);
  const char* saved = std::getenv("HOME");
  // The value is copied before setenv, since changing the variable may invalidate the pointer that
  // getenv returned.
  const std::string was = saved != nullptr ? saved : "";
  // The player inherits the environment of this process, so HOME has to be set before Play starts
  // it.
  setenv("HOME", home.c_str(), 1);
  const TRun run = Play({"e4", "save ~/game.pgn", "load ~/game.pgn", "quit"});
  // Put back before the checks, so that later tests in this process see the HOME they had; a
  // variable that was unset is unset again rather than left empty.
  if (saved != nullptr)
    setenv("HOME", was.c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_NE(FileText(home + "/game.pgn").find("1. e4 "), std::string::npos) << run.Output;
  // The load has to succeed as well as the save: a failure of either would print a "cannot"
  // message.
  EXPECT_EQ(run.Output.find("cannot"), std::string::npos) << run.Output;
  std::filesystem::remove_all(home);
}

TEST(PlaySession, PgnOptionSavesTheFinishedGameWithItsResult) {
  const std::string pgn = TempPath("finished.pgn");
  const TRun run =
      Play({"Ra8", "quit"}, {"--pgn", pgn, "--fen", "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1"});
  const std::string text = FileText(pgn);
  EXPECT_NE(text.find("[Result \"1-0\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("[FEN \"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1\"]"), std::string::npos) << text;
  EXPECT_NE(text.find("1. Ra8# 1-0"), std::string::npos) << text;
  std::filesystem::remove(pgn);
}

TEST(PlaySession, OpeningNamesFollowTheLinesTheGameIsIn) {
  struct TCase {
    std::string Moves, Name;
  } cases[] = {
      {"1. e4 *", ""},                              // many openings begin so
      {"1. e4 e5 2. Nf3 Nf6 *", "Petrov Defence"},  // every line left shares the name
      {"1. e4 e5 2. Nf3 Nf6 3. Nxe5 d6 4. Nf3 Nxe4 5. d4 *",
       "C42 Petrov Defence, Classical Attack"},
      {"1. e4 e5 2. Nf3 Nf6 3. Nxe5 d6 4. Nf3 Nxe4 5. d4 d5 6. Bd3 Nc6 7. O-O Be7 8. a3 *",
       "C42 Petrov Defence, Classical Attack"},  // out of the list: the last name stays
  };
  const std::string pgn = TempPath("opening.pgn");
  // The longest name breaks onto a second row instead of running past 80 columns.
  std::ofstream(pgn)
      << "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 g6 6. Be3 Bg7 7. f3 O-O 8. Qd2 Nc6 "
         "9. O-O-O *\n";
  const TRun dragon = Play({"load " + pgn, "quit"});
  EXPECT_NE(dragon.Output.find("     B76 Sicilian Defence, Dragon, Yugoslav\n"), std::string::npos)
      << dragon.Output;
  EXPECT_NE(dragon.Output.find("     Attack, 9.O-O-O\n"), std::string::npos) << dragon.Output;
  std::istringstream rows(dragon.Output);
  for (std::string row; std::getline(rows, row);) EXPECT_LE(row.size(), 80u) << row;
  for (const TCase& c : cases) {
    std::ofstream(pgn) << c.Moves << "\n";
    const TRun run = Play({"load " + pgn, "quit"});
    // The name stands on the panel's row under the level, right of the board's 27 columns.
    const size_t level = run.Output.rfind("Level depth 2\n");
    ASSERT_NE(level, std::string::npos) << run.Output;
    const size_t row = level + 14;
    const std::string line = run.Output.substr(row, run.Output.find('\n', row) - row);
    EXPECT_EQ(line.size() > 27 ? line.substr(27) : "", c.Name.empty() ? "" : "     " + c.Name)
        << c.Moves << "\n"
        << run.Output;
  }
  std::filesystem::remove(pgn);
}

TEST(PlaySession, GoHintAndAnalyseAskTheEngine) {
  // go: the engine takes White and plays; the player has Black.
  const TRun go = Play({"go", "hint", "quit"});
  EXPECT_EQ(Count(go.Output, "KPX plays "), 1) << go.Output;
  EXPECT_NE(go.Output.find("Black  You"), std::string::npos) << go.Output;
  EXPECT_NE(go.Output.find("White  KPX"), std::string::npos) << go.Output;
  EXPECT_TRUE(std::regex_search(go.Output, std::regex(R"(Hint: [a-hNBRQKO]\S+   \(depth 2 )")))
      << go.Output;
  // Piped output carries no colours.
  EXPECT_EQ(go.Output.find('\x1b'), std::string::npos);

  // analyse 2 prints both lines of each depth until "stop".
  EngineProcess player(Player, {"--ascii", "--level", "depth", "2"});
  player.Send("analyse 2");
  const std::vector<std::string> lines = player.ReadUntil("2. depth 4", 60000);
  ASSERT_FALSE(lines.empty());
  bool firstLine = false;
  for (const std::string& line : lines) firstLine |= line.rfind("1. depth 4  ", 0) == 0;
  EXPECT_TRUE(firstLine);
  player.Send("stop");
  player.Send("fen");
  std::string line;
  while (player.ReadLine(line, 30000) && line.find(StartFen) == std::string::npos) {
  }
  EXPECT_NE(line.find(StartFen), std::string::npos) << line;
  player.Send("quit");
  EXPECT_EQ(player.WaitExit(10000), 0);
}

TEST(PlaySession, LevelsAreReadInEveryFormAndShown) {
  struct TCase {
    std::string Input, Shown;
  } cases[] = {
      {"level 5", "Level 5+0\n"},
      {"level 40/5", "Level 40/5\n"},
      {"level 0.5+1", "Level 0.5+1\n"},
      {"level 3 + 2", "Level 3+2\n"},
      {"level 40/5+2", "Level 40/5+2\n"},
      {"level depth 3", "Level depth 3\n"},
      {"level movetime 300", "Level movetime 300\n"},
      {"level", "Level depth 2\n"},
      {"level 5+", "level: give minutes+seconds"},
      {"level 0+3", "level: give minutes+seconds"},
      {"level 1.2345", "level: give minutes+seconds"},
  };
  for (const TCase& c : cases) {
    const TRun run = Play({c.Input, "quit"});
    EXPECT_NE(run.Output.find(c.Shown), std::string::npos) << c.Input << "\n" << run.Output;
  }
  // A level changed during a game says what becomes of the clocks.
  const TRun during = Play({"e4", "level 3+2", "level depth 3", "quit"});
  EXPECT_NE(during.Output.find("Level 3+2; both clocks start again from 3:00\n"), std::string::npos)
      << during.Output;
  EXPECT_NE(during.Output.find("Level depth 3; the clocks count the time used from 0:00 again\n"),
            std::string::npos)
      << during.Output;
}

TEST(PlaySession, MovesHelpAndVersionShowWhatTheySay) {
  // The engine plays both sides ("go" switches them) until the panel shows the last
  // lines of the moves only; "moves" shows all of them.
  std::vector<std::string> lines(60, "go");
  lines.insert(lines.end(), {"moves", "help", "quit"});
  const TRun run = Play(lines);
  const size_t list = run.Output.find("> 1. ");
  ASSERT_NE(list, std::string::npos) << run.Output;
  const size_t lastBoard = run.Output.rfind("\n 8 ", list);
  EXPECT_EQ(run.Output.substr(lastBoard, list - lastBoard).find("  1. "), std::string::npos)
      << run.Output;
  const std::string help = run.Output.substr(run.Output.find("Commands:"));
  for (const char* command :
       {"board", "exit", "analyze", "moves", "draw", "back, forward", "load FILE [N]"})
    EXPECT_NE(help.find(command), std::string::npos) << command;
  // Each line fits a terminal of 80 columns.
  std::istringstream helpLines(run.Output.substr(run.Output.find("Moves: ")));
  for (std::string line; std::getline(helpLines, line) && line.rfind("> ", 0) != 0;)
    EXPECT_LE(line.size(), 79u) << line;
  EngineProcess version(Player, {"--version"});
  std::string line;
  ASSERT_TRUE(version.ReadLine(line, 10000));
  EXPECT_EQ(line, "kpx-play " KPX_VERSION);
}

TEST(PlaySession, LongAndControlCharactersAreNotWrittenBackRaw) {
  const std::string longLine(10000, 'x');
  const std::string pgn = TempPath("control.pgn");
  std::ofstream(pgn) << "1. e4 e5 2. Nf3\x07 *\n";
  const TRun run = Play(
      {longLine, "x\x01y", "setboard 4k3/8/8/8/8/8/8/4K2\x02 w - - 0 1", "load " + pgn, "quit"});
  std::filesystem::remove(pgn);
  EXPECT_NE(run.Output.find("illegal move 'Nf3^G'"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Unknown command '" + std::string(40, 'x') + "...'"), std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("Unknown command 'x^Ay'"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Bad FEN: '^B' is no piece"), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find_first_of("\x01\x02\x07"), std::string::npos);
  EXPECT_EQ(run.Output.find(std::string(41, 'x')), std::string::npos);
}

TEST(PlaySession, ANarrowScreenGetsThePanelUnderTheBoard) {
  setenv("COLUMNS", "60", 1);
  const TRun run = Play({"e4", "help", "quit"});
  unsetenv("COLUMNS");
  // The help starts on a line of its own on a terminal (here after the prompt).
  const size_t help = run.Output.find("Moves: ");
  ASSERT_NE(help, std::string::npos) << run.Output;
  std::istringstream helpRows(run.Output.substr(help));
  for (std::string row; std::getline(helpRows, row) && row.rfind("> ", 0) != 0;)
    EXPECT_LE(row.size(), 59u) << row;
  EXPECT_NE(run.Output.find("\n> White  You "), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("\n  Level depth 2\n"), std::string::npos) << run.Output;
  std::istringstream rows(run.Output);
  for (std::string row; std::getline(rows, row);)
    if (row.rfind("KPX plays", 0) != 0) {
      EXPECT_LE(row.size(), 59u) << row;
    }
}

TEST(PlaySession, BackAndForwardStepThroughTheGameWithoutTheEngineMoving) {
  const std::string pgn = TempPath("steps.pgn");
  std::ofstream(pgn) << "1. e4 e5 2. Nf3 Nc6 *\n";
  const TRun run = Play({"load " + pgn, "back", "back", "fen", "forward", "fen", "forward",
                         "forward", "fen", "quit"});
  const std::vector<std::string> fens = FenLines(run.Output);
  ASSERT_EQ(fens.size(), 3u) << run.Output;
  EXPECT_EQ(fens[0], "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  EXPECT_EQ(fens[1], "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
  EXPECT_EQ(fens[2], "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  EXPECT_NE(run.Output.find("Move 2 of 4 (in plies)"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("This is the last position of the game"), std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("KPX plays"), std::string::npos) << run.Output;
  // A move played from a position stepped back to goes on from there.
  const TRun branch = Play({"load " + pgn, "back", "back", "Nc3", "fen", "quit"});
  EXPECT_NE(branch.Output.find("2. Nc3 "), std::string::npos) << branch.Output;
  EXPECT_EQ(Count(branch.Output, "KPX plays"), 1) << branch.Output;
  std::filesystem::remove(pgn);
}

TEST(PlaySession, AFinishedGameCanStillBeAnalysed) {
  EngineProcess player(Player, {"--ascii", "--level", "depth", "2"});
  player.Send("resign");
  player.Send("analyse");
  EXPECT_FALSE(player.ReadUntil("depth 3", 60000).empty());
  player.Send("stop");
  player.Send("quit");
  EXPECT_EQ(player.WaitExit(20000), 0);
  const TRun mated =
      Play({"Ra8", "analyse", "quit"}, {"--fen", "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1"});
  EXPECT_NE(mated.Output.find("There is nothing to analyse: Checkmate: White wins."),
            std::string::npos)
      << mated.Output;
}

class FakeEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = TempPath("engine.log");
    setenv("KPX_FAKE_LOG", log_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KPX_FAKE_LOG");
    unsetenv("KPX_FAKE_MODE");
    std::filesystem::remove(log_);
  }
  TRun PlayFake(const std::string& mode, const std::vector<std::string>& lines,
                const std::string& level = "2", std::vector<std::string> args = {}) {
    setenv("KPX_FAKE_MODE", mode.c_str(), 1);
    args.insert(args.end(), {"--engine", FakeEnginePath, "--level", "movetime", level});
    return Play(lines, args);
  }
  // The player with the fake engine, its input left open.
  std::unique_ptr<EngineProcess> StartFake(const std::string& mode, std::vector<std::string> args) {
    setenv("KPX_FAKE_MODE", mode.c_str(), 1);
    args.insert(args.begin(), {"--ascii", "--engine", FakeEnginePath});
    return std::make_unique<EngineProcess>(Player, args);
  }
  // Waits until the engine has been sent a line that starts with prefix.
  bool EngineWasSent(const std::string& prefix) {
    for (int i = 0; i < 300; ++i) {
      const std::string log = FileText(log_);
      if (log.rfind(prefix, 0) == 0 || log.find("\n" + prefix) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string log_;
};

TEST_F(FakeEngine, EndOfInputQuitsCleanlyAndTellsTheEngine) {
  const TRun run = PlayFake("reply", {"e4"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Fake plays e5"), std::string::npos) << run.Output;
  const std::string log = FileText(log_);
  EXPECT_NE(log.find("position startpos moves e2e4\ngo movetime 2\n"), std::string::npos) << log;
  // The last five characters are "quit" and its line end. No "quit" was typed, so the player must
  // have sent it on its own when its input ended.
  EXPECT_EQ(log.substr(log.size() - 5), "quit\n") << log;
}

// An option the engine did not offer: its answer is shown, or that it gave none.
TEST_F(FakeEngine, AnOptionTheEngineDoesNotKnowShowsItsAnswer) {
  setenv("KPX_FAKE_MODE", "reply", 1);
  const TRun fake = Play({"quit"}, {"--engine", FakeEnginePath, "--option", "Loud=1"});
  EXPECT_NE(
      fake.Output.find(
          "Fake offers no option 'Loud'; it answered:\n    info string no such option: Loud\n"),
      std::string::npos)
      << fake.Output;
  const TRun kpx = Play({"quit"}, {"--option", "Foo=1", "--option", "hash=8"});
  EXPECT_NE(kpx.Output.find("KPX offers no option 'Foo'; it gave no answer to --option Foo=1\n"),
            std::string::npos)
      << kpx.Output;
  EXPECT_EQ(kpx.Output.find("'hash'"), std::string::npos) << kpx.Output;
}

TEST_F(FakeEngine, TheLevelAndTheOptionsReachTheEngine) {
  setenv("KPX_FAKE_MODE", "reply", 1);
  const TRun run =
      Play({"level 1+2", "e4", "undo", "level depth 5", "e4", "undo", "level movetime 300", "e4"},
           {"--engine", FakeEnginePath, "--option", "Hash=8", "--option", "Book File=my.dat"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  const std::string log = FileText(log_);
  EXPECT_NE(
      log.find(
          "setoption name Hash value 8\nisready\nsetoption name Book File value my.dat\nisready\n"),
      std::string::npos)
      << log;
  EXPECT_TRUE(
      std::regex_search(log, std::regex(R"(\ngo wtime 6\d{4} btime 60000 winc 2000 binc 2000\n)")))
      << log;
  EXPECT_NE(log.find("\ngo depth 5\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\ngo movetime 300\n"), std::string::npos) << log;
  // Moves in minutes: the engine is told how many moves are left in the period.
  Play({"level 40/5", "e4"}, {"--engine", FakeEnginePath});
  const std::regex period(R"(\ngo wtime [23]\d{5} btime 300000 winc 0 binc 0 movestogo 40\n)");
  EXPECT_TRUE(std::regex_search(FileText(log_), period)) << FileText(log_);
}

TEST_F(FakeEngine, EachEngineMoveIsShownWithItsOwnLineOrWhyItHasNone) {
  struct TCase {
    std::string Mode, Shown;
  } cases[] = {
      {"reply", "Fake plays e5   (book)\n"},
      {"stale", "Fake plays e5\n"},  // never beside the line of d5
      {"failhigh", "Fake plays e5   (depth 2  -0.40  e5)\n"},
  };
  for (const TCase& c : cases) {
    const TRun run = PlayFake(c.Mode, {"e4", "quit"});
    EXPECT_NE(run.Output.find(c.Shown), std::string::npos) << c.Mode << "\n" << run.Output;
  }
  // A timed search of a single legal move writes no line, and it is no book move either.
  const TRun forced =
      Play({"quit"}, {"--black", "--level", "1+0", "--fen", "k7/8/8/8/8/8/1r6/K7 w - - 0 1"});
  EXPECT_NE(forced.Output.find("KPX plays Kxb2   (the only move)\n"), std::string::npos)
      << forced.Output;
}

TEST_F(FakeEngine, AnEngineThatCannotBeFoundIsNamedWithTheReason) {
  const TRun run = Play({"quit"}, {"--engine", "/nonexistent/engine"});
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("cannot start /nonexistent/engine: No such file or directory"),
            std::string::npos)
      << run.Output;
}

// A failing engine ends the player, which keeps the game in the --pgn file.
TEST_F(FakeEngine, AnEngineThatExitsMidGameEndsThePlayerWithAnError) {
  const std::string pgn = TempPath("exited.pgn");
  const TRun run = PlayFake("exit", {"e4", "d4", "quit"}, "2", {"--pgn", pgn});
  EXPECT_NE(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("The engine has exited"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Game saved to " + pgn), std::string::npos) << run.Output;
  EXPECT_NE(FileText(pgn).find("\n1. e4 *\n"), std::string::npos) << FileText(pgn);
  std::filesystem::remove(pgn);
}

TEST_F(FakeEngine, AnEngineThatNeverAnswersIsStoppedAndGivenUp) {
  const std::string pgn = TempPath("silent.pgn");
  const TRun run = PlayFake("silent", {"e4", "d4", "quit"}, "100", {"--pgn", pgn});
  EXPECT_NE(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("The engine does not answer"), std::string::npos) << run.Output;
  EXPECT_NE(FileText(log_).find("stop\n"), std::string::npos);
  EXPECT_NE(FileText(pgn).find("\n1. e4 *\n"), std::string::npos) << FileText(pgn);
  std::filesystem::remove(pgn);
}

// Quit, the end of input, the interrupt key answered with y, a request to terminate and
// a hang-up: each keeps the unfinished game in the --pgn file and says where.
TEST_F(FakeEngine, EveryWayOutSavesTheUnfinishedGame) {
  struct TCase {
    std::string Name;
    int Signal;
    std::vector<std::string> Lines;
  } cases[] = {
      {"quit", 0, {"quit"}},      {"end of input", 0, {}}, {"interrupt", SIGINT, {"y"}},
      {"terminate", SIGTERM, {}}, {"hang-up", SIGHUP, {}},
  };
  for (const TCase& c : cases) {
    const std::string pgn = TempPath("left.pgn");
    auto player = StartFake("reply", {"--level", "movetime", "2", "--pgn", pgn});
    player->Send("e4");
    ASSERT_TRUE(AwaitOutput(*player, "Fake plays e5")) << c.Name;
    ASSERT_TRUE(AwaitOutput(*player, "White to move")) << c.Name;
    if (c.Signal != 0) player->Signal(c.Signal);
    for (const std::string& line : c.Lines) player->Send(line);
    if (c.Signal != SIGTERM && c.Signal != SIGHUP) player->CloseInput();
    EXPECT_TRUE(AwaitOutput(*player, "Game saved to " + pgn)) << c.Name;
    EXPECT_EQ(player->WaitExit(20000), 0) << c.Name;
    const std::string text = FileText(pgn);
    EXPECT_NE(text.find("[Result \"*\"]"), std::string::npos) << c.Name << "\n" << text;
    EXPECT_NE(text.find("\n1. e4 e5 *\n"), std::string::npos) << c.Name << "\n" << text;
    std::filesystem::remove(pgn);
  }
}

TEST_F(FakeEngine, TheInterruptKeyAsksBeforeItQuits) {
  auto player = StartFake("reply", {"--level", "movetime", "2"});
  ASSERT_TRUE(AwaitOutput(*player, "White to move"));
  player->Signal(SIGINT);
  player->Send("n");
  player->Send("fen");
  std::string seen;
  EXPECT_TRUE(AwaitOutput(*player, "Quit? (y/n) > " + StartFen, &seen)) << seen;
  // Asked again, a second interrupt answers.
  player->Signal(SIGINT);
  ASSERT_TRUE(player->AwaitText("Quit? (y/n) ", 30000));
  player->Signal(SIGINT);
  EXPECT_EQ(player->WaitExit(20000), 0);
}

// While the engine thinks, the interrupt key makes it move now: "stop", and its move is played.
TEST_F(FakeEngine, TheInterruptKeyWhileTheEngineThinksMakesItMoveNow) {
  auto player = StartFake("ponder", {"--level", "depth", "20"});
  player->Send("e4");
  ASSERT_TRUE(EngineWasSent("go depth 20"));
  player->Signal(SIGINT);
  std::string seen;
  EXPECT_TRUE(AwaitOutput(*player, "Fake plays e5", &seen));
  EXPECT_EQ(seen.find("Quit?"), std::string::npos) << seen;
  EXPECT_NE(FileText(log_).find("go depth 20\nstop\n"), std::string::npos) << FileText(log_);
  player->Send("quit");
  EXPECT_EQ(player->WaitExit(20000), 0);
  // The engine ignores the interrupt key, and only it: a broken pipe (the player gone)
  // still ends it.
  std::smatch ignored;
  const std::string log = FileText(log_);
  ASSERT_TRUE(std::regex_search(log, ignored, std::regex(R"(SigIgn:\s*([0-9a-f]+))"))) << log;
  const unsigned long long mask = std::stoull(ignored[1], nullptr, 16);
  EXPECT_TRUE(mask & (1ull << (SIGINT - 1))) << log;
  EXPECT_FALSE(mask & (1ull << (SIGPIPE - 1))) << log;
}

// A flag falls when the clock reaches zero, the player's at the prompt and the engine's
// while it thinks (it is then stopped); the fallen clock shows nothing left, no increment.
TEST_F(FakeEngine, AFlagFallsWhenTheClockRunsOut) {
  auto waiting = StartFake("reply", {"--level", "0.05+2"});
  std::string seen;
  EXPECT_TRUE(AwaitOutput(*waiting, "White lost on time  0-1", &seen));
  EXPECT_TRUE(std::regex_search(seen, std::regex(R"(White  You +0:00\.0\n)"))) << seen;
  waiting->Send("e4");
  EXPECT_TRUE(AwaitOutput(*waiting, "The game is over"));
  waiting->CloseInput();
  EXPECT_EQ(waiting->WaitExit(20000), 0);

  // The engine to move from the start, so that no move of the player's comes first.
  const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
  auto thinking = StartFake("ponder", {"--level", "0.05+2", "--fen", afterE4});
  seen.clear();
  EXPECT_TRUE(AwaitOutput(*thinking, "Black lost on time  1-0", &seen));
  EXPECT_TRUE(std::regex_search(seen, std::regex(R"(Black  Fake +0:00\.0\n)"))) << seen;
  EXPECT_NE(FileText(log_).find("\nstop\n"), std::string::npos) << FileText(log_);
  thinking->CloseInput();
  EXPECT_EQ(thinking->WaitExit(20000), 0);
}

// Stepping back and forward through the game is no move: it adds no increment.
TEST_F(FakeEngine, SteppingThroughTheGameAddsNoTime) {
  setenv("KPX_FAKE_MODE", "reply", 1);
  std::vector<std::string> lines = {"level 1+2", "e4"};
  for (int i = 0; i < 5; ++i) lines.insert(lines.end(), {"back", "forward"});
  lines.push_back("d4");
  Play(lines, {"--engine", FakeEnginePath});
  // After two moves White has at most the minute and two increments.
  const std::string log = FileText(log_);
  std::smatch go;
  ASSERT_TRUE(std::regex_search(log, go, std::regex(R"(go wtime \d+ [\s\S]*\ngo wtime (\d+) )")))
      << log;
  EXPECT_LE(std::stoi(go[1]), 64000) << log;
}

// Time spent suspended (Ctrl-Z, then fg) is not charged to the clock that runs.
TEST_F(FakeEngine, TimeSuspendedIsNotCharged) {
  auto player = StartFake("reply", {"--level", "0.1+0"});
  ASSERT_TRUE(AwaitOutput(*player, "White to move"));
  player->Signal(SIGTSTP);
  std::this_thread::sleep_for(std::chrono::seconds(8));
  player->Signal(SIGCONT);
  player->Send("e4");
  std::string seen;
  EXPECT_TRUE(AwaitOutput(*player, "Fake plays e5", &seen));
  EXPECT_EQ(seen.find("lost on time"), std::string::npos) << seen;
  // Only now: a quit read while the engine still thinks would end the game before its move.
  player->Send("quit");
  EXPECT_EQ(player->WaitExit(20000), 0);
}

// A draw offer is taken after move 30 when the engine's score is within 0.25 of 0.
TEST_F(FakeEngine, ADrawOfferIsTakenOnlyLateAndWhenTheScoreIsLevel) {
  struct TCase {
    std::string Score, MoveNumber, Answer;
  } cases[] = {
      {"10", "40", "Fake accepts the draw (it scores its position +0.10)."},
      {"-25", "31", "Fake accepts the draw (it scores its position -0.25)."},
      {"90", "40", "Fake declines the draw: it scores its position +0.90."},
      {"0", "29", "Fake declines the draw: it takes none before move 30 is over."},
  };
  for (const TCase& c : cases) {
    setenv("KPX_FAKE_SCORE", c.Score.c_str(), 1);
    const TRun run = PlayFake("score", {"e4", "draw", "e4", "quit"}, "2",
                              {"--fen", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 " + c.MoveNumber});
    EXPECT_NE(run.Output.find(c.Answer), std::string::npos) << c.Score << "\n" << run.Output;
    const bool accepted = c.Answer.find("accepts") != std::string::npos;
    EXPECT_EQ(run.Output.find("Draw by agreement  1/2-1/2") != std::string::npos, accepted)
        << run.Output;
  }
  unsetenv("KPX_FAKE_SCORE");
}

}  // namespace
