#include "play/console.h"

#include "platform/platform.h"

namespace {

std::string Buffered;
bool InputEnded = false;
bool KeyArrived = false;
bool Editing = false;     // keys are read one by one and echoed here
bool EchoNow = false;     // at the prompt: each key shows at once
bool EveryKey = false;    // any key ends a wait, and none of them edits

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t PartialStart() {
  const size_t end = Buffered.rfind('\n');
  return end == std::string::npos ? 0 : end + 1;
}

// Erases the last character (a whole UTF-8 sequence) of the line being typed.
std::string EraseOne() {
  if (Buffered.size() <= PartialStart()) return "";
  while (Continuation(Buffered.back())) Buffered.pop_back();
  Buffered.pop_back();
  return "\b \b";
}

std::string EraseWhile(bool (*erase)(char)) {
  std::string echo;
  while (Buffered.size() > PartialStart() && erase(Buffered.back())) echo += EraseOne();
  return echo;
}

bool IsBlank(char c) { return c == ' '; }
bool IsWordChar(char c) { return c != ' '; }
bool AnyChar(char) { return true; }

// One key of the line editor; answers its echo. Escape sequences (arrow keys and the
// like: ESC [ or ESC O, then up to a final letter) are passed over, as are other
// control keys.
std::string EditKey(char c) {
  static int32_t escape = 0;   // 1 after ESC, 2 inside the sequence
  if (escape == 1) {
    escape = c == '[' || c == 'O' ? 2 : 0;
    return "";
  }
  if (escape == 2) {
    escape = c >= '@' && c <= '~' ? 0 : 2;
    return "";
  }
  switch (c) {
    case '\x1b': escape = 1; return "";
    case '\r':
    case '\n': Buffered += '\n'; return "\n";
    case '\x7f':
    case '\b': return EraseOne();
    case '\x15': return EraseWhile(AnyChar);
    case '\x17': return EraseWhile(IsBlank) + EraseWhile(IsWordChar);
    case '\x04':
      if (Buffered.size() == PartialStart()) InputEnded = true;
      return "";
    default: break;
  }
  if (static_cast<unsigned char>(c) < 0x20) return "";
  Buffered += c == '\t' ? ' ' : c;
  return std::string(1, c);
}

}  // namespace

void Say(const std::string& text) { platform::WriteAll(platform::StandardOutput, text); }

void StartTyping() {
  if (!InputIsTerminal() || !platform::IsTerminal(platform::StandardOutput)) return;
  platform::SetKeyMode(platform::StandardInput, platform::kmKeys);
  Editing = true;
}

void StopTyping() {
  if (Editing) platform::SetKeyMode(platform::StandardInput, platform::kmLines);
  Editing = false;
}

bool TypingEchoed() { return Editing && !InputEnded; }

std::string TypedAhead() {
  std::string text;
  if (!Editing) return text;
  for (const char c : Buffered) text += c == '\n' ? std::string("; ") : std::string(1, c);
  return text;
}

bool LineBuffered() { return InputEnded || Buffered.find('\n') != std::string::npos; }

bool AnyInputBuffered() { return InputEnded || KeyArrived || !Buffered.empty(); }

void ReadArrivedInput() {
  char chunk[4096];
  const int32_t n = platform::ReadSome(platform::StandardInput, chunk, sizeof chunk);
  if (n <= 0) {
    InputEnded = true;
    return;
  }
  KeyArrived = true;
  if (!Editing || EveryKey) {
    Buffered.append(chunk, size_t(n));
    return;
  }
  // Keys after the end of the prompt's line (a pasted second line) are echoed at the next prompt.
  std::string echo;
  for (int32_t i = 0; i < n; ++i) {
    const std::string shown = EditKey(chunk[i]);
    if (EchoNow) echo += shown;
    EchoNow = EchoNow && shown != "\n";
  }
  Say(echo);
}

namespace {

bool TakeBufferedLine(std::string& line) {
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

}  // namespace

bool ReadTypedLine(std::string& line) {
  // What was typed while the engine thought shows after the prompt as if typed now.
  const size_t ahead = Buffered.find('\n');
  if (Editing) Say(Buffered.substr(0, ahead == std::string::npos ? ahead : ahead + 1));
  EchoNow = true;
  while (!LineBuffered()) ReadArrivedInput();
  EchoNow = false;
  KeyArrived = false;
  if (!TakeBufferedLine(line)) return false;
  // Lines from a file or a pipe are shown on a terminal as if typed there.
  if (!InputIsTerminal() && platform::IsTerminal(platform::StandardOutput)) Say(line + "\n");
  return true;
}

void WatchEveryKey(bool on) {
  if (!InputIsTerminal()) return;
  EveryKey = on;
  const platform::TKeyMode after = Editing ? platform::kmKeys : platform::kmLines;
  platform::SetKeyMode(platform::StandardInput, on ? platform::kmEveryKey : after);
}

void DropBufferedInput() {
  Buffered.clear();
  KeyArrived = false;
}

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
