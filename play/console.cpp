#include "play/console.h"

#include "platform/platform.h"

namespace {

std::string Buffered;
bool InputEnded = false;

}  // namespace

void Say(const std::string& text) { platform::WriteAll(platform::StandardOutput, text); }

bool LineBuffered() { return InputEnded || Buffered.find('\n') != std::string::npos; }

bool AnyInputBuffered() { return InputEnded || !Buffered.empty(); }

void ReadArrivedInput() {
  char chunk[4096];
  const int32_t n = platform::ReadSome(platform::StandardInput, chunk, sizeof chunk);
  if (n <= 0)
    InputEnded = true;
  else
    Buffered.append(chunk, size_t(n));
}

bool ReadTypedLine(std::string& line) {
  while (!LineBuffered()) ReadArrivedInput();
  const size_t end = Buffered.find('\n');
  if (end == std::string::npos) {
    // A last line without its line end still counts.
    if (Buffered.empty()) return false;
    line.swap(Buffered);
    Buffered.clear();
    return true;
  }
  line = Buffered.substr(0, end);
  Buffered.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void DropBufferedInput() { Buffered.clear(); }

void DropLineIf(const std::string& word) {
  const size_t end = Buffered.find('\n');
  const size_t first = Buffered.find_first_not_of(" \t");
  if (end == std::string::npos || first == std::string::npos || Buffered.compare(first, word.size(), word) != 0) return;
  const size_t rest = Buffered.find_first_not_of(" \t\r", first + word.size());
  if (rest == end) Buffered.erase(0, end + 1);
}

bool ColourWanted() {
  std::string value;
  return platform::IsTerminal(platform::StandardOutput) && !platform::EnvironmentValue("NO_COLOR", value);
}

bool InputIsTerminal() { return platform::IsTerminal(platform::StandardInput); }
