#include "play/console.h"

#include <cstdlib>

#include "platform/platform.h"
#include "play/lineedit.h"

namespace {

std::string Buffered;
bool InputEnded = false;
bool KeyArrived = false;
bool MoveNowKey = false;
bool Editing = false;   // keys are read one by one; at the prompt readline edits them
bool EveryKey = false;  // any key ends a wait, and none of them edits
bool PromptStands = false;
std::string PromptText;
int64_t LineEnds = 0;  // lines the cursor has gone down, wrapped ones too
size_t Column = 0;
int64_t FirstKnownLine = 0;

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t PartialStart() {
  const size_t end = Buffered.rfind('\n');
  return end == std::string::npos ? 0 : end + 1;
}

// Erases the last character (a whole UTF-8 sequence) of the line being typed.
bool EraseOne() {
  if (Buffered.size() <= PartialStart()) return false;
  while (Continuation(Buffered.back())) Buffered.pop_back();
  Buffered.pop_back();
  return true;
}

void EraseWhile(bool (*erase)(char)) {
  while (Buffered.size() > PartialStart() && erase(Buffered.back())) EraseOne();
}

bool IsBlank(char c) { return c == ' '; }
bool IsWordChar(char c) { return c != ' '; }
bool AnyChar(char) { return true; }

// One key typed while the engine thinks, where the live line shows the text. Escape
// sequences (arrow keys and the like: ESC [ or ESC O, then up to a final letter) are
// passed over, as are other control keys.
void EditKey(char c) {
  static int32_t escape = 0;  // 1 after ESC, 2 inside the sequence
  if (escape == 1) {
    escape = c == '[' || c == 'O' ? 2 : 0;
    return;
  }
  if (escape == 2) {
    escape = c >= '@' && c <= '~' ? 0 : 2;
    return;
  }
  switch (c) {
    case '\x1b':
      escape = 1;
      return;
    case '\r':
    case '\n':
      Buffered += '\n';
      return;
    case '\x7f':
    case '\b':
      EraseOne();
      return;
    case '\x15':
      EraseWhile(AnyChar);
      return;
    case '\x17':
      EraseWhile(IsBlank);
      EraseWhile(IsWordChar);
      return;
    case '\x04':
      if (Buffered.size() == PartialStart()) InputEnded = true;
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(c) >= 0x20) Buffered += c == '\t' ? ' ' : c;
}

// Follows the cursor through text: line ends, returns, escape sequences (which take no
// room) and the terminal's wrap of a line longer than the width.
void FollowCursor(const std::string& text) {
  static int32_t escape = 0;  // 1 after ESC, 2 inside a sequence ESC [ ... letter
  const size_t width = ScreenColumns();
  for (const char c : text) {
    if (escape == 1) {
      escape = c == '[' ? 2 : 0;
    } else if (escape == 2) {
      escape = c >= '@' && c <= '~' ? 0 : 2;
    } else if (c == '\x1b') {
      escape = 1;
    } else if (c == '\n') {
      ++LineEnds;
      Column = 0;
    } else if (c == '\r') {
      Column = 0;
    } else if (!Continuation(c) && static_cast<unsigned char>(c) >= 0x20 && ++Column > width) {
      ++LineEnds;
      Column = 1;
    }
  }
}

}  // namespace

void Say(const std::string& text) {
  FollowCursor(text);
  platform::WriteAll(platform::StandardOutput, text);
}

int64_t LinesWritten() { return LineEnds; }

bool ScreenControl() {
  std::string term;
  return platform::IsTerminal(platform::StandardOutput) &&
         !(platform::EnvironmentValue("TERM", term) && term == "dumb");
}

size_t ScreenColumns() {
  int32_t columns = 0, rows = 0;
  if (platform::TerminalSize(platform::StandardOutput, columns, rows)) return size_t(columns);
  // Output to a file or a pipe takes the width the environment gives, as a shell's does.
  std::string given;
  if (!platform::EnvironmentValue("COLUMNS", given)) return 80;
  const size_t width = size_t(std::atoi(given.c_str()));
  return width >= 20 && width <= 1000 ? width : 80;
}

void WriteAbove(int64_t line, size_t column, const std::string& text) {
  int32_t columns = 0, rows = 0;
  const int64_t up = LineEnds - line;
  if (!ScreenControl() || !platform::TerminalSize(platform::StandardOutput, columns, rows) ||
      up <= 0 || up >= rows || line < FirstKnownLine)
    return;
  // Saved and restored cursor: the line being typed is left as it is.
  platform::WriteAll(platform::StandardOutput,
                     "\x1b"
                     "7\x1b[" +
                         std::to_string(up) + "A\r\x1b[" + std::to_string(column) + "C" + text +
                         "\x1b"
                         "8");
}

void ForgetScreen() { FirstKnownLine = LineEnds; }

void BackUp(int32_t lines) {
  if (lines <= 0) return;
  LineEnds -= lines;
  platform::WriteAll(platform::StandardOutput, "\r\x1b[" + std::to_string(lines) + "A");
}

std::string CutToColumns(const std::string& text, size_t columns) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (!Continuation(text[i]) && count++ == columns) return text.substr(0, i);
  return text;
}

