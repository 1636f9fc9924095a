/*
 * Splits PGN text into games and keeps tags, moves, comments, annotations and nested variations as
 * a tree. A single cursor, the offset at_ with its line line_, runs through the text; ReadGame
 * looks at the next character and hands over to the reader for a tag, comment, variation or word.
 * A fault is thrown from wherever it is found and caught in ReadOneGame, which keeps the game as
 * Broken and lets Resume look for the next one. TagValue and SetTag then work on the finished
 * tree.
 */
#include "client/pgntree.h"

#include <cctype>
#include <stdexcept>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDelimiter(char c) {
  return c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']' || c == ';';
}
const std::string ByteOrderMark = "\xEF\xBB\xBF";

bool IsResult(const std::string& w) {
  return w == "1-0" || w == "0-1" || w == "1/2-1/2" || w == "*";
}

// A fault in the text of a game, with the line it is on.
struct TPgnFault : std::runtime_error {
  TPgnFault(const std::string& what, int32_t line) : std::runtime_error(what), Line(line) {}
  int32_t Line;
};

// The marks written after a move as their numeric annotations.
std::string NagOfSuffix(const std::string& suffix) {
  // The order is the numbering: "!" at index 0 gives "$1", "?!" at index 5 gives "$6". A suffix
  // not listed, such as "!!!", gives an empty string, which AddNag turns into a fault.
  static const char* const suffixes[] = {"!", "?", "!!", "??", "!?", "?!"};
  for (int32_t i = 0; i < 6; ++i)
    if (suffix == suffixes[i]) return "$" + std::to_string(i + 1);
  return "";
}

class TTreeReader {
 public:
  explicit TTreeReader(const std::string& text) : text_(text) {}

  std::vector<TPgnGame> Run() {
    for (;;) {
      SkipSpace();
      if (at_ >= text_.size()) break;
      ReadOneGame();
    }
    // Moves the games out, so a reader is good for one Run.
    return std::move(games_);
  }

 private:
  void ReadOneGame() {
    TPgnGame game;
    game.Line = line_;
    const size_t start = at_;
    try {
      ReadGame(game);
      game.Text = TrimmedEnd(text_.substr(start, at_ - start));
    } catch (const TPgnFault& fault) {
      // Drops what was read before the fault, so a Broken game has no tags or moves, just its text
      // and the error.
      game = TPgnGame();
      game.Line = LineAt(start);
      game.Broken = true;
      game.Error = fault.what();
      game.ErrorLine = fault.Line;
      // Has to come before the text is cut, since it moves at_ to where the broken game ends.
      Resume(start, fault.Line);
      game.Text = TrimmedEnd(text_.substr(start, at_ - start));
    }
    games_.push_back(std::move(game));
  }

  void ReadGame(TPgnGame& game) {
    while (PeekChar() == '[') ReadTag(game);
    // A stack of the open lines: the last is the one being read, and size 1 means the main line.
    // The pointers hold because additions go to the innermost line, so a vector that contains an
    // open variation does not grow until that variation is closed.
    std::vector<TPgnLine*> lines = {&game.Main};
    for (;;) {
      SkipSpace();
      const char c = PeekChar();
      // A game that ends without a result ends at the next game's tags.
      if (c == 0 || (c == '[' && lines.size() == 1 && !game.Main.Moves.empty())) break;
      if (c == '[' || c == ']' || c == '}')
        throw TPgnFault(std::string("unexpected '") + c + "'", line_);
      if (c == '{' || c == ';') {
        AddComment(*lines.back(), c == '{' ? ReadBraceComment() : ReadLineComment());
      } else if (c == '(') {
        OpenVariation(lines);
      } else if (c == ')') {
        if (lines.size() == 1) throw TPgnFault("')' without '('", line_);
        if (lines.back()->Moves.empty()) throw TPgnFault("empty variation", line_);
        lines.pop_back();
        ++at_;
      } else if (ReadWord(game, *lines.back(), lines.size() == 1)) {
        return;
      }
    }
    if (lines.size() > 1) throw TPgnFault("variation not closed", line_);
  }

