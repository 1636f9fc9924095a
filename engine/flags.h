// The only state that crosses threads: four single-byte flags.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<bool> Running;      // both loops run while true
extern std::atomic<uint8_t> GoMode;    // 0 idle, 2 a "go" is pending or running
extern std::atomic<uint8_t> StopCode;  // 0 running, 1 stop/quit, 3 limit, 4 book move
extern std::atomic<bool> DebugMode;    // gates every "info string" line
