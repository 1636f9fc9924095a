// kpx-perft: counts the leaves of the legal move tree with the engine's own generator and
// legality filter, to check them against known counts and to time them.
//
//   kpx-perft [--divide] DEPTH [FEN]     count from FEN (the start position without one)
//   kpx-perft --epd FILE [--depth N]     check every "FEN ;D1 n ;D2 n ..." line up to depth N
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/rules.h"
#include "engine/setup.h"
#include "platform/platform.h"

namespace {

// Room for one position's moves at each ply; larger than any position the reader can make
// has pseudo-legal moves in practice, and the generator drops what does not fit anyway.
constexpr int32_t PlyRoom = 4096;
constexpr int32_t DefaultEpdDepth = 4;

std::vector<TMove> Stack;

// Generates the legal moves of CurPos into the list of this ply; returns their number.
int32_t LegalMoves(int32_t ply) {
  MoveTop = Stack.data() + static_cast<size_t>(ply) * PlyRoom;
  MoveEnd = MoveTop + PlyRoom;
  GenerateMoves();
  FilterLegalMoves(false);
  return NumMoves;
}

// Makes the move and passes the turn, as the search does.
void PlayMove(TMove* move, TUndo& undo) {
  CurMove = move;
  MakeMove(undo);
  SwitchSide();
}

void TakeBack(TMove* move, const TUndo& undo) {
  SwitchSide();
  CurMove = move;
  UnmakeMove(undo);
}

uint64_t Perft(int32_t depth, int32_t ply) {
  if (depth <= 0) return 1;
  const int32_t count = LegalMoves(ply);
  if (depth == 1) return static_cast<uint64_t>(count);
  TMove* list = MoveTop;
  uint64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    TUndo undo;
    PlayMove(list + i, undo);
    total += Perft(depth - 1, ply + 1);
    TakeBack(list + i, undo);
  }
  return total;
}

// The root of a divide: each legal move with the count below it.
uint64_t Divide(int32_t depth) {
  if (depth <= 0) return 1;
  const int32_t count = LegalMoves(0);
  TMove* list = MoveTop;
  uint64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    TUndo undo;
    PlayMove(list + i, undo);
    const uint64_t below = Perft(depth - 1, 1);
    TakeBack(list + i, undo);
    std::printf("%s: %llu\n", MoveToText(list[i]).c_str(), static_cast<unsigned long long>(below));
    total += below;
  }
  return total;
}

void Prepare(int32_t depth) { Stack.assign(static_cast<size_t>(depth + 1) * PlyRoom, TMove{}); }

// Sets CurPos from a position text; the reader's repair messages go to stderr.
void SetPosition(const std::string& fen) {
  if (fen.empty()) {
    NewGame();
    return;
  }
  int32_t pos = 1;
  std::string messages;
  ReadPositionText(fen, pos, messages);
  if (!messages.empty()) std::fprintf(stderr, "%s: %s", fen.c_str(), messages.c_str());
  CopyPosition(FenPos, CurPos);
}

bool ReadInt(const std::string& text, int32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Timing goes to stderr, after the counts on stdout.
void ReportSpeed(uint64_t nodes, uint32_t ms) {
  std::fflush(stdout);
  const uint64_t nps = ms > 0 ? nodes * 1000 / ms : 0;
  std::fprintf(stderr, "%u ms, %llu nodes/s\n", ms, static_cast<unsigned long long>(nps));
}

// One EPD line: the position text, then ";D<depth> <count>" fields. Returns whether
// every count up to maxDepth matched; malformed lines fail.
bool CheckEpdLine(const std::string& line, int32_t maxDepth, uint64_t& nodes) {
  const size_t semi = line.find(';');
  const std::string fen = Trimmed(line.substr(0, semi));
  SetPosition(fen);
  const TPosition root = CurPos;
  bool passed = true;
  bool anyField = false;
  for (size_t at = semi; at != std::string::npos;) {
    const size_t next = line.find(';', at + 1);
    const std::string field =
        Trimmed(line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next;
    const size_t blank = field.find(' ');
    int32_t depth = 0;
    int32_t expected = 0;
    if (field.size() < 2 || field[0] != 'D' || blank == std::string::npos ||
        !ReadInt(field.substr(1, blank - 1), depth) ||
        !ReadInt(Trimmed(field.substr(blank + 1)), expected)) {
      std::printf("bad field \"%s\": %s\n", field.c_str(), fen.c_str());
      passed = false;
      continue;
    }
    anyField = true;
    if (depth > maxDepth) continue;
    Prepare(depth);
    CopyPosition(root, CurPos);
    const uint64_t found = Perft(depth, 0);
    nodes += found;
    if (found != static_cast<uint64_t>(expected)) {
      std::printf("depth %d: expected %d, found %llu: %s\n", depth, expected,
                  static_cast<unsigned long long>(found), fen.c_str());
      passed = false;
    }
  }
  if (!anyField) {
    std::printf("no counts: %s\n", fen.c_str());
    passed = false;
  }
  return passed;
}

int RunEpd(const std::string& path, int32_t maxDepth) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 2;
  }
  int32_t passed = 0;
  int32_t failed = 0;
  uint64_t nodes = 0;
  const uint32_t start = platform::TickCount();
  for (std::string line; std::getline(file, line);) {
    if (Trimmed(line).empty() || line[0] == '#') continue;
    if (CheckEpdLine(line, maxDepth, nodes))
      ++passed;
    else
      ++failed;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  ReportSpeed(nodes, platform::TickCount() - start);
  return failed == 0 ? 0 : 1;
}

int RunCount(int32_t depth, const std::string& fen, bool divide) {
  SetPosition(fen);
  Prepare(depth);
  const uint32_t start = platform::TickCount();
  const uint64_t nodes = divide ? Divide(depth) : Perft(depth, 0);
  const uint32_t ms = platform::TickCount() - start;
  if (divide) std::printf("\n");
  std::printf("%llu\n", static_cast<unsigned long long>(nodes));
  ReportSpeed(nodes, ms);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: kpx-perft [--divide] DEPTH [FEN]\n"
               "       kpx-perft --epd FILE [--depth N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  InitColourNames();
  ResetOptions();
  NewGame();
  if (!args.empty() && args[0] == "--epd") {
    int32_t depth = DefaultEpdDepth;
    if (args.size() == 4 && args[2] == "--depth") {
      if (!ReadInt(args[3], depth)) return Usage();
    } else if (args.size() != 2) {
      return Usage();
    }
    return RunEpd(args[1], depth);
  }
  size_t next = 0;
  const bool divide = next < args.size() && args[next] == "--divide";
  if (divide) ++next;
  int32_t depth = 0;
  if (next >= args.size() || !ReadInt(args[next], depth)) return Usage();
  std::string fen;
  for (++next; next < args.size(); ++next) fen += (fen.empty() ? "" : " ") + args[next];
  return RunCount(depth, fen, divide);
}
