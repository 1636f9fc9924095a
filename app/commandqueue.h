// The lock that serialises command handling with the end of a search job, and the
// commands that must wait until the running search has ended.
#pragma once

#include <mutex>
#include <string>

// Held by the reader thread around each command and by the main thread while a search
// job writes "bestmove" and returns to idle.
extern std::mutex CommandLock;

// Set when "stop" arrives during a search, cleared when that search returns to idle: the
// commands a GUI sends after its "stop" are meant for after the "bestmove" and wait for
// it. Read and written under CommandLock only.
extern bool StopReceived;

// Keeps a command for after the running search: one that would change what the search
// reads, or any command that follows a "stop". Caller holds CommandLock.
void DeferCommand(const std::string& line);
// Carries out the kept commands in arrival order (after "quit" they are dropped).
// Caller holds CommandLock, with GoMode back at 0.
void RunDeferredCommands();
