#include "platform/platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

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

namespace platform {

namespace {

std::mutex OutputMutex;
thread_local uint32_t LastErrorCode = 0;

bool Fail() {
  LastErrorCode = uint32_t(errno);
  return false;
}

// The separator between hours and minutes in the locale's time format ("%H:%M:%S").
std::string TimeSeparator() {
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
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t HighResolutionCounter() {
  using namespace std::chrono;
  return uint64_t(duration_cast<nanoseconds>(high_resolution_clock::now().time_since_epoch()).count());
}

void LockOutput() { OutputMutex.lock(); }
void UnlockOutput() { OutputMutex.unlock(); }

void ExitProcess(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit runs no destructors, so a reader thread blocked on stdin cannot stall the exit.
  std::_Exit(code);
}

uint64_t AvailableMemory() {
  const uint64_t available = MemInfoKb("MemAvailable");
  const uint64_t swap = MemInfoKb("SwapFree");
  if (available != UINT64_MAX && swap != UINT64_MAX) return (available + swap) * 1024;
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return (uint64_t(info.freeram) + info.freeswap) * info.mem_unit;
}

TLocaleItems ReadLocaleItems() {
  TLocaleItems items;
  // Should the environment name a missing locale, the "C" settings are read instead.
  std::setlocale(LC_ALL, "");
  const std::lconv* conv = std::localeconv();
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
