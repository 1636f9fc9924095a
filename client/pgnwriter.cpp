/*
 * Writes a game tree back as PGN text. TMoveTextWriter walks the main line and, by recursion, its
 * variations, and collects words in words_; Lines then wraps them, so nothing decides about line
 * breaks before the result has been added as the last word.
 */
#include <sstream>

#include "client/pgntree.h"

namespace {

constexpr size_t LineWidth = 79;

class TMoveTextWriter {
 public:
  void Line(const TPgnLine& line, int32_t ply) {
    for (const std::string& comment : line.Lead) Comment(comment);
    // A black move needs its number at the start of a line and again after a comment or variation
    // has interrupted it, as in "1. e4 {good} 1... e5".
    bool numberBlack = true;
    for (const TPgnMove& move : line.Moves) {
      if (ply % 2 == 0)
        Add(std::to_string(ply / 2 + 1) + ".");
      else if (numberBlack)
        Add(std::to_string(ply / 2 + 1) + "...");
      Add(move.San);
      numberBlack = false;
      for (const TPgnExtra& extra : move.After) {
        if (extra.Kind == pxNag) {
          Add(extra.Text);
        } else if (extra.Kind == pxComment) {
          Comment(extra.Text);
          numberBlack = true;
        } else {
          Add("(");
          glueNext_ = true;
          // A variation replaces the move it follows, so it starts at that move's ply, before ply
          // is raised.
          Line(extra.Variation[0], ply);
          Add(")", true);
          numberBlack = true;
        }
      }
      ++ply;
    }
  }

  // Comment words wrap like any others; a command such as [%eval 0.25] stays whole.
  void Comment(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
      // "[%eval" has no "]" yet, so "0.25]" is joined to it and Lines cannot break between them.
      if (!words.empty() && Unclosed(words.back()))
        words.back() += " " + word;
      else
        words.push_back(word);
    }
    // Keeps an empty comment, and there would be no first word to take the brace.
    if (words.empty()) return Add("{}");
    words.front() = "{" + words.front();
    words.back() += "}";
    for (const std::string& word : words) Add(word);
  }

  // A glued word follows the one before without a blank and never leaves it: "(" with the
  // first word of a variation, ")" with its last.
  void Add(const std::string& text, bool glued = false) {
    // glueNext_ serves one call: after "(" the next word joins it, giving "(1.", and the flag is
    // cleared.
    if ((glued || glueNext_) && !words_.empty())
      words_.back() += text;
    else
      words_.push_back(text);
    glueNext_ = false;
  }

  std::string Lines() const {
    std::string text, line;
    for (const std::string& word : words_) {
      // A word longer than the limit is not split; it stands on a line of its own.
      if (!line.empty() && line.size() + 1 + word.size() > LineWidth) {
        text += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    return text + line + "\n";
  }

 private:
  static bool Unclosed(const std::string& word) {
    const size_t open = word.rfind("[%");
    return open != std::string::npos && word.find(']', open) == std::string::npos;
  }

  std::vector<std::string> words_;
  bool glueNext_ = false;
};

}  // namespace

std::string TagLine(const std::string& name, const std::string& value) {
  std::string text = "[" + name + " \"";
  for (const char c : value) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"]\n";
}

std::string WritePgnGame(const TPgnGame& game, int32_t firstPly) {
  std::string text;
  for (const TPgnTag& tag : game.Tags) text += TagLine(tag.Name, tag.Value);
  TMoveTextWriter writer;
  writer.Line(game.Main, firstPly);
  std::string result = game.Result.empty() ? TagValue(game, "Result") : game.Result;
  writer.Add(result.empty() ? "*" : result);
  return text + "\n" + writer.Lines() + "\n";
}
