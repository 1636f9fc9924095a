// Start-up, the main loop and shut-down of the engine process.
#pragma once

// Prepares the engine state in its fixed order, writes the banner and starts the reader.
void StartUp();
// StartUp without the reader thread: for programs that drive HandleCommand and SearchJob
// themselves in one thread (the fuzz targets).
void InitEngine();
// Runs each accepted search, polling every 10 ms, until "quit".
void MainLoop();
// Frees the table and ends the process with exit code 0, without waiting for the reader.
[[noreturn]] void ShutDown();
