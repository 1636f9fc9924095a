// PGN games read with everything they hold (tags, comments, numeric annotations,
// variations within variations, results) and written back as PGN. Moves stay the text
// they were written as: whether they are legal is for the reader's caller to decide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TPgnExtraKind { pxNag, pxComment, pxVariation };

struct TPgnLine;

// What follows a move, in the order written: "$2", a comment's text, or a variation
// (then Variation holds its one line), which stands for the move it follows.
struct TPgnExtra {
  TPgnExtraKind Kind = pxNag;
  std::string Text;
  std::vector<TPgnLine> Variation;
};

struct TPgnMove {
  std::string San;   // as written, without number and without "!" or "?" marks
  int32_t Line = 0;  // 1-based line of the text
  std::vector<TPgnExtra> After;
};

struct TPgnLine {
  std::vector<std::string> Lead;  // comments before its first move
  std::vector<TPgnMove> Moves;
};

struct TPgnTag {
  std::string Name, Value;
};

struct TPgnGame {
  std::vector<TPgnTag> Tags;
  TPgnLine Main;
  std::string Result;   // the result that ends the movetext; empty when it has none
  std::string Text;     // the game exactly as the input holds it
  int32_t Line = 0;     // the line it starts on
  bool Broken = false;  // not readable as PGN: Error says why, at ErrorLine
  std::string Error;
  int32_t ErrorLine = 0;
};

// Splits PGN text into its games. A game that cannot be read is kept as Broken with its
// text, up to the next tag that follows a blank line, where reading resumes.
std::vector<TPgnGame> ReadPgnTree(const std::string& text);

// A tag's value, empty when the game has no such tag.
std::string TagValue(const TPgnGame& game, const std::string& name);
// Sets a tag, in its place when the game has it already, else after the others.
void SetTag(TPgnGame& game, const std::string& name, const std::string& value);

// A tag as PGN writes it, on a line of its own, its value's quotes and backslashes escaped.
std::string TagLine(const std::string& name, const std::string& value);
// The game as PGN: tags, a blank line, the movetext in lines of at most 79 characters
// and a blank line. firstPly is the ply of the first move: 0 for White's first move,
// 2 * (fullmove - 1) + side to move from a FEN. The result is the movetext's, else the
// Result tag's, else "*".
std::string WritePgnGame(const TPgnGame& game, int32_t firstPly);
