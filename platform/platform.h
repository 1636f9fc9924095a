// The operating-system layer. Nothing else in the engine calls the OS directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Threads and timing.
void StartThread(void (*entry)());  // detached; the process may end under it
void SleepMs(uint32_t ms);
uint32_t TickCount();              // ms of a monotonic clock, wraps at 2^32
uint64_t HighResolutionCounter();  // for seeding only

// Console: one line at a time, line end removed (LF, and a CR before it). Lines written
// end as the platform's text lines do: strict Linux clients read a CR as part of the word.
#ifdef _WIN32
constexpr char LineEnd[] = "\r\n";
#else
constexpr char LineEnd[] = "\n";
#endif
bool ReadConsoleLine(std::string& line);           // false at end of input
void WriteConsoleBytes(const std::string& bytes);  // write and flush; caller holds the lock
void LockOutput();
void UnlockOutput();
[[noreturn]] void ExitProcess(int code);  // flush and end, without joining threads

// Memory the table may still take: available physical memory plus free swap, in bytes.
uint64_t AvailableMemory();
// A zeroed block for the transposition table, resident before it is returned, so that
// its page faults are taken here and not inside the next search. On Linux it starts on
// a 2 MiB boundary and asks for transparent huge pages, which spare the probes their TLB
// misses. nullptr when the memory cannot be had.
void* AllocateTable(uint64_t bytes);
// Gives back a block from AllocateTable of that many bytes.
void FreeTable(void* block, uint64_t bytes);

// Regional settings, read once at start-up before any thread starts (it switches
// the process locale and back to "C"). An item that cannot be read comes back
// empty; the grouping comes in the "3;0" form.
struct TLocaleItems {
  std::string DecimalSep, ThousandSep, Grouping, LeadingZero, ListSep, TimeSep;
};
TLocaleItems ReadLocaleItems();
#ifndef _WIN32
// The C library's grouping bytes as grouping text: the sizes in turn, then ";0"
// when the last size repeats (C ends such a list without CHAR_MAX): "\3" gives
// "3;0", "\3\2" gives "3;2;0", "\3\x7f" gives "3", "" gives "".
std::string GroupingText(const char* grouping);
#endif

// Files, read-only. Handles are small integers; InvalidHandle marks none.
using THandle = intptr_t;
constexpr THandle InvalidHandle = -1;
THandle OpenRead(const std::string& path);
bool FileSize(THandle h, int64_t& size);
// Reads up to count bytes; a short read at the end of the file is no error.
bool ReadBytes(THandle h, void* buffer, uint32_t count);
bool SeekTo(THandle h, int64_t offset);
bool CloseFile(THandle h);
uint32_t LastError();                     // code of the last failing call above
std::string ErrorMessage(uint32_t code);  // the system's text for an error code

// Directories, each ending with the path separator.
std::string CurrentDir();
// The running program's path: the executable itself, else the name it was
// started by; empty when neither can be found. On Windows it is the program name
// as typed at the head of the command line, so a relative name stays relative.
std::string ExecutablePath();
#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// The program path at the head of a process command line: a leading quoted name
// without its quotes (cut at the closing quote), else everything before the first blank.
std::string ProgramPathFromCommandLine(const std::string& commandLine);

#ifndef _WIN32
// Child processes spoken to over pipes, and the terminal, for the terminal player (POSIX
// only: the Windows build leaves that program out).
constexpr THandle StandardInput = 0;
constexpr THandle StandardOutput = 1;
struct TChild {
  intptr_t Pid = -1;
  THandle ToChild = InvalidHandle;    // the child's standard input
  THandle FromChild = InvalidHandle;  // the child's standard output
};
// Starts the program argv[0] with argv, the interrupt signal ignored (the interrupt key
// is this program's to answer) and a broken pipe ending it as usual. A program that
// cannot be run gives a child that ends at once with code 127; false only when no
// process could be made.
bool StartChild(const std::vector<std::string>& argv, TChild& child);
// Waits up to timeoutMs for the child to end, then kills it; collects it and closes its
// pipes. Answers whether it ended by itself.
bool EndChild(TChild& child, uint32_t timeoutMs);
// Writes every byte; false once the reader has gone (which raises no signal).
bool WriteAll(THandle h, const std::string& bytes);
// At most count bytes of what can be read, waiting for some: their number, 0 at the
// end of the input, -1 on an error.
int32_t ReadSome(THandle h, char* buffer, uint32_t count);
// Waits until one of the handles can be read or has reached its end and answers its
// index; -1 when timeoutMs passes first (a negative timeout waits for ever).
int32_t WaitReadable(const THandle* handles, int32_t count, int32_t timeoutMs);
bool IsTerminal(THandle h);
// The value of an environment variable; false when it is not set.
bool EnvironmentValue(const std::string& name, std::string& value);
// On a terminal input (standard input, once CatchSignals has found its mode): kmKeys
// delivers each key at once without echo (the interrupt and suspend keys still raise
// their signals), kmEveryKey delivers those keys too, kmLines restores the mode found.
enum TKeyMode { kmLines, kmKeys, kmEveryKey };
void SetKeyMode(THandle h, TKeyMode mode);
// Gives the file at path the content bytes, so that an interruption leaves either the
// old content or the new: they are written to a new file beside it, put on the disk, and
// that file renamed over the old one (whose permissions it takes). A link is followed.
bool ReplaceFile(const std::string& path, const std::string& bytes);
// The terminal's size in columns and rows; false when h is no terminal.
bool TerminalSize(THandle h, int32_t& columns, int32_t& rows);
// The name the user logged in with; empty when it cannot be found.
std::string LoginName();

// Signals taken as events of the program instead of ending it: the interrupt key, a
// request to terminate, the hang-up of the terminal, and the return after a suspension
// (the suspend key gives the shell the terminal's mode as found, and it is set again on
// the return). Each arrival makes SignalHandle readable until TakeSignal has taken it.
enum TSignal { sgNone, sgInterrupt, sgTerminate, sgHangUp, sgResumed };
void CatchSignals();
THandle SignalHandle();
// A signal not yet taken, the interrupt first (one of each kind is kept); sgNone when
// there is none.
TSignal TakeSignal();
// Milliseconds spent suspended since the program started, on the TickCount clock.
uint32_t SuspendedMs();
#endif

}  // namespace platform
