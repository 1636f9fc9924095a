// Helpers of the search's protocol tests: an engine with the book off, one search with the
// lines it printed, and the legal moves of a position from the engine's own rules.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/driver.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/rules.h"
#include "engine/setup.h"
#include "testutil/engine_process.h"

namespace searchtest {

using Output = std::vector<std::string>;  // the lines a command printed

// The engine after its banner, with the book off so that every "go" searches.
inline void Start(EngineProcess& engine) {
  std::string banner;
  engine.ReadLine(banner);
  engine.Send("setoption name OwnBook value false");
}

// How long one search may take: the sanitizers slow the engine down up to tenfold, and a
// search of depth 6 with several lines then takes over a minute on two loaded cores.
#ifdef KPX_SANITIZED
constexpr int SearchAnswerMs = 600000;
#else
constexpr int SearchAnswerMs = 60000;
#endif

// Sends the position and the "go", and returns the lines up to and including "bestmove"
// (empty when none comes in time).
inline Output Search(EngineProcess& engine, const std::string& position, const std::string& go,
                     int timeoutMs = SearchAnswerMs) {
  engine.Send(position);
  engine.Send(go);
  return engine.ReadUntil("bestmove", timeoutMs);
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The move of the last line, which is the "bestmove" line.
inline std::string BestMove(const Output& lines) {
  if (lines.empty() || !StartsWith(lines.back(), "bestmove ")) return "";
  return lines.back().substr(9);
}

inline int Count(const Output& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return StartsWith(l, prefix); }));
}

// The numbers of the "info depth N" lines that open the iterations, in order.
inline std::vector<int> IterationDepths(const Output& lines) {
  std::vector<int> depths;
  for (const std::string& line : lines) {
    if (StartsWith(line, "info depth ") && line.find(' ', 11) == std::string::npos) {
      depths.push_back(std::stoi(line.substr(11)));
    }
  }
  return depths;
}

// The number after `word ` in the line, or -1.
inline long long Field(const std::string& line, const std::string& word) {
  const std::string key = " " + word + " ";
  const size_t at = line.find(key);
  if (at == std::string::npos) return -1;
  return std::stoll(line.substr(at + key.size()));
}

// The last statistics line ("info time ... nodes ...") of a search.
inline std::string LastStatistics(const Output& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (StartsWith(*it, "info time ")) return *it;
  }
  return "";
}

// The principal lines: "info" lines with a "pv" part.
inline Output PrincipalLines(const Output& lines) {
  Output result;
  for (const std::string& line : lines) {
    if (StartsWith(line, "info") && line.find(" pv ") != std::string::npos) result.push_back(line);
  }
  return result;
}

// The legal moves of the position a "position" command sets up, as the engine names them.
inline Output LegalMoves(const std::string& positionCommand) {
  static bool ready = [] {
    InitColourNames();
    ResetOptions();
    InitOptionNames();
    NewGame();
    return true;
  }();
  (void)ready;
  HandleCommand(positionCommand);
  PrepareRootMoves(false);
  Output moves;
  for (int32_t i = 0; i < NumMoves; ++i) moves.push_back(MoveToText(RootList[i]));
  return moves;
}

inline bool IsLegal(const std::string& positionCommand, const std::string& move) {
  const Output legal = LegalMoves(positionCommand);
  return std::find(legal.begin(), legal.end(), move) != legal.end();
}

inline long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

}  // namespace searchtest
