// The engine as a child process, spoken to in UCI over its pipes as a GUI does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct TEngineClient {
  platform::TChild Child;
  std::string Pending;               // output after the last whole line
  std::string Name;                  // from "id name", else the program's file name
  std::vector<std::string> Options;  // the names of the options it offered
  bool Gone = false;                 // its output has ended: it exited or crashed
};

enum TEngineEvent { eeLine, eeInput, eeTimeout, eeGone, eeSignal };
// The front end's typed input, when a wait for the engine watches it too: Ready says
// whether what ends the wait (a whole line, any key) is already buffered, Read takes in
// what has arrived on the standard input, and with EndsOnArrival any arrival ends the
// wait (for the screen to show the keys).
struct TInputWatch {
  bool (*Ready)();
  void (*Read)();
  bool EndsOnArrival;
};

// Starts the program and waits for "uciok"; error says what went wrong.
bool StartEngine(TEngineClient& engine, const std::string& path, std::string& error);
void SendToEngine(TEngineClient& engine, const std::string& line);
// The next whole line of the engine, or typed input as watch says (none: the input is
// not watched); eeTimeout when timeoutMs passes (negative: no limit). With signals, a
// signal the platform layer catches ends the wait too (eeSignal), the signal left for
// the caller to take.
TEngineEvent NextEngineEvent(TEngineClient& engine, std::string& line, int32_t timeoutMs,
                             const TInputWatch* watch = nullptr, bool signals = false);
// Waits up to timeoutMs for any of the engines to have a whole line waiting or to have
// gone, and answers its index (the line is then taken with NextEngineEvent and a timeout
// of 0); -1 when the time passes first.
int32_t WaitForEngines(const std::vector<TEngineClient*>& engines, int32_t timeoutMs);
// Whether the engine offered an option of that name, in any case.
bool OffersOption(const TEngineClient& engine, const std::string& name);
// Reads lines until one starts with word; false when the engine goes or the time passes.
bool AwaitEngine(TEngineClient& engine, const std::string& word, int32_t timeoutMs);
// "isready" answered by "readyok" in time.
bool EngineReady(TEngineClient& engine);
// "quit", a moment to obey it, then the end of the process in any case.
void StopEngine(TEngineClient& engine);
