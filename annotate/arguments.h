// The command line of kpx-annotate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSettings {
  std::vector<std::string> Inputs;   // PGN files; "-" is the standard input
  std::string Output;                // empty: the standard output
  std::string Html;                  // the report's file, empty for none
  std::string Engine;                // empty: kpx beside this program
  std::vector<std::string> Options;  // Name=Value for the engine
  std::string Go = "go movetime 400";
  int32_t MoveTimeMs = 400;  // 0 when the search is limited by depth or nodes
  int32_t Jobs = 0;          // 0: one engine per processor core
  int32_t FirstGame = 1, LastGame = INT32_MAX;
  bool Quiet = false;
  bool Help = false;
};

extern const char* const Usage;

// False, with the reason, for a command line that cannot be followed.
bool ReadArguments(const std::vector<std::string>& args, TSettings& settings, std::string& error);
