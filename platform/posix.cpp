#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace platform {

namespace {

std::mutex OutputMutex;
// Per thread, so a failure on one thread does not overwrite the code another is about to read.
// Success leaves it alone: it means something only straight after a failed call.
thread_local uint32_t LastErrorCode = 0;

bool Fail() {
  LastErrorCode = uint32_t(errno);
  return false;
}

// The separator between hours and minutes in the locale's time format ("%H:%M:%S").
std::string TimeSeparator() {
  // For "%H:%M:%S" first is 0 and next is 3, so the one character at index 2, ":", is returned. A
  // format with a single conversion, such as "%T", gives an empty string.
  const std::string format = nl_langinfo(T_FMT);
  const size_t first = format.find('%');
  if (first == std::string::npos || first + 2 > format.size()) return "";
  const size_t next = format.find('%', first + 2);
  if (next == std::string::npos) return "";
  return format.substr(first + 2, next - first - 2);
}

// strerror_r comes in a GNU form (returns the text) and an XSI form (fills the buffer).
[[maybe_unused]] const char* ErrorTextOf(const char* result, const char*) { return result; }
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer) {
  return result == 0 ? buffer : "";
}

// Each line is read as a key and a number, and the rest, such as " kB", is skipped. UINT64_MAX
// stands for a name not found, since 0 is a real answer, for instance with no swap.
uint64_t MemInfoKb(const std::string& name) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t kb;
  while (meminfo >> key >> kb) {
    if (key == name + ":") return kb;
    meminfo.ignore(256, '\n');
  }
  return UINT64_MAX;
}

}  // namespace

std::string GroupingText(const char* grouping) {
  std::vector<int> sizes;
  bool repeats = true;
  for (; *grouping != 0; ++grouping) {
    // CHAR_MAX means that no further digits are grouped, so the last size must not be marked as
    // repeating. Equal sizes then stay apart: 3, 3, CHAR_MAX gives "3;3".
    if (*grouping == CHAR_MAX || *grouping < 0) {
      repeats = false;
      break;
    }
    sizes.push_back(*grouping);
  }
  // "\3\3" repeats the same size as "\3" does: both read "3;0".
  if (repeats)
    while (sizes.size() > 1 && sizes.back() == sizes[sizes.size() - 2]) sizes.pop_back();
  std::string text;
  for (const int size : sizes) text += (text.empty() ? "" : ";") + std::to_string(size);
  return repeats && !text.empty() ? text + ";0" : text;
}

