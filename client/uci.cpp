/*
 * Turns one line of engine output into search figures or a move. Both readers split the line into
 * words first; the info reader then walks them by index, stepping past the value of each keyword
 * it handles. Nothing is kept between calls, so each line stands alone.
 */
#include "client/uci.h"

#include <sstream>

namespace {

std::vector<std::string> WordsOf(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool IsInfoKeyword(const std::string& word) {
  static const char* const keywords[] = {
      "depth",   "seldepth", "time",           "nodes",    "pv",    "multipv",
      "score",   "currmove", "currmovenumber", "hashfull", "nps",   "tbhits",
      "cpuload", "string",   "refutation",     "currline", "sbhits"};
  for (const char* keyword : keywords)
    if (word == keyword) return true;
  return false;
}

// A missing, non-numeric or out-of-range word gives 0 and clears ok. Success never sets ok, so the
// caller must start it as true.
int64_t NumberAt(const std::vector<std::string>& words, size_t i, bool& ok) {
  if (i >= words.size()) return ok = false;
  try {
    return std::stoll(words[i]);
  } catch (const std::exception&) {
    return ok = false;
  }
}

}  // namespace

bool ReadInfoLine(const std::string& line, TEngineInfo& info) {
  const std::vector<std::string> words = WordsOf(line);
  if (words.empty() || words[0] != "info") return false;
  // Any other line leaves the caller's values alone; an info line refused further on has already
  // overwritten them.
  info = TEngineInfo();
  bool hasDepth = false, hasScore = false;
  int64_t timeMs = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    bool ok = true;
    // Free text follows, whose words could pass for keywords, so the line is refused even after
    // valid fields.
    if (word == "string") return false;
    if (word == "depth") {
      info.Depth = int32_t(NumberAt(words, ++i, ok));
      hasDepth = ok;
    } else if (word == "multipv") {
      info.MultiPv = int32_t(NumberAt(words, ++i, ok));
    } else if (word == "nodes") {
      info.Nodes = NumberAt(words, ++i, ok);
    } else if (word == "nps") {
      info.Nps = NumberAt(words, ++i, ok);
    } else if (word == "time") {
      timeMs = NumberAt(words, ++i, ok);
    } else if (word == "lowerbound" || word == "upperbound") {
      info.Bound = true;
    } else if (word == "score" && i + 2 < words.size()) {
      // "score mate -3" gives Mate true and Score -3.
      info.Mate = words[i + 1] == "mate";
      hasScore = words[i + 1] == "cp" || info.Mate;
      info.Score = int32_t(NumberAt(words, i + 2, ok));
      hasScore = hasScore && ok;
      i += 2;
    } else if (word == "pv") {
      while (i + 1 < words.size() && !IsInfoKeyword(words[i + 1])) info.Pv.push_back(words[++i]);
    }
  }
  // Done after the loop because nodes and time may come in either order: 50000 nodes in 250 ms
  // give 200000.
  if (info.Nps == 0 && timeMs > 0) info.Nps = info.Nodes * 1000 / timeMs;
  return hasDepth && hasScore && !info.Pv.empty();
}

std::string BestMoveOf(const std::string& line) {
  const std::vector<std::string> words = WordsOf(line);
  return words.size() >= 2 && words[0] == "bestmove" ? words[1] : "";
}
