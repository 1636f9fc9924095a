// The engine as a child process, spoken to in UCI over its pipes as a GUI does.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct TEngineClient {
  platform::TChild Child;
  std::string Pending;    // output after the last whole line
  std::string Name;       // from "id name", else the program's file name
  bool Gone = false;      // its output has ended: it exited or crashed
};

enum TEngineEvent { eeLine, eeInput, eeTimeout, eeGone };
// What of the typed input ends a wait: none, a whole line, any key, or any arrival of
// keys (which are then read, for the screen to show them).
enum TInputWatch { iwNone, iwLine, iwKey, iwTyping };

// Starts the program and waits for "uciok"; error says what went wrong.
bool StartEngine(TEngineClient& engine, const std::string& path, std::string& error);
void SendToEngine(TEngineClient& engine, const std::string& line);
// The next whole line of the engine or typed input as watch says; eeTimeout when
// timeoutMs passes (negative: no limit).
TEngineEvent NextEngineEvent(TEngineClient& engine, std::string& line, int32_t timeoutMs,
                             TInputWatch watch = iwNone);
// Reads lines until one starts with word; false when the engine goes or the time passes.
bool AwaitEngine(TEngineClient& engine, const std::string& word, int32_t timeoutMs);
// "isready" answered by "readyok" in time.
bool EngineReady(TEngineClient& engine);
// "quit", a moment to obey it, then the end of the process in any case.
void StopEngine(TEngineClient& engine);
