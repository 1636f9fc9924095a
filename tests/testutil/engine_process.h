// Runs build/kpx (or another program) as a child process for protocol tests:
// write command lines, read answer lines with a timeout. A hung engine fails the
// test instead of hanging the suite; the child is killed when the object goes.
// The environment variable KPX_ENGINE (blank-separated words) replaces the default
// engine, so that the same tests drive, say, a Windows build under Wine.
#pragma once

#include <string>
#include <vector>

class EngineProcess {
 public:
  explicit EngineProcess(const std::string& program = KPX_BUILD_DIR "/kpx",
                         const std::vector<std::string>& args = {});
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  void Send(const std::string& line);  // appends LF
  // One line without its line end; false on timeout or end of output.
  bool ReadLine(std::string& line, int timeoutMs = 10000);
  bool LastLineEndedWithCRLF() const { return lastCRLF_; }
  // Whether the engine's own platform ends lines with CR LF (a Windows build) rather than LF.
  bool EngineWritesCRLF() const { return windowsEngine_; }
  // Lines up to and including the first one that starts with prefix; empty on timeout.
  std::vector<std::string> ReadUntil(const std::string& prefix, int timeoutMs = 10000);
  // Reads until the output holds text, also within a line not yet ended (a prompt), and
  // drops what came up to its end; false on timeout or end of output.
  bool AwaitText(const std::string& text, int timeoutMs = 10000);
  // Lines that arrive within the given time (for checking that nothing more comes).
  std::vector<std::string> ReadFor(int ms);
  void CloseInput();
  // Sends the process a signal (SIGINT, SIGTERM, ...).
  void Signal(int signo);
  // Exit code, or -1 if the process did not end in time (it is then killed). What the
  // process writes meanwhile is kept for the reads after.
  int WaitExit(int timeoutMs = 5000);

 private:
  // Appends what the child writes within timeoutMs to the buffer: 1 when something came,
  // 0 at the end of its output (then closed), -1 on timeout.
  int ReadMore(int timeoutMs);
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  bool lastCRLF_ = false;
  bool windowsEngine_ = false;
  bool exited_ = false;
  int exitCode_ = -1;
};