void StartThread(void (*entry)()) { std::thread(entry).detach(); }

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t TickCount() {
  using namespace std::chrono;
  // The cut to 32 bits makes the count wrap; differences taken in uint32_t stay right across the
  // wrap.
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t HighResolutionCounter() {
  using namespace std::chrono;
  return uint64_t(
      duration_cast<nanoseconds>(high_resolution_clock::now().time_since_epoch()).count());
}

void LockOutput() { OutputMutex.lock(); }
void UnlockOutput() { OutputMutex.unlock(); }

void ExitProcess(int code) {
  // _Exit need not write out stdio buffers, so they are flushed first.
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit runs no destructors, so a reader thread blocked on stdin cannot stall the exit.
  std::_Exit(code);
}

uint64_t AvailableMemory() {
  const uint64_t available = MemInfoKb("MemAvailable");
  const uint64_t swap = MemInfoKb("SwapFree");
  if (available != UINT64_MAX && swap != UINT64_MAX) return (available + swap) * 1024;
  // Fallback when either figure is missing from /proc/meminfo. freeram leaves out cache the kernel
  // could reclaim, so this answer tends to be lower.
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return (uint64_t(info.freeram) + info.freeswap) * info.mem_unit;
}

namespace {

constexpr uint64_t HugePage = uint64_t(2) << 20;
constexpr uint64_t SmallPage = 4096;

// Rounds up to whole huge pages: 3 MiB becomes 4 MiB. AllocateTable and FreeTable must both use
// it, or the unmapped length would not match the mapped one.
uint64_t TableSpan(uint64_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }

}  // namespace

void* AllocateTable(uint64_t bytes) {
  const uint64_t span = TableSpan(bytes);
  // Mapped a huge page longer than needed, then cut to start on a huge-page boundary.
  void* mapped =
      mmap(nullptr, span + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = (first + HugePage - 1) & ~uintptr_t(HugePage - 1);
  if (start > first) munmap(mapped, start - first);
  const uintptr_t tail = first + span + HugePage - (start + span);
  if (tail > 0) munmap(reinterpret_cast<void*>(start + span), tail);
  auto* block = reinterpret_cast<char*>(start);
  madvise(block, span, MADV_HUGEPAGE);  // a hint: without it the table still works
  // One write to each page makes it resident (the block reads as zeros either way).
  for (uint64_t offset = 0; offset < span; offset += SmallPage)
    reinterpret_cast<volatile char*>(block)[offset] = 0;
  return block;
}

void FreeTable(void* block, uint64_t bytes) {
  if (block != nullptr) munmap(block, TableSpan(bytes));
}

TLocaleItems ReadLocaleItems() {
  TLocaleItems items;
  // Should the environment name a missing locale, the "C" settings are read instead.
  std::setlocale(LC_ALL, "");
  const std::lconv* conv = std::localeconv();
  // Copied into strings before the locale changes back, because a later setlocale may overwrite
  // what conv points to. TimeSeparator also depends on the locale still being in force.
  items.DecimalSep = conv->decimal_point;
  items.ThousandSep = conv->thousands_sep;
  items.Grouping = GroupingText(conv->grouping);
  items.LeadingZero = "1";  // the C library always prints a leading zero
  items.TimeSep = TimeSeparator();
  std::setlocale(LC_ALL, "C");
  return items;
}

THandle OpenRead(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail();
  return fd < 0 ? InvalidHandle : THandle(fd);
}

bool FileSize(THandle h, int64_t& size) {
  struct stat info;
  if (fstat(int(h), &info) != 0) return Fail();
  size = int64_t(info.st_size);
  return true;
}

// Loops because read may deliver less than asked. At the end of the file it still answers true,
// leaves the rest of the buffer untouched and does not report the shortfall.
bool ReadBytes(THandle h, void* buffer, uint32_t count) {
  char* next = static_cast<char*>(buffer);
  while (count > 0) {
    const ssize_t got = read(int(h), next, count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail();
    if (got == 0) break;
    next += got;
    count -= uint32_t(got);
  }
  return true;
}

bool SeekTo(THandle h, int64_t offset) {
  if (lseek(int(h), off_t(offset), SEEK_SET) < 0) return Fail();
  return true;
}

bool CloseFile(THandle h) {
  if (close(int(h)) != 0) return Fail();
  return true;
}

uint32_t LastError() { return LastErrorCode; }

std::string ErrorMessage(uint32_t code) {
  char buffer[260] = "";
  // The return type of strerror_r picks the ErrorTextOf overload. The GNU form may return a text
  // outside buffer, so its result is used and not the buffer.
  return ErrorTextOf(strerror_r(int(code), buffer, sizeof buffer), buffer);
}

std::string CurrentDir() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "./";
  std::string dir = buffer;
  if (dir.empty() || dir.back() != PathSeparator) dir += PathSeparator;
  return dir;
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) return std::string(buffer, size_t(length));
  // The name the program was started by: the first NUL-ended field of its command line.
  std::ifstream cmdline("/proc/self/cmdline");
  std::string name;
  std::getline(cmdline, name, '\0');
  return name;
}

}  // namespace platform

