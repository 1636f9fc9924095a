#include "platform/platform.h"

#include <cstdlib>

// TODO(support): stubs until the OS layer lands.
namespace platform {
void StartThread(void (*)()) {}
void SleepMs(uint32_t) {}
uint32_t TickCount() { return 0; }
uint64_t HighResolutionCounter() { return 0; }
bool ReadConsoleLine(std::string&) { return false; }
void WriteConsoleBytes(const std::string&) {}
void LockOutput() {}
void UnlockOutput() {}
void ExitProcess(int code) { std::_Exit(code); }
uint64_t AvailableMemory() { return 0; }
TLocaleItems ReadLocaleItems() { return {}; }
THandle OpenRead(const std::string&) { return InvalidHandle; }
bool FileSize(THandle, int64_t&) { return false; }
bool ReadBytes(THandle, void*, uint32_t) { return false; }
bool SeekTo(THandle, int64_t) { return false; }
bool CloseFile(THandle) { return false; }
uint32_t LastError() { return 0; }
std::string ErrorMessage(uint32_t) { return ""; }
std::string CurrentDir() { return "./"; }
std::string ExecutablePath() { return ""; }
}  // namespace platform
