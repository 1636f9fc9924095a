// The only state that crosses threads: four single-byte flags.
#pragma once

#include <atomic>
#include <cstdint>

// Whether a "go" has been accepted and its search is pending or running.
enum TGoMode : uint8_t { gmIdle = 0, gmSearching = 2 };
// Why the search is to end, or ended: "stop" or "quit" from the front end, a limit, or a
// book move chosen instead of a search.
enum TStopCode : uint8_t { scRunning = 0, scStopped = 1, scLimit = 3, scBookMove = 4 };

extern std::atomic<bool> Running;      // both loops run while true
extern std::atomic<uint8_t> GoMode;    // a TGoMode
extern std::atomic<uint8_t> StopCode;  // a TStopCode
extern std::atomic<bool> DebugMode;    // gates every "info string" line
