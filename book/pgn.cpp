/*
 * Cuts chess texts into TBookGame records whose moves are plain words with their line numbers. PGN
 * goes through TPgnScanner, which walks the text with one index and gathers a game in game_ until
 * a result, a new header or the end of the text hands it to Finish. The two line-based readers
 * share ForEachLine and AddWords instead. Both routes meet in AddWord, which drops annotations and
 * recognises results.
 */
#include "book/pgn.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsResult(const std::string& w) {
  return w == "1-0" || w == "0-1" || w == "1/2-1/2" || w == "*";
}

// What is left of a word once a leading move number ("12." or "12...") and the
// annotation marks at its end ("!", "?") are cut off; may be empty.
std::string MovePart(const std::string& word) {
  // "12.e4!" gives "e4", "12..." gives an empty string, and "0-0" stays whole because no dot
  // follows its first digit.
  size_t start = 0;
  while (start < word.size() && IsDigit(word[start])) ++start;
  if (start < word.size() && word[start] == '.') {
    while (start < word.size() && word[start] == '.') ++start;
  } else {
    start = 0;  // digits without a dot: castling written with zeros
  }
  size_t end = word.size();
  while (end > start && (word[end - 1] == '!' || word[end - 1] == '?')) --end;
  return word.substr(start, end - start);
}

// Adds a word of movetext to the game; answers true when the word is a result.
bool AddWord(TBookGame& game, const std::string& word, int32_t line) {
  if (IsResult(word)) {
    game.Result = word;
    return true;
  }
  // Reading word[0] needs a non-empty word; both callers cut words of at least one character.
  if (word[0] == '$' || word == "e.p.") return false;
  std::string move = MovePart(word);
  if (!move.empty()) game.Moves.push_back({move, line});
  return false;
}

class TPgnScanner {
 public:
  // Only a reference to the text is kept, so it must outlive the scanner.
  explicit TPgnScanner(const std::string& text) : text_(text) {}

  // Step moves at_ on by at least one character in every branch, which is what ends this loop. The
  // closing Finish keeps a last game that has no result. The games are moved out, so a scanner
  // serves for one run.
  std::vector<TBookGame> Run() {
    while (at_ < text_.size()) Step();
    Finish();
    return std::move(games_);
  }

 private:
  void Step() {
    const char c = text_[at_];
    // A '%' starts a skipped line only in the first column; elsewhere it is read as part of a
    // word.
    if (c == '%' && (at_ == 0 || text_[at_ - 1] == '\n')) return SkipPast('\n');
    if (IsBlank(c)) return Advance();
    // Comments do not nest: the first '}' ends one, and brackets inside it leave depth_ alone.
    if (c == '{') return SkipPast('}');
    if (c == ';') return SkipPast('\n');
    if (c == '[') return ReadTag();
    if (c == '(') {
      ++depth_;
      return Advance();
    }
    if (c == ')') {
      if (depth_ > 0) --depth_;
      return Advance();
    }
    ReadMoveWord();
  }

  // Line counting happens here alone, so any step that may cross a newline has to go through
  // Advance.
  void Advance() {
    if (text_[at_] == '\n') ++line_;
    ++at_;
  }

  void SkipPast(char end) {
    while (at_ < text_.size() && text_[at_] != end) Advance();
    if (at_ < text_.size()) Advance();
  }

  void StartGame() {
    // Lines count from 1, so 0 means the game has not started; later tags and moves keep the first
    // line.
    if (game_.Line == 0) game_.Line = line_;
  }

