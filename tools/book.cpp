// kpx-book: writes an opening book for the engine from PGN files, files of move
// lines and an opening list, and the opening-names file from that list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/board.h"
#include "book/builder.h"
#include "engine/notation.h"
#include "support/files.h"

namespace {

// The defaults quoted here are plain text: they have to be kept in step with TBuildOptions and
// with the path ParseArguments builds for the names file.
constexpr const char* Usage =
    "Usage: kpx-book [options] FILE...\n"
    "Writes an opening book from games. Files ending in .pgn are read as PGN; any\n"
    "other file holds one line of moves per line (e2e4 e7e5 g1f3; '#' starts a comment line).\n"
    "  -o FILE  the book file to write (default ECO.dat)\n"
    "  -p N     plies taken from each game or line (default 16)\n"
    "  -g N     least number of games or lines that reach a position for it to\n"
    "           enter the book (default 1)\n"
    "  -e FILE  an opening list, lines of code TAB name TAB moves; its lines enter\n"
    "           the book too, and the opening-names file is written from it\n"
    "  -n FILE  the opening-names file to write (default ECO/ECONames.txt beside the book)\n";

// An empty OpeningList means that no list was given. An empty Names lasts only until
// ParseArguments fills in the default path.
struct TBuildOptions {
  std::string Output = "ECO.dat";
  std::string OpeningList;
  std::string Names;
  int32_t Plies = 16;
  int32_t MinGames = 1;
  std::vector<std::string> Inputs;
};

// Accepts a whole decimal number from 1 to 1000000 and leaves value alone otherwise, so "12x" and
// "0" fail. The upper bound also makes the cast to 32 bits lossless, and it rejects the limit
// value strtol returns on overflow.
bool ReadCount(const char* text, int32_t& value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || number < 1 || number > 1000000) return false;
  value = static_cast<int32_t>(number);
  return true;
}

// A dash and one letter form an option, which takes the next argument as its value whatever that
// looks like. Arguments of any other shape are input files, even longer ones that begin with a
// dash. When an option is repeated, the last one wins.
bool ParseArguments(int argc, char** argv, TBuildOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.size() == 2 && arg[0] == '-') {
      if (i + 1 >= argc) return false;
      const char* value = argv[++i];
      if (arg == "-o")
        options.Output = value;
      else if (arg == "-e")
        options.OpeningList = value;
      else if (arg == "-n")
        options.Names = value;
      else if (arg == "-p") {
        if (!ReadCount(value, options.Plies)) return false;
      } else if (arg == "-g") {
        if (!ReadCount(value, options.MinGames)) return false;
      } else
        return false;
    } else {
      options.Inputs.push_back(arg);
    }
  }
  // Waits until all arguments are read, because -o may come after the inputs. With -o out/my.dat
  // the names go to out/ECO/ECONames.txt.
  if (options.Names.empty())
    options.Names =
        (std::filesystem::path(options.Output).parent_path() / "ECO" / "ECONames.txt").string();
  // An opening list alone is enough to build a book.
  return !options.Inputs.empty() || !options.OpeningList.empty();
}

// Only the all-lower and all-upper spellings match; a file named games.Pgn is read as move lines.
bool IsPgnFile(const std::string& name) {
  const std::string ext = std::filesystem::path(name).extension().string();
  return ext == ".pgn" || ext == ".PGN";
}

bool ReadText(const std::string& name, std::string& text) {
  if (ReadStringFile(name, text)) return true;
  // Works on a copy, with line breaks turned into blanks so that the report stays on one line.
  std::string message = FileErrorText;
  std::replace(message.begin(), message.end(), '\n', ' ');
  std::fprintf(stderr, "kpx-book: cannot read %s\n", message.c_str());
  return false;
}

bool WriteFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path(name);
  // A failure to create the directories is not reported here: the open below then fails as well,
  // and the final test of the stream catches it.
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the stream has to be tested after it: a full disk
  // may show only here.
  out.close();
  if (out) return true;
  std::fprintf(stderr, "kpx-book: cannot write %s\n", name.c_str());
  return false;
}

void ReportIllegal(const std::string& file, const TMoveWord& bad) {
  std::fprintf(stderr, "%s:%d: illegal move '%s'\n", file.c_str(), bad.Line, bad.Text.c_str());
}

std::string MovesText(const std::vector<TMove>& moves) {
  std::string text;
  for (const TMove& move : moves) text += (text.empty() ? "" : " ") + MoveToText(move);
  return text;
}

