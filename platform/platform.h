// The operating-system layer. Nothing else in the engine calls the OS directly.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Threads and timing.
void StartThread(void (*entry)());            // detached; the process may end under it
void SleepMs(uint32_t ms);
uint32_t TickCount();                         // ms of a monotonic clock, wraps at 2^32
uint64_t HighResolutionCounter();             // for seeding only

// Console: one line at a time, line end removed (LF, and a CR before it).
bool ReadConsoleLine(std::string& line);      // false at end of input
void WriteConsoleBytes(const std::string& bytes);  // write and flush; caller holds the lock
void LockOutput();
void UnlockOutput();
[[noreturn]] void ExitProcess(int code);      // flush and end, without joining threads

// Memory the table may still take: available physical memory plus free swap, in bytes.
uint64_t AvailableMemory();

// Regional settings, read once. An item that cannot be read comes back empty.
struct TLocaleItems {
  std::string DecimalSep, ThousandSep, Grouping, LeadingZero, ListSep, TimeSep;
};
TLocaleItems ReadLocaleItems();

// Files, read-only. Handles are small integers; InvalidHandle marks none.
using THandle = intptr_t;
constexpr THandle InvalidHandle = -1;
THandle OpenRead(const std::string& path);
bool FileSize(THandle h, int64_t& size);
bool ReadBytes(THandle h, void* buffer, uint32_t count);
bool SeekTo(THandle h, int64_t offset);
bool CloseFile(THandle h);
uint32_t LastError();                          // code of the last failing call above
std::string ErrorMessage(uint32_t code);       // the system's text for an error code

// Directories, each ending with the path separator.
std::string CurrentDir();
std::string ExecutablePath();                  // empty when it cannot be found
#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// The program path at the head of a process command line: a leading quoted name
// without its quotes (cut at the closing quote), else everything before the first blank.
std::string ProgramPathFromCommandLine(const std::string& commandLine);

}  // namespace platform