std::string CutToScreen(const std::string& text) { return CutToColumns(text, ScreenColumns() - 1); }

size_t ColumnsOf(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += !Continuation(c);
  return count;
}

std::string Printable(const std::string& text, size_t max) {
  std::string shown;
  size_t count = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (max > 0 && !Continuation(c) && count++ == max) return shown + "...";
    if (byte < 0x20 || byte == 0x7f)
      shown += std::string("^") + char(byte == 0x7f ? '?' : byte + '@');
    else
      shown += c;
  }
  return shown;
}

void StartTyping() {
  platform::CatchSignals();
  if (!InputIsTerminal() || !platform::IsTerminal(platform::StandardOutput)) return;
  StartLineEditor();
  platform::SetKeyMode(platform::StandardInput, platform::kmKeys);
  Editing = true;
}

void StopTyping() {
  if (LineOpen()) DropPrompt(false);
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

bool TakeMoveNowKey() {
  const bool asked = MoveNowKey;
  MoveNowKey = false;
  return asked;
}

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
  // Esc alone, not the start of an arrow key's sequence, asks for the move now.
  if (n == 1 && chunk[0] == '\x1b') {
    MoveNowKey = true;
    return;
  }
  for (int32_t i = 0; i < n; ++i) EditKey(chunk[i]);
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

// Lines from a file or a pipe are shown on a terminal as if typed there.
TTypedEvent BufferedLine(std::string& line) {
  PromptStands = false;
  KeyArrived = false;
  if (!TakeBufferedLine(line)) return tyEnded;
  if (Editing) {
    RememberLine(line);
    Say(Printable(line, 0) + "\n");
  } else if (!InputIsTerminal() && platform::IsTerminal(platform::StandardOutput)) {
    Say(Printable(line, ScreenColumns()) + "\n");
  }
  return tyLine;
}

// Waits for the input (tyLine) or a signal. A signal comes first: the interrupt key
// acts before the keys typed after it, also when its handler ran only as the wait
// returned with those keys.
TTypedEvent AwaitInput(int32_t timeoutMs, uint32_t start) {
  const platform::THandle handles[2] = {platform::SignalHandle(), platform::StandardInput};
  const int32_t left =
      timeoutMs < 0 ? -1 : std::max<int32_t>(0, timeoutMs - int32_t(platform::TickCount() - start));
  const int32_t ready = platform::WaitReadable(handles, 2, left);
  if (ready == 1 && platform::WaitReadable(handles, 1, 0) != 0) return tyLine;
  return ready < 0 ? tyTimeout : tySignal;
}

TTypedEvent EditedLine(std::string& line, int32_t timeoutMs, uint32_t start) {
  if (!LineOpen()) {
    platform::SetKeyMode(platform::StandardInput, platform::kmLines);
    OpenLine(PromptText, Buffered);
    Buffered.clear();
  }
  for (;;) {
    const TTypedEvent event = AwaitInput(timeoutMs, start);
    if (event != tyLine) return event;
    bool ended = false;
    if (!FeedLine(line, ended)) continue;
    platform::SetKeyMode(platform::StandardInput, platform::kmKeys);
    PromptStands = false;
    KeyArrived = false;
    if (!ended) {
      // readline's own line end, after the rows the line took
      LineEnds += 1 + int64_t((ColumnsOf(PromptText + line) + Column) /
                              std::max<size_t>(1, ScreenColumns()));
      Column = 0;
      return tyLine;
    }
    InputEnded = true;
    Say("\n");
    return tyEnded;
  }
}

}  // namespace

TTypedEvent AwaitTypedLine(const std::string& prompt, std::string& line, int32_t timeoutMs) {
  const uint32_t start = platform::TickCount();
  if (PromptStands && prompt != PromptText) DropPrompt(false);
  PromptText = prompt;
  if (!PromptStands) {
    PromptStands = true;
    // What was typed while the engine thought: a whole line is taken as typed now.
    if (!Editing || LineBuffered()) Say(prompt);
  }
  if (Editing && !InputEnded && !LineBuffered()) return EditedLine(line, timeoutMs, start);
  while (!LineBuffered()) {
    const TTypedEvent event = AwaitInput(timeoutMs, start);
    if (event != tyLine) return event;
    ReadArrivedInput();
  }
  return BufferedLine(line);
}

void DropPrompt(bool keepTyped) {
  if (!PromptStands) return;
  if (LineOpen()) {
    if (keepTyped) Buffered = LineSoFar();
    CloseLine();
    platform::SetKeyMode(platform::StandardInput, platform::kmKeys);
  }
  PromptStands = false;
  Say("\n");
}

void RedrawPrompt() {
  if (!PromptStands) return;
  if (LineOpen()) return RedrawLine();
  Say(PromptText);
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
  if (end == std::string::npos || first == std::string::npos ||
      Buffered.compare(first, word.size(), word) != 0)
    return;
  const size_t rest = Buffered.find_first_not_of(" \t\r", first + word.size());
  if (rest == end) Buffered.erase(0, end + 1);
}

bool ColourWanted() {
  std::string value;
  return ScreenControl() && !platform::EnvironmentValue("NO_COLOR", value);
}

bool InputIsTerminal() { return platform::IsTerminal(platform::StandardInput); }
