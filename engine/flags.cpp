/*
 * Gives the cross-thread flags their storage and idle starting values.
 */
#include "engine/flags.h"

// Constant initialisation sets these before any dynamic initialiser runs.
std::atomic<bool> Running{true};
std::atomic<uint8_t> GoMode{0};
std::atomic<uint8_t> StopCode{0};
std::atomic<bool> DebugMode{false};
