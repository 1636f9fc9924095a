/*
 * Runs a UCI engine as a child process and turns its output into whole lines and events. Bytes
 * read from the pipe collect in Pending, and TakeLine cuts lines off its front; a failed read or
 * write sets Gone, which later calls respect. NextEngineEvent is the central wait, on which
 * StartEngine and AwaitEngine build their exchanges. WaitForEngines watches several engines but
 * leaves their lines in the buffers.
 */
#include "client/engineclient.h"

#include <vector>

#include "support/strings.h"

namespace {

// How long an engine may take to start or to answer "isready".
constexpr int32_t HandshakeMs = 10000;
// The time StopEngine grants an engine that is not known to be gone.
constexpr uint32_t QuitGraceMs = 2000;

// Leaves line untouched when Pending holds no newline; an unfinished line waits there for more
// output.
bool TakeLine(TEngineClient& engine, std::string& line) {
  const size_t end = engine.Pending.find('\n');
  if (end == std::string::npos) return false;
  line = engine.Pending.substr(0, end);
  engine.Pending.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Does one read, which may bring part of a line or several lines. End of output and a read error
// both count as gone.
bool ReadEngineOutput(TEngineClient& engine) {
  char chunk[4096];
  const int32_t n = platform::ReadSome(engine.Child.FromChild, chunk, sizeof chunk);
  if (n <= 0) {
    engine.Gone = true;
    return false;
  }
  engine.Pending.append(chunk, size_t(n));
  return true;
}

bool HasWholeLine(const TEngineClient& engine) {
  return engine.Pending.find('\n') != std::string::npos;
}

// The name of an "option name NAME type ..." line; it may hold blanks.
std::string OptionNameOf(const std::string& line) {
  // 12 is the length of "option name ", which the caller has checked. In "option name Skill Level
  // type spin" the " type " stands at 23, so 11 characters are taken: "Skill Level".
  const size_t type = line.find(" type ");
  return type == std::string::npos ? line.substr(12) : line.substr(12, type - 12);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool StartEngine(TEngineClient& engine, const std::string& path, std::string& error) {
  // Stands until an "id name" line replaces it, and remains if the engine sends none.
  engine.Name = FileNameOf(path);
  // A child that cannot run the program only ends; the reason is known here alone.
  const platform::THandle file = platform::OpenRead(path);
  if (file == platform::InvalidHandle) {
    error = "cannot start " + path + ": " + platform::ErrorMessage(platform::LastError());
    return false;
  }
  platform::CloseFile(file);
  if (!platform::StartChild({path}, engine.Child)) {
    error = "cannot start " + path + ": " + platform::ErrorMessage(platform::LastError());
    return false;
  }
  SendToEngine(engine, "uci");
  std::string line;
  for (;;) {
    // The time limit starts afresh for every line. With neither input nor signals watched, only a
    // line, a timeout or the engine's end can come back, so two messages suffice. A failure here
    // leaves the child to StopEngine.
    const TEngineEvent event = NextEngineEvent(engine, line, HandshakeMs);
    if (event != eeLine) {
      error =
          path + (event == eeGone ? " ended without answering \"uci\"" : " did not answer \"uci\"");
      return false;
    }
    if (line.rfind("id name ", 0) == 0) engine.Name = line.substr(8);
    if (line.rfind("option name ", 0) == 0) engine.Options.push_back(OptionNameOf(line));
    if (line == "uciok") return true;
  }
}

void SendToEngine(TEngineClient& engine, const std::string& line) {
  // A failed write is reported through Gone alone; the caller sees it at the next wait.
  if (!engine.Gone && !platform::WriteAll(engine.Child.ToChild, line + "\n")) engine.Gone = true;
}

TEngineEvent NextEngineEvent(TEngineClient& engine, std::string& line, int32_t timeoutMs,
                             const TInputWatch* watch, bool signals) {
  const uint32_t start = platform::TickCount();
  // WaitReadable answers with an index into this list. The engine is 0, and input and signal take
  // the next places or stay -1 when not watched.
  std::vector<platform::THandle> handles = {engine.Child.FromChild};
  const int32_t input = watch != nullptr ? int32_t(handles.size()) : -1;
  if (watch != nullptr) handles.push_back(platform::StandardInput);
  const int32_t signal = signals ? int32_t(handles.size()) : -1;
  if (signals) handles.push_back(platform::SignalHandle());
  for (;;) {
    // Buffered lines come first, so the last words of an engine that has ended are still delivered
    // before eeGone. It also lets a timeout of 0 fetch a line already waiting.
    if (TakeLine(engine, line)) return eeLine;
    if (watch != nullptr && watch->Ready()) return eeInput;
    if (engine.Gone) return eeGone;
    int32_t left = -1;
    if (timeoutMs >= 0) {
      // Worked out anew on each turn, so output without a newline does not extend the limit. The
      // unsigned difference stays right when the tick counter wraps.
      left = timeoutMs - int32_t(platform::TickCount() - start);
      if (left <= 0) return eeTimeout;
    }
    const int32_t ready = platform::WaitReadable(handles.data(), int32_t(handles.size()), left);
    // Goes round again so that the time check decides; it also keeps -1 from matching an unwatched
    // input or signal below.
    if (ready < 0) continue;
    if (ready == 0) {
      ReadEngineOutput(engine);
    } else if (ready == input) {
      watch->Read();
      if (watch->EndsOnArrival) return eeInput;
    } else if (ready == signal) {
      return eeSignal;
    }
  }
}

int32_t WaitForEngines(const std::vector<TEngineClient*>& engines, int32_t timeoutMs) {
  const uint32_t start = platform::TickCount();
  std::vector<platform::THandle> handles;
  for (;;) {
    handles.clear();
    for (size_t i = 0; i < engines.size(); ++i) {
      // Returning here for a gone engine keeps handles parallel to engines, so the index from
      // WaitReadable fits both. When several are ready, the lowest index wins.
      if (HasWholeLine(*engines[i]) || engines[i]->Gone) return int32_t(i);
      handles.push_back(engines[i]->Child.FromChild);
    }
    const int32_t left = timeoutMs - int32_t(platform::TickCount() - start);
    // A negative timeout gives up at once here, unlike in NextEngineEvent, where it means no
    // limit.
    if (left <= 0) return -1;
    const int32_t ready = platform::WaitReadable(handles.data(), int32_t(handles.size()), left);
    if (ready >= 0) ReadEngineOutput(*engines[size_t(ready)]);
  }
}

bool OffersOption(const TEngineClient& engine, const std::string& name) {
  // UCI option names do not depend on case.
  const std::string wanted = LowerCase(name);
  for (const std::string& option : engine.Options)
    if (LowerCase(option) == wanted) return true;
  return false;
}

// Lines that do not match are thrown away, and the limit applies to each line anew.
bool AwaitEngine(TEngineClient& engine, const std::string& word, int32_t timeoutMs) {
  std::string line;
  while (NextEngineEvent(engine, line, timeoutMs) == eeLine)
    if (line.rfind(word, 0) == 0) return true;
  return false;
}

void StopEngine(TEngineClient& engine) {
  // No child was started, so there is nothing to end.
  if (engine.Child.Pid <= 0) return;
  SendToEngine(engine, "quit");
  // Gone is read after the send, because a failed "quit" sets it and then no grace is given.
  platform::EndChild(engine.Child, engine.Gone ? 0 : QuitGraceMs);
}

bool EngineReady(TEngineClient& engine) {
  SendToEngine(engine, "isready");
  return AwaitEngine(engine, "readyok", HandshakeMs);
}
