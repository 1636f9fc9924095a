// The engine inside a fuzz target: one thread runs both the commands and the search
// jobs, and nothing is printed. What could block or exhaust the fuzzer's process rather
// than the engine's logic (reading arbitrary paths as the book, tables of gigabytes,
// searches without end) is bounded here, not in the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Once per process: the engine's start-up, without the reader thread, output muted.
void FuzzHostInit();
// Before each input: idle flags, default options, no table, the 8 x 8 start position.
void FuzzHostReset();
// One command line through HandleCommand; a "go" it accepts runs as a bounded search job
// at once, stopped after two seconds. "quit" only ends the input's session, not the process.
void FuzzHostCommand(std::string line);
// A "go" of the kind the selector byte picks: depth 2, nodes 2000, or a mate search in 1.
void FuzzHostShallowGo(uint8_t selector);
// Counts the legal move tree of GamePos to depth 2 with the generator, make and unmake.
// The position must come back with the key it had.
uint64_t FuzzHostPerft2();
