// kpx-book as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "book_files.h"

namespace {

const std::string Tool = KPX_BUILD_DIR "/kpx-book";
const std::string Data = KPX_TEST_DATA "/book/";

struct TRun {
  int Exit;
  std::string Out, Err;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the tool through the shell with its two outputs in separate files, so each can be checked
// alone. Exit is -1 if the command did not end by exiting.
TRun RunTool(const TTempDir& dir, const std::string& args) {
  const std::string out = dir.File("stdout"), err = dir.File("stderr");
  const int status = std::system((Tool + " " + args + " >" + out + " 2>" + err).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

TEST(BookTool, WritesAWholeTableFromPgnAndMoveLines) {
  TTempDir dir;
  const std::string book = dir.File("book.dat");
  const TRun run = RunTool(dir, "-o " + book + " " + Data + "small.pgn " + Data + "lines.txt");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // The file holds all 32768 slots at 10 bytes each, however few are filled.
  EXPECT_EQ(std::filesystem::file_size(book), 327680u);
  // 19 games; 22 positions in the PGN, 2 more from the lines (e4 e5 Nf3 Nf6, d4 Nf6).
  EXPECT_NE(run.Out.find("19 games or lines, 24 positions"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("wrote 24 positions to " + book), std::string::npos) << run.Out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("ECO")));  // no names without an opening list
}

TEST(BookTool, TakesOnlyThePliesAndPositionsAskedFor) {
  TTempDir dir;
  // Here -p limits the plies taken from each game and -g sets the fewest games a position needs.
  // Of 9 positions, c4, c4 e5, Nf3 and Nf3 d5 are too rare, which leaves 5.
  const TRun run = RunTool(dir, "-p 2 -g 3 -o " + dir.File("b.dat") + " " + Data + "small.pgn");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // Plies 1 and 2: e4, e4 e5, e4 c5, d4, d4 d5, c4, c4 e5, Nf3, Nf3 d5; of these
  // e4, e4 e5, e4 c5, d4 and d4 d5 come in three games or more.
  EXPECT_NE(run.Out.find("16 games or lines, 9 positions in their first 2 plies"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("left out 4 positions reached by fewer than 3 games"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("wrote 5 positions"), std::string::npos) << run.Out;
}

TEST(BookTool, RefusesAnIllegalMoveNamingFileLineAndMove) {
  TTempDir dir;
  const TRun run = RunTool(dir, "-o " + dir.File("b.dat") + " " + Data + "illegal.pgn");
  EXPECT_EQ(run.Exit, 1);
  // The whole error output is compared, so nothing else may be printed there.
  EXPECT_EQ(run.Err, Data + "illegal.pgn:8: illegal move 'Ke6'\n");
  // A refused input must not leave a book behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.dat")));
}

TEST(BookTool, WritesTheNamesFileOfAnOpeningListBesideTheBook) {
  TTempDir dir;
  const TRun run = RunTool(dir, "-e " + Data + "openings.txt -o " + dir.File("ECO.dat"));
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // The names go into a directory called after the book without its extension, with the moves
  // turned into coordinates.
  EXPECT_EQ(ReadAll(dir.File("ECO/ECONames.txt")),
            "C44\tKing's Pawn Game\te2e4 e7e5 g1f3 b8c6\n"
            "D06\tQueen's Gambit\td2d4 d7d5 c2c4\n");
  // The two openings share no position, so their 4 and 3 plies make 7.
  EXPECT_NE(run.Out.find("wrote 7 positions"), std::string::npos) << run.Out;
}

TEST(BookTool, ExplainsItsUseWhenGivenNothingToRead) {
  TTempDir dir;
  // The rows stand for no arguments, no input file, a ply count of 0 and an unknown option. Wrong
  // use exits with 2, unlike the 1 for an illegal move.
  for (const std::string args : {"", "-o x.dat", "-p 0 a.pgn", "-q a.pgn"}) {
    const TRun run = RunTool(dir, args);
    EXPECT_EQ(run.Exit, 2) << args;
    EXPECT_EQ(run.Err.rfind("Usage: kpx-book", 0), 0u) << args;
  }
}

// The tool is not run here: the files must already be in the build directory.
TEST(DefaultBook, IsBuiltBesideTheEngineWithItsNames) {
  EXPECT_EQ(std::filesystem::file_size(KPX_BUILD_DIR "/ECO.dat"), 327680u);
  const std::string names = ReadAll(KPX_BUILD_DIR "/ECO/ECONames.txt");
  EXPECT_NE(names.find("C89\tRuy Lopez, Marshall Attack\te2e4 e7e5 g1f3 b8c6 f1b5"),
            std::string::npos);
}

}  // namespace
