// The operating-system layer for Windows (Win32 and the C run-time of MinGW-w64).
#include "platform/platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <system_error>

namespace platform {

namespace {

// The console is read and written as raw bytes, as on Linux: the engine writes its
// own CR LF, which text mode would turn into CR CR LF, and input lines lose their
// LF and a CR before it in ReadConsoleLine, whatever the sender used.
struct TBinaryConsole {
  TBinaryConsole() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
  }
};
const TBinaryConsole BinaryConsole;

// The output lock: both threads write lines.
struct TOutputLock {
  CRITICAL_SECTION Section;
  TOutputLock() { InitializeCriticalSection(&Section); }
  ~TOutputLock() { DeleteCriticalSection(&Section); }
};

CRITICAL_SECTION& OutputSection() {
  static TOutputLock lock;
  return lock.Section;
}

// GetLastError is overwritten by any later call, so each failing file call keeps its
// own code here for the caller to read.
thread_local uint32_t LastFileError = 0;

bool Fail() {
  LastFileError = GetLastError();
  return false;
}

HANDLE ToHandle(THandle h) { return reinterpret_cast<HANDLE>(h); }

DWORD WINAPI ThreadStart(LPVOID entry) {
  reinterpret_cast<void (*)()>(entry)();
  return 0;
}

std::string LocaleItem(LCTYPE item) {
  char text[128];
  int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, text, sizeof text);
  return length > 0 ? std::string(text, length - 1) : std::string();
}

constexpr size_t MaxMessageLength = 260;

}  // namespace

// The stack size commits the first page only; the thread grows within the program's
// default reservation like any other.
void StartThread(void (*entry)()) {
  HANDLE thread =
      CreateThread(nullptr, 4096, ThreadStart, reinterpret_cast<LPVOID>(entry), 0, nullptr);
  if (thread == nullptr)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "CreateThread");
  CloseHandle(thread);
}

void SleepMs(uint32_t ms) { Sleep(ms); }

uint32_t TickCount() { return GetTickCount(); }

uint64_t HighResolutionCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<uint64_t>(counter.QuadPart);
}

void LockOutput() { EnterCriticalSection(&OutputSection()); }

void UnlockOutput() { LeaveCriticalSection(&OutputSection()); }

// Ends at once with the given code: the reader thread may still wait on the console,
// and an orderly exit would wait for the stream locks it holds.
void ExitProcess(int code) {
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  ::ExitProcess(static_cast<UINT>(code));
}

// The commit charge still free: physical memory plus page file, like MemAvailable
// plus SwapFree on Linux.
uint64_t AvailableMemory() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPageFile;
}

void* AllocateTable(uint64_t bytes) {
  // Committed memory reads as zeros; one write to each page makes it resident.
  auto* block = static_cast<char*>(
      VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (block == nullptr) return nullptr;
  constexpr uint64_t Page = 4096;
  for (uint64_t offset = 0; offset < bytes; offset += Page)
    reinterpret_cast<volatile char*>(block)[offset] = 0;
  return block;
}

void FreeTable(void* block, uint64_t) {
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

TLocaleItems ReadLocaleItems() {
  TLocaleItems items;
  items.DecimalSep = LocaleItem(LOCALE_SDECIMAL);
  items.ThousandSep = LocaleItem(LOCALE_STHOUSAND);
  items.Grouping = LocaleItem(LOCALE_SGROUPING);
  items.LeadingZero = LocaleItem(LOCALE_ILZERO);
  items.ListSep = LocaleItem(LOCALE_SLIST);
  items.TimeSep = LocaleItem(LOCALE_STIME);
  return items;
}

// Other programs may read and write the file while it is open here.
THandle OpenRead(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Fail();
    return InvalidHandle;
  }
  return reinterpret_cast<THandle>(h);
}

bool FileSize(THandle h, int64_t& size) {
  LARGE_INTEGER value;
  if (!GetFileSizeEx(ToHandle(h), &value)) return Fail();
  size = value.QuadPart;
  return true;
}

bool ReadBytes(THandle h, void* buffer, uint32_t count) {
  DWORD done = 0;
  if (!ReadFile(ToHandle(h), buffer, count, &done, nullptr)) return Fail();
  return true;
}

bool SeekTo(THandle h, int64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(ToHandle(h), distance, nullptr, FILE_BEGIN)) return Fail();
  return true;
}

bool CloseFile(THandle h) {
  if (!CloseHandle(ToHandle(h))) return Fail();
  return true;
}

uint32_t LastError() { return LastFileError; }

// The system's message in the user's language, cut to 260 characters; empty when the
// message table has no text for the code.
std::string ErrorMessage(uint32_t code) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return std::string();
  std::string message(text, length < MaxMessageLength ? length : MaxMessageLength);
  LocalFree(text);
  return message;
}

std::string CurrentDir() {
  DWORD size = GetCurrentDirectoryA(0, nullptr);
  std::string dir(size, '\0');
  DWORD length = size > 0 ? GetCurrentDirectoryA(size, dir.data()) : 0;
  if (length == 0 || length >= size) return std::string(".") + PathSeparator;
  dir.resize(length);
  if (dir.back() != PathSeparator) dir += PathSeparator;
  return dir;
}

// The program as it was started: its name as typed on the command line, so that a
// relative name stays relative to the current directory.
std::string ExecutablePath() { return ProgramPathFromCommandLine(GetCommandLineA()); }

}  // namespace platform