// Counts the games of one input file; answers false on an unreadable file or an illegal move.
bool CountFile(const std::string& file, const TBuildOptions& options, TBookCounts& counts,
               int32_t& skipped) {
  std::string text;
  if (!ReadText(file, text)) return false;
  const std::vector<TBookGame> games = IsPgnFile(file) ? ReadPgnGames(text) : ReadMoveLines(text);
  std::vector<TMove> moves;
  TMoveWord bad;
  for (const TBookGame& game : games) {
    // Such games are passed over without failing the file; main hands the same counter to each
    // file, so it adds up over all of them.
    if (game.SetUp) {
      ++skipped;
      continue;
    }
    // One illegal move gives up the whole run: main then returns before it writes anything, so the
    // games already counted have no effect.
    if (!PlayGame(game, options.Plies, moves, bad)) {
      ReportIllegal(file, bad);
      return false;
    }
    CountLine(counts, moves, options.Plies);
  }
  return true;
}

// Counts the lines of the opening list and builds the names file from them.
bool CountOpeningList(const TBuildOptions& options, TBookCounts& counts, std::string& names) {
  std::string text;
  std::vector<TBookGame> openings;
  int32_t badLine = 0;
  if (!ReadText(options.OpeningList, text)) return false;
  if (!ReadOpeningList(text, openings, badLine)) {
    std::fprintf(stderr, "%s:%d: expected code, name and moves separated by tabs\n",
                 options.OpeningList.c_str(), badLine);
    return false;
  }
  std::vector<TMove> moves;
  TMoveWord bad;
  for (const TBookGame& opening : openings) {
    // The names file gets the opening's full move list, hence no limit here; the ply limit applies
    // only to the counting below. With -p 16, a line of 20 plies is named by all 20.
    if (!PlayGame(opening, SIZE_MAX, moves, bad)) {
      ReportIllegal(options.OpeningList, bad);
      return false;
    }
    CountLine(counts, moves, options.Plies);
    // The moves are written out again from the ones played, not copied from the list. Each opening
    // adds one LF, which main counts to report the number of names.
    names += opening.Code + '\t' + opening.Name + '\t' + MovesText(moves) + '\n';
  }
  return true;
}

// The first figure is taken before rare and surplus positions are left out, the last one after, so
// the two can differ.
void ReportSummary(const TBuildOptions& options, const TBookCounts& counts, const TBookImage& image,
                   int32_t skipped) {
  std::printf("kpx-book: %u games or lines, %zu positions in their first %d plies\n", counts.Games,
              counts.Positions.size(), options.Plies);
  if (skipped > 0)
    std::printf("kpx-book: skipped %d games that start from a set-up position\n", skipped);
  if (image.Rare > 0)
    std::printf("kpx-book: left out %d positions reached by fewer than %d games\n", image.Rare,
                options.MinGames);
  if (image.Dropped > 0)
    std::printf("kpx-book: dropped %d positions: the book holds at most %u\n", image.Dropped,
                BookSlots);
  std::printf("kpx-book: wrote %d positions to %s\n", image.Entered, options.Output.c_str());
}

}  // namespace

// Returns 2 for bad arguments and 1 for a failed read, move or write. All input is read and
// counted before the first write, so an error in it leaves existing output files as they were.
int main(int argc, char** argv) {
  TBuildOptions options;
  if (!ParseArguments(argc, argv, options)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  InitBookBoard();

  // One set of counts serves all the files and the opening list, so a position reached once in
  // each of two files has two games towards -g.
  TBookCounts counts;
  std::string names;
  int32_t skipped = 0;
  for (const std::string& file : options.Inputs)
    if (!CountFile(file, options, counts, skipped)) return 1;
  if (!options.OpeningList.empty() && !CountOpeningList(options, counts, names)) return 1;

  const TBookImage image = BuildBookImage(counts, options.MinGames);
  if (!WriteFile(options.Output, BookFileBytes(image))) return 1;
  if (!options.OpeningList.empty()) {
    // The book is already on disk by now and stays there if this write fails.
    if (!WriteFile(options.Names, names)) return 1;
    std::printf("kpx-book: wrote %zu opening names to %s\n",
                std::count(names.begin(), names.end(), '\n'), options.Names.c_str());
  }
  ReportSummary(options, counts, image, skipped);
  return 0;
}
