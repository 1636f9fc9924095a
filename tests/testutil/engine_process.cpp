#include "testutil/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// KPX_ENGINE, when set, replaces the default engine with a command line of blank-separated
// words (for example a loader and the Windows build of the engine).
std::vector<std::string> EngineCommand(const std::string& program,
                                       const std::vector<std::string>& args) {
  std::vector<std::string> words;
  const char* custom = std::getenv("KPX_ENGINE");
  // Only the default engine is replaced; a test that names another program still gets that
  // program. In both cases args follow at the end.
  if (custom && *custom && program == KPX_BUILD_DIR "/kpx") {
    std::string text = custom;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      // Runs of blanks yield no empty words: in "a  b" the second blank gives end == start == 2
      // and is skipped.
      if (end > start) words.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  } else {
    words.push_back(program);
  }
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

int MsLeft(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

}  // namespace

EngineProcess::EngineProcess(const std::string& program, const std::vector<std::string>& args) {
  // A child that dies must fail a test through a read or exit code, not kill the runner.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2], fromChild[2];
  // Close-on-exec keeps these descriptors out of the started programs; a stray copy of a write end
  // would hide the end of the stream from its reader. The copies dup2 makes lack the flag and
  // survive. On failure the members stay -1, which the other methods check.
  if (pipe2(toChild, O_CLOEXEC) != 0) return;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  std::vector<std::string> command = EngineCommand(program, args);
  // A Windows program (run through a loader) ends its lines as Windows text does.
  for (const std::string& word : command)
    if (word.size() > 4 && word.compare(word.size() - 4, 4, ".exe") == 0) windowsEngine_ = true;
  // These pointers lead into the strings of command, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    // Number and time texts follow the regional settings: the same ones on every machine.
    setenv("LC_ALL", "C", 1);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output inherited
    // from the parent; WaitExit then reports 127.
    _exit(127);
  }
  close(toChild[0]);
  // While the parent held this write end, read could never report the end of the child's output.
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (pid_ < 0) {
    CloseInput();
    close(out_);
    out_ = -1;
  }
}

EngineProcess::~EngineProcess() {
  CloseInput();
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

void EngineProcess::Send(const std::string& line) {
  if (in_ < 0) return;
  std::string bytes = line + "\n";
  size_t done = 0;
  // write may accept only part of the bytes, so the rest is sent in further rounds.
  while (done < bytes.size()) {
    ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the child has gone; the next read reports it
    done += size_t(n);
  }
}

int EngineProcess::ReadMore(int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (out_ < 0) return 0;
    pollfd p{out_, POLLIN, 0};
    int ready = poll(&p, 1, MsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    char chunk[4096];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(out_);
      out_ = -1;
      return 0;
    }
    buffer_.append(chunk, size_t(n));
    return 1;
  }
}

bool EngineProcess::ReadLine(std::string& line, int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      lastCRLF_ = !line.empty() && line.back() == '\r';
      if (lastCRLF_) line.pop_back();
      return true;
    }
    const int got = ReadMore(MsLeft(deadline));
    if (got < 0) return false;
    if (got == 0) {
      // End of output: a last line without its line end still counts as a line.
      if (buffer_.empty()) return false;
      line.swap(buffer_);
      buffer_.clear();
      lastCRLF_ = false;
      return true;
    }
  }
}

bool EngineProcess::AwaitText(const std::string& text, int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const size_t at = buffer_.find(text);
    if (at != std::string::npos) {
      buffer_.erase(0, at + text.size());
      return true;
    }
    if (ReadMore(MsLeft(deadline)) <= 0) return false;
  }
}

std::vector<std::string> EngineProcess::ReadUntil(const std::string& prefix, int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::string> lines;
  std::string line;
  // Each call gets only the time that remains, so a stream of other lines cannot extend the wait.
  // Lines read before a failure are consumed.
  while (ReadLine(line, MsLeft(deadline))) {
    lines.push_back(line);
    if (line.compare(0, prefix.size(), prefix) == 0) return lines;
  }
  return {};
}

std::vector<std::string> EngineProcess::ReadFor(int ms) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  std::vector<std::string> lines;
  std::string line;
  while (MsLeft(deadline) > 0 && ReadLine(line, MsLeft(deadline))) lines.push_back(line);
  return lines;
}

void EngineProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

void EngineProcess::Signal(int signo) {
  if (pid_ > 0 && !exited_) kill(pid_, signo);
}

int EngineProcess::WaitExit(int timeoutMs) {
  if (exited_) return exitCode_;
  if (pid_ <= 0) return -1;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitCode_;
    }
    if (MsLeft(deadline) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      exited_ = true;
      exitCode_ = -1;
      return -1;
    }
    // A child blocked on a full pipe could never end: what it writes is read meanwhile
    // and kept for the reads after.
    if (out_ < 0 || ReadMore(2) < 0) usleep(2000);
  }
}