namespace platform {

namespace {

// Marking the handle invalid makes a second call harmless and keeps a reused descriptor number
// from being closed by mistake.
void CloseHandle(THandle& h) {
  if (h != InvalidHandle) close(int(h));
  h = InvalidHandle;
}

bool Collected(TChild& child, int options) {
  int status = 0;
  pid_t done;
  do done = waitpid(pid_t(child.Pid), &status, options);
  while (done < 0 && errno == EINTR);
  // With WNOHANG, 0 means the child is still running. An error such as "no such child" counts as
  // collected too, so EndChild does not go on waiting for it.
  return done != 0;
}

}  // namespace

bool StartChild(const std::vector<std::string>& argv, TChild& child) {
  // A child that has gone must show as a failed write, not end this process.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return Fail();
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return Fail();
  }
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The interrupt key of the terminal is for the program that started the child: it
    // decides what becomes of the child (a search stopped, the child told to quit). A
    // broken pipe, ignored here, ends the child as usual once this program has gone.
    signal(SIGINT, SIG_IGN);
    signal(SIGPIPE, SIG_DFL);
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    execv(args[0], args.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  child.Pid = pid;
  child.ToChild = toChild[1];
  child.FromChild = fromChild[0];
  if (pid > 0) return true;
  Fail();
  CloseHandle(child.ToChild);
  CloseHandle(child.FromChild);
  return false;
}

bool EndChild(TChild& child, uint32_t timeoutMs) {
  // Closed first, so that a child reading its input to the end can finish by itself.
  CloseHandle(child.ToChild);
  bool ended = child.Pid <= 0;
  for (uint32_t waited = 0; !ended; waited += 10) {
    ended = Collected(child, WNOHANG);
    // The child is tested before the time is, so a timeout of 0 still gives one check. With 25,
    // the checks come at 0, 10, 20 and 30 ms of counted sleep.
    if (ended || waited >= timeoutMs) break;
    SleepMs(10);
  }
  if (!ended) {
    kill(pid_t(child.Pid), SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait ends, and it leaves no zombie behind.
    Collected(child, 0);
  }
  CloseHandle(child.FromChild);
  child.Pid = -1;
  return ended;
}

bool WriteAll(THandle h, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of the bytes, hence the loop. A vanished reader shows as an error
    // here because StartChild has set SIGPIPE to be ignored.
    const ssize_t n = write(int(h), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail();
    done += size_t(n);
  }
  return true;
}

int32_t ReadSome(THandle h, char* buffer, uint32_t count) {
  for (;;) {
    const ssize_t n = read(int(h), buffer, count);
    if (n >= 0) return int32_t(n);
    if (errno != EINTR) {
      Fail();
      return -1;
    }
  }
}

int32_t WaitReadable(const THandle* handles, int32_t count, int32_t timeoutMs) {
  std::vector<pollfd> polls;
  for (int32_t i = 0; i < count; ++i) polls.push_back({int(handles[i]), POLLIN, 0});
  const uint32_t start = TickCount();
  for (;;) {
    // Worked out afresh after an interrupted poll, so signals do not stretch the wait: of 1000 ms,
    // 700 remain after an interruption at 300.
    const int32_t left = timeoutMs < 0 ? -1 : std::max(0, timeoutMs - int32_t(TickCount() - start));
    const int ready = poll(polls.data(), nfds_t(count), left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    // Any event counts, including a hang-up, which poll reports unasked; this is how the end of
    // input wakes the caller. The lowest ready index wins.
    for (int32_t i = 0; i < count; ++i)
      if (polls[i].revents != 0) return i;
  }
}

bool IsTerminal(THandle h) { return isatty(int(h)) == 1; }

bool EnvironmentValue(const std::string& name, std::string& value) {
  const char* text = std::getenv(name.c_str());
  if (text == nullptr) return false;
  value = text;
  return true;
}

namespace {

termios FoundMode;
bool ModeFound = false;  // FoundMode holds the terminal's mode from start-up
bool ModeChanged = false;

// A terminal left without echo would outlive the program: a crash gives it back its
// mode first.
void RestoreAndDie(int signo) {
  if (ModeFound) tcsetattr(STDIN_FILENO, TCSANOW, &FoundMode);
  signal(signo, SIG_DFL);
  raise(signo);
}

void CatchCrashes(bool on) {
  for (const int signo : {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE})
    signal(signo, on ? RestoreAndDie : SIG_DFL);
}

int SignalPipe[2] = {-1, -1};
volatile sig_atomic_t Pending[sgResumed + 1] = {};
std::atomic<uint32_t> SuspendedTotal{0};

void Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(SignalPipe[1], &byte, 1);
}

void Arrived(TSignal kind) {
  Pending[kind] = 1;
  Wake();
}

void OnSignal(int signo) {
  const int saved = errno;
  Arrived(signo == SIGINT ? sgInterrupt : signo == SIGTERM ? sgTerminate : sgHangUp);
  errno = saved;
}

// The shell gets the terminal in the mode it handed over; on the return the mode of
// the moment (key by key, or the line editor's) is set again, and the time spent
// stopped is counted apart.
void OnSuspend(int) {
  const int saved = errno;
  termios now;
  const bool terminal = tcgetattr(STDIN_FILENO, &now) == 0;
  if (terminal && ModeFound) tcsetattr(STDIN_FILENO, TCSANOW, &FoundMode);
  const uint32_t stopped = TickCount();
  kill(getpid(), SIGSTOP);
  SuspendedTotal += TickCount() - stopped;
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &now);
  Arrived(sgResumed);
  errno = saved;
}

void Handle(int signo, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
}

}  // namespace

void SetKeyMode(THandle h, TKeyMode mode) {
  if (int(h) != STDIN_FILENO || !ModeFound) return;
  if (mode == kmLines) {
    if (ModeChanged) tcsetattr(STDIN_FILENO, TCSANOW, &FoundMode);
    ModeChanged = false;
    CatchCrashes(false);
    return;
  }
  termios keys = FoundMode;
  keys.c_lflag &= ~tcflag_t(ICANON | ECHO);
  // Without signals the interrupt key is a key like any other.
  if (mode == kmEveryKey) keys.c_lflag &= ~tcflag_t(ISIG);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  CatchCrashes(true);
  ModeChanged = true;
  tcsetattr(STDIN_FILENO, TCSANOW, &keys);
}

bool ReplaceFile(const std::string& path, const std::string& bytes) {
  char resolved[PATH_MAX];
  const std::string target = realpath(path.c_str(), resolved) != nullptr ? resolved : path;
  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  const std::string fresh = target + ".new-" + std::to_string(getpid());
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail();
  bool ok = WriteAll(fd, bytes);
  if (ok && existed && fchmod(fd, old.st_mode & 07777) != 0) ok = Fail();
  if (ok && fsync(fd) != 0) ok = Fail();
  if (close(fd) != 0 && ok) ok = Fail();
  if (ok && rename(fresh.c_str(), target.c_str()) != 0) ok = Fail();
  if (!ok) unlink(fresh.c_str());
  return ok;
}

bool TerminalSize(THandle h, int32_t& columns, int32_t& rows) {
  winsize size{};
  if (ioctl(int(h), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

std::string LoginName() {
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_name != nullptr)
    return user->pw_name;
  std::string name;
  return EnvironmentValue("USER", name) ? name : "";
}

void CatchSignals() {
  if (SignalPipe[0] >= 0) return;
  if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  ModeFound = tcgetattr(STDIN_FILENO, &FoundMode) == 0;
  for (const int signo : {SIGINT, SIGTERM, SIGHUP}) Handle(signo, OnSignal);
  Handle(SIGTSTP, OnSuspend);
}

THandle SignalHandle() { return SignalPipe[0]; }

TSignal TakeSignal() {
  char bytes[64];
  while (read(SignalPipe[0], bytes, sizeof bytes) > 0) {
  }
  TSignal taken = sgNone;
  bool more = false;
  for (const TSignal kind : {sgInterrupt, sgTerminate, sgHangUp, sgResumed}) {
    if (Pending[kind] == 0) continue;
    if (taken != sgNone) {
      more = true;
      continue;
    }
    Pending[kind] = 0;
    taken = kind;
  }
  if (more) Wake();
  return taken;
}

uint32_t SuspendedMs() { return SuspendedTotal; }

}  // namespace platform
