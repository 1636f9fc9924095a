/*
 * Names a game by comparing its moves with a list of named lines kept in memory. LoadOpeningNames
 * fills that list by way of the book code's global table, which it empties before and after.
 * OpeningName asks NameAt about the whole game, then about ever shorter beginnings of it until a
 * name is found.
 */
#include "play/openings.h"

#include <sstream>

#include "book/book.h"

namespace {

struct TOpeningLine {
  std::string Code, Name;
  std::vector<std::string> Moves;
};

std::vector<TOpeningLine> Lines;

// How the game stands to a line: it has played the line through, it is still inside it,
// or it left it.
enum TFollow { fThrough, fInside, fLeft };

TFollow Follows(const std::vector<std::string>& game, size_t plies, const TOpeningLine& line) {
  const size_t common = std::min(plies, line.Moves.size());
  for (size_t i = 0; i < common; ++i)
    if (game[i] != line.Moves[i]) return fLeft;
  // A line exactly as long as the game counts as played through, so fInside means that at least
  // one of its moves is still to come.
  return plies >= line.Moves.size() ? fThrough : fInside;
}

// The leading ", "-separated parts two names share.
std::string SharedName(const std::string& a, const std::string& b) {
  size_t end = 0;
  for (;;) {
    // A part counts only when b has it whole: "Sicilian, Najdorf" and "Sicilian, Dragon" share
    // "Sicilian", but "Ruy" and "Ruy Lopez" share nothing.
    const size_t next = a.find(", ", end == 0 ? 0 : end + 2);
    const size_t stop = next == std::string::npos ? a.size() : next;
    if (b.compare(0, stop, a, 0, stop) != 0 || (b.size() > stop && b.compare(stop, 2, ", ") != 0))
      break;
    end = stop;
    if (next == std::string::npos) break;
  }
  return a.substr(0, end);
}

std::string NameAt(const std::vector<std::string>& game, size_t plies) {
  const TOpeningLine* longest = nullptr;
  const TOpeningLine* first = nullptr;
  std::string shared, code;
  for (const TOpeningLine& line : Lines) {
    const TFollow follow = Follows(game, plies, line);
    if (follow == fThrough && (longest == nullptr || line.Moves.size() > longest->Moves.size()))
      longest = &line;
    if (follow != fInside) continue;
    if (first == nullptr) {
      first = &line;
      shared = line.Name;
      code = line.Code;
    } else {
      shared = SharedName(shared, line.Name);
      // Lines with different codes still give their shared name, but without a code.
      if (code != line.Code) code.clear();
    }
  }
  // Lines still ahead win over those played through, unless their names have nothing in common.
  if (first != nullptr && !shared.empty()) return code.empty() ? shared : code + " " + shared;
  if (longest != nullptr) return longest->Code + " " + longest->Name;
  return "";
}

}  // namespace

void LoadOpeningNames(const std::string& path) {
  BookNames.clear();
  BookNameCount = 0;
  ReadBookNames(path);
  Lines.clear();
  for (int32_t i = 0; i < BookNameCount; ++i) {
    TOpeningLine line{BookNames[i].Code, BookNames[i].Name, {}};
    std::istringstream words(BookNames[i].Rest);
    for (std::string word; words >> word;) line.Moves.push_back(word);
    // A line without moves would count as played through in every game, so it is left out.
    if (!line.Moves.empty()) Lines.push_back(std::move(line));
  }
  BookNames.clear();
  BookNameCount = 0;
}

bool HasOpeningNames() { return !Lines.empty(); }

std::string OpeningName(const std::vector<std::string>& moves) {
  for (size_t plies = moves.size(); plies > 0; --plies) {
    const std::string name = NameAt(moves, plies);
    if (!name.empty()) return name;
  }
  return "";
}