  // A tag after moves begins the next game's header.
  void ReadTag() {
    if (!game_.Moves.empty()) Finish();
    StartGame();
    const size_t start = at_ + 1;
    bool quoted = false;
    while (at_ < text_.size() && (quoted || text_[at_] != ']')) {
      // A ']' inside quotes does not end the tag, and a quote after a backslash does not end the
      // value. Looking one character back is in range, since the tag's '[' comes first.
      if (text_[at_] == '"' && text_[at_ - 1] != '\\') quoted = !quoted;
      Advance();
    }
    std::string tag = text_.substr(start, at_ - start);
    if (at_ < text_.size()) Advance();
    if (tag.compare(0, 4, "FEN ") == 0) {
      game_.SetUp = true;
      game_.Fen = QuotedValue(tag);
    }
  }

  void ReadMoveWord() {
    const size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_]) && !IsDelimiter(text_[at_])) ++at_;
    // Step has handled the other delimiters, so this is '}' or ']'. Without the Advance the scan
    // would stay here for ever.
    if (at_ == start) return Advance();  // a stray closing bracket
    // The word is already consumed here, so a result inside a variation does not end the game
    // either.
    if (depth_ > 0) return;              // moves of a variation are not the game's
    StartGame();
    if (AddWord(game_, text_.substr(start, at_ - start), line_)) Finish();
  }

  static std::string QuotedValue(const std::string& tag) {
    const size_t open = tag.find('"'), close = tag.rfind('"');
    // Runs from the first quote to the last; no quote or a single one gives an empty value.
    return open == std::string::npos || close <= open ? "" : tag.substr(open + 1, close - open - 1);
  }

  static bool IsDelimiter(char c) {
    return c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']' || c == ';';
  }

  void Finish() {
    // A header without moves is dropped. Resetting depth_ keeps an unclosed '(' from hiding the
    // moves of the next game.
    if (!game_.Moves.empty()) games_.push_back(std::move(game_));
    game_ = TBookGame();
    depth_ = 0;
  }

  const std::string& text_;
  size_t at_ = 0;
  int32_t line_ = 1;
  int32_t depth_ = 0;
  TBookGame game_;
  std::vector<TBookGame> games_;
};

// Calls visit(line text, line number) for every line that is neither blank nor a '#' comment.
template <typename Visit>
bool ForEachLine(const std::string& text, Visit visit) {
  int32_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Counted before the blank and '#' test, so numbers match the lines of the text.
    ++number;
    start = end + 1;
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (!visit(line, number)) return false;
  }
  return true;
}

// Splits at blanks and tabs and stops at a result, ignoring the rest of the line.
void AddWords(TBookGame& game, const std::string& moves, int32_t line) {
  size_t at = 0;
  while (true) {
    const size_t start = moves.find_first_not_of(" \t", at);
    if (start == std::string::npos) return;
    at = moves.find_first_of(" \t", start);
    if (at == std::string::npos) at = moves.size();
    if (AddWord(game, moves.substr(start, at - start), line)) return;
  }
}

}  // namespace

std::vector<TBookGame> ReadPgnGames(const std::string& text) { return TPgnScanner(text).Run(); }

std::vector<TBookGame> ReadMoveLines(const std::string& text) {
  std::vector<TBookGame> games;
  ForEachLine(text, [&](const std::string& line, int32_t number) {
    TBookGame game;
    game.Line = number;
    AddWords(game, line, number);
    if (!game.Moves.empty()) games.push_back(std::move(game));
    return true;
  });
  return games;
}

// After a failure, games holds the entries before the bad line. An entry with an empty moves field
// is kept, whereas ReadMoveLines drops a line without moves.
bool ReadOpeningList(const std::string& text, std::vector<TBookGame>& games, int32_t& badLine) {
  games.clear();
  return ForEachLine(text, [&](const std::string& line, int32_t number) {
    const size_t tab1 = line.find('\t');
    // A missing first tab carries npos over into tab2, so the one test below covers both tabs.
    const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) {
      badLine = number;
      return false;
    }
    TBookGame game;
    game.Line = number;
    game.Code = line.substr(0, tab1);
    game.Name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    AddWords(game, line.substr(tab2 + 1), number);
    games.push_back(std::move(game));
    return true;
  });
}
