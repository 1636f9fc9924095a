/*
 * Scanners take a word, line or number from a text and move the caller's cursor on, so a text is
 * parsed by calling them in turn with the same pos. Slice and At turn the 1-based positions into
 * string offsets, and Slice clips its bounds, which is why a cursor beyond the end gives an empty
 * word. The other functions trim, change case, search and replace, and no state is kept between
 * calls.
 */
#include "support/strings.h"

namespace {

constexpr char Blank = ' ';
constexpr char Tab = '\t';
constexpr char Cr = '\r';
constexpr char Lf = '\n';

int32_t Length(const std::string& text) { return int32_t(text.size()); }

// text[first..last], 1-based and inclusive, clipped to the text.
std::string Slice(const std::string& text, int32_t first, int32_t last) {
  if (first < 1) first = 1;
  if (last > Length(text)) last = Length(text);
  if (last < first) return std::string();
  return text.substr(size_t(first - 1), size_t(last - first + 1));
}

// The character at 1-based pos; the caller ensures 1 <= pos <= length.
char At(const std::string& text, int32_t pos) { return text[size_t(pos - 1)]; }

}  // namespace

std::string ReadToChar(const std::string& text, int32_t& pos, char delimiter) {
  const int32_t start = pos;
  while (pos <= Length(text) && At(text, pos) != delimiter) ++pos;
  std::string word = Slice(text, start, pos - 1);
  ++pos;
  return word;
}

std::string ReadLine(const std::string& text, int32_t& pos) {
  const int32_t start = pos;
  while (pos <= Length(text) && At(text, pos) != Cr && At(text, pos) != Lf) ++pos;
  std::string line = Slice(text, start, pos - 1);
  // One CR or LF is passed here, then a run of LF: "a\n\nb" gives "a" and "b", while "a\r\n\r\nb"
  // gives an empty line between them.
  ++pos;
  while (pos <= Length(text) && At(text, pos) == Lf) ++pos;
  return line;
}

int32_t ReadNumber(const std::string& text, int32_t& pos) {
  uint32_t value = 0;  // wraps silently, as the callers expect
  while (pos <= Length(text) && At(text, pos) >= '0' && At(text, pos) <= '9') {
    value = value * 10u + uint32_t(At(text, pos) - '0');
    ++pos;
  }
  return int32_t(value);
}

void SkipBlanks(const std::string& text, int32_t& pos) {
  while (pos <= Length(text) && (At(text, pos) == Blank || At(text, pos) == Tab)) ++pos;
}

std::string ReadToText(const std::string& text, int32_t& pos, const std::string& delimiter) {
  const int32_t start = pos;
  const int32_t width = Length(delimiter);
  for (;;) {
    // Asks for a character after the delimiter and keeps the comparison inside the text. In "ab--"
    // with delimiter "--", pos 3 gives 3 + 2 > 4, so the whole "ab--" is returned.
    if (pos + width > Length(text)) {
      pos = Length(text) + 1;
      return Slice(text, start, Length(text));
    }
    if (text.compare(size_t(pos - 1), size_t(width), delimiter) == 0) {
      std::string word = Slice(text, start, pos - 1);
      pos += width;
      return word;
    }
    ++pos;
  }
}

std::string TrimmedCopy(const std::string& text) {
  std::string copy = text;
  TrimSpaces(copy);
  return copy;
}

void TrimSpaces(std::string& text) {
  const size_t last = text.find_last_not_of(Blank);
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  // The text still holds a non-blank here, so the search cannot fail.
  text.erase(0, text.find_first_not_of(Blank));
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

std::string LowerCase(std::string text) {
  for (char& c : text) c = LowerChar(c);
  return text;
}

bool FindSortedName(const std::string* names, int32_t high, const std::string& key,
                    int32_t& index) {
  index = 0;
  if (high < 0) return false;
  // std::string compares bytes as unsigned values, which is the order of the table.
  int32_t lo = 0, hi = high;
  // hi starts at high, not one past it, so names[lo] can be read after the loop. Among a, c, e the
  // key d moves lo from 0 to 2 and ends on e, not found.
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (key.compare(names[mid]) > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return key == names[lo];
}

int32_t PosFrom(const std::string& sub, const std::string& text, int32_t start) {
  // Zero or negative when sub is longer than text, so the loop does not run.
  const int32_t lastStart = Length(text) - Length(sub) + 1;
  for (int32_t p = start < 1 ? 1 : start; p <= lastStart; ++p)
    if (text.compare(size_t(p - 1), sub.size(), sub) == 0) return p;
  return 0;
}

void ReplaceAll(std::string& text, const std::string& find, const std::string& repl) {
  if (find.empty()) return;  // would insert forever
  int32_t p = 1;
  while (p + Length(find) <= Length(text) + 1) {
    p = PosFrom(find, text, p);
    if (p == 0) return;
    text.replace(size_t(p - 1), find.size(), repl);
    // Continuing behind the inserted text keeps a replacement that itself holds find from being
    // replaced again: "a" to "aa" turns "aba" into "aabaa" and ends.
    p += Length(repl);
  }
}

const char* BoolText(bool value) { return value ? "true" : "false"; }
