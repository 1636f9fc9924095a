// Reading the engine's "info" and "bestmove" lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TEngineInfo {
  int32_t Depth = 0;
  int32_t MultiPv = 1;
  bool Mate = false;
  int32_t Score = 0;   // centipawns, or moves to mate, from the side to move's view
  bool Bound = false;  // a lowerbound or upperbound: not the line's final score
  int64_t Nodes = 0;
  int64_t Nps = 0;  // as reported, else worked out from the nodes and the time; 0 unknown
  std::vector<std::string> Pv;
};

// Reads an "info" line; true when it carries a depth, a score and a principal line.
bool ReadInfoLine(const std::string& line, TEngineInfo& info);
// The move of a "bestmove" line; empty for any other line.
std::string BestMoveOf(const std::string& line);