  void ReadTag(TPgnGame& game) {
    const int32_t line = line_;
    ++at_;
    const size_t nameStart = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_]) && text_[at_] != '"' && text_[at_] != ']')
      ++at_;
    TPgnTag tag;
    tag.Name = text_.substr(nameStart, at_ - nameStart);
    SkipBlanksOnLine();
    if (tag.Name.empty() || PeekChar() != '"') throw TPgnFault("bad tag", line);
    for (++at_;; ++at_) {
      if (at_ >= text_.size() || text_[at_] == '\n') throw TPgnFault("tag value not closed", line);
      if (text_[at_] == '"') break;
      // A backslash makes the next character plain, so \" puts a quote in the value and does not
      // end it. This undoes the escaping of TagLine.
      if (text_[at_] == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] != '\n') ++at_;
      tag.Value += text_[at_];
    }
    ++at_;
    SkipBlanksOnLine();
    if (PeekChar() != ']') throw TPgnFault("bad tag", line);
    ++at_;
    game.Tags.push_back(tag);
    SkipSpace();
  }

  static void AddComment(TPgnLine& line, const std::string& text) {
    if (line.Moves.empty())
      line.Lead.push_back(text);
    else
      line.Moves.back().After.push_back({pxComment, text, {}});
  }

  void OpenVariation(std::vector<TPgnLine*>& lines) {
    if (lines.back()->Moves.empty()) throw TPgnFault("variation before any move", line_);
    std::vector<TPgnExtra>& after = lines.back()->Moves.back().After;
    // Starts with one empty line, so that element 0 exists for the pointer pushed next.
    after.push_back({pxVariation, "", {TPgnLine()}});
    lines.push_back(&after.back().Variation[0]);
    ++at_;
  }

  // A move number, move, annotation or result; true when a result ends the game.
  bool ReadWord(TPgnGame& game, TPgnLine& line, bool mainLine) {
    const size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_]) && !IsDelimiter(text_[at_])) ++at_;
    std::string word = text_.substr(start, at_ - start);
    // Must come before the move test: "1-0" is made of digits and a dash and would pass IsMoveText
    // as a move.
    if (IsResult(word)) {
      if (!mainLine) throw TPgnFault("result inside a variation", line_);
      game.Result = word;
      return true;
    }
    if (word[0] == '$') return AddNag(line, word), false;
    word = WithoutNumber(word);
    if (word.empty() || word == "e.p.") return false;
    // Ends as the length without the marks: "Qh5?!" gives 3, so the move is "Qh5" and "?!" becomes
    // "$6". At 0 the word is marks alone and annotates the move before it.
    size_t marks = word.size();
    while (marks > 0 && (word[marks - 1] == '!' || word[marks - 1] == '?')) --marks;
    if (marks == 0) return AddNag(line, NagOfSuffix(word)), false;
    if (!IsMoveText(word.substr(0, marks))) throw TPgnFault("'" + word + "' is not a move", line_);
    line.Moves.push_back({word.substr(0, marks), line_, {}});
    if (marks < word.size()) AddNag(line, NagOfSuffix(word.substr(marks)));
    return false;
  }

  void AddNag(TPgnLine& line, const std::string& nag) {
    const bool number =
        nag.size() > 1 && nag.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!number) throw TPgnFault("bad annotation mark", line_);
    if (line.Moves.empty()) throw TPgnFault("annotation before any move", line_);
    line.Moves.back().After.push_back({pxNag, nag, {}});
  }

  // "12.", "12..." and a move glued to its number ("12.e4") lose the number.
  static std::string WithoutNumber(const std::string& word) {
    // "12.e4" has two digits and a dot and gives "e4"; "12" gives nothing. "0-0" also begins with
    // a digit, but no dot follows, so castling stays whole.
    size_t digits = 0;
    while (digits < word.size() && IsDigit(word[digits])) ++digits;
    if (digits == word.size()) return digits == 0 ? word : "";
    if (digits == 0 || word[digits] != '.') return word;
    while (digits < word.size() && word[digits] == '.') ++digits;
    return word.substr(digits);
  }

  // Letters, digits and the signs of SAN, "--" for a pass, castling with O or 0.
  static bool IsMoveText(const std::string& word) {
    // Checks the characters and a length of two or more, not whether the word names a real move.
    for (const char c : word)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '=' || c == '+' || c == '#' ||
            c == '-' || c == ':'))
        return false;
    return word.size() >= 2;
  }

  std::string ReadBraceComment() {
    const int32_t line = line_;
    const size_t start = ++at_;
    while (at_ < text_.size() && text_[at_] != '}') Advance();
    if (at_ >= text_.size()) throw TPgnFault("comment not closed", line);
    ++at_;
    return text_.substr(start, at_ - 1 - start);
  }

  std::string ReadLineComment() {
    const size_t start = ++at_;
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    std::string comment = text_.substr(start, at_ - start);
    // The writer puts comments in braces, where a "}" from a line comment would end the comment
    // too early.
    for (char& c : comment) c = c == '}' ? ')' : c;
    return comment;
  }

  char PeekChar() const { return at_ < text_.size() ? text_[at_] : 0; }

  // The step to use wherever a line end may be passed, since it keeps line_ true. The loops that
  // raise at_ directly stop before a line end.
  void Advance() {
    if (text_[at_] == '\n') ++line_;
    ++at_;
  }

  // Blanks, lines of the escape mechanism (a '%' in the first column), and the byte
  // order mark that editors on Windows put at the start of a file, of which files put
  // together with cat hold one for each.
  void SkipSpace() {
    while (at_ < text_.size()) {
      if (text_.compare(at_, ByteOrderMark.size(), ByteOrderMark) == 0) {
        at_ += ByteOrderMark.size();
      } else if (text_[at_] == '%' && (at_ == 0 || text_[at_ - 1] == '\n')) {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (IsBlank(text_[at_])) {
        Advance();
      } else {
        return;
      }
    }
  }

  void SkipBlanksOnLine() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }

  int32_t LineAt(size_t offset) const {
    int32_t line = 1;
    for (size_t i = 0; i < offset; ++i) line += text_[i] == '\n';
    return line;
  }

  // After a fault, the next game begins at a tag in the first column after a blank line,
  // looked for from the fault's line on (an unclosed comment may have run to the end).
  void Resume(size_t start, int32_t faultLine) {
    // Goes back to the start and forward to the fault's line, because the cursor may be far beyond
    // it. The search begins at that line's end, so a tag on the faulty line itself is not taken
    // for a new game.
    at_ = start;
    line_ = LineAt(start);
    while (at_ < text_.size() && line_ < faultLine) Advance();
    size_t at = text_.find('\n', at_);
    while (at != std::string::npos) {
      const size_t next = at + 1;
      if (next < text_.size() && text_[next] == '[' && BlankLineBefore(next)) break;
      at = text_.find('\n', next);
    }
    const size_t end = at == std::string::npos ? text_.size() : at + 1;
    while (at_ < end) Advance();
  }

  bool BlankLineBefore(size_t lineStart) const {
    // Steps back from that line end over blanks. Meeting another line end, or the start of the
    // text, means the line between was blank; lineStart must be at least 1.
    size_t i = lineStart - 1;  // the line end before it
    while (i > 0 && (text_[i - 1] == ' ' || text_[i - 1] == '\t' || text_[i - 1] == '\r')) --i;
    return i == 0 || text_[i - 1] == '\n';
  }

  static std::string TrimmedEnd(std::string text) {
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    return text;
  }

  const std::string& text_;
  size_t at_ = 0;
  int32_t line_ = 1;
  std::vector<TPgnGame> games_;
};

}  // namespace

std::vector<TPgnGame> ReadPgnTree(const std::string& text) { return TTreeReader(text).Run(); }

std::string TagValue(const TPgnGame& game, const std::string& name) {
  // With a repeated tag the first one counts, here and in SetTag.
  for (const TPgnTag& tag : game.Tags)
    if (tag.Name == name) return tag.Value;
  return "";
}

void SetTag(TPgnGame& game, const std::string& name, const std::string& value) {
  for (TPgnTag& tag : game.Tags)
    if (tag.Name == name) {
      tag.Value = value;
      return;
    }
  game.Tags.push_back({name, value});
}
