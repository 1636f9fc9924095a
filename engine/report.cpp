#include "engine/report.h"

#include <algorithm>
#include <cstring>

#include "engine/driver.h"
#include "engine/flags.h"
#include "engine/hash.h"
#include "engine/makemove.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/options.h"
#include "engine/position.h"
#include "engine/rules.h"
#include "engine/search.h"
#include "platform/platform.h"
#include "support/mathutil.h"

bool OutputMuted = false;
std::string* CapturedOutput = nullptr;

namespace {

// Everything a replay of moves from the root disturbs. The reports run in the middle of
// the search, which must find all of it exactly as it left it.
struct TReplayState {
  TPosition Pos;
  TGeneratorState Generator;
};

void SaveReplayState(TReplayState& s) {
  s.Pos = CurPos;
  SaveGeneratorState(s.Generator);
}

// CopyPosition puts the side table back with the side to move.
void RestoreReplayState(const TReplayState& s) {
  CopyPosition(s.Pos, CurPos);
  RestoreGeneratorState(s.Generator);
}

// Line 0 of Lines is the reports' scratch line; before the first search there is none,
// and a local line stands in for it.
TSearchLine& ScratchLine(TSearchLine& fallback) {
  if (Lines.empty()) return fallback;
  return Lines[0];
}

// The moves of the search path from the root into line 0 of a report. At the root
// MovePos is a place in the legal root list; the line needs its generated index.
void CopySearchPath(TSearchLine& line, int32_t length) {
  for (int32_t j = 0; j < length; ++j) line.Moves[j] = uint16_t(MovePos[j + 1]);
  if (length > 0 && MovePos[1] >= 0 && MovePos[1] < RootMoveCount) {
    line.Moves[0] = RootGenIndex[MovePos[1]];
  }
}

// A line that names no move would show the null move "0000" as the move searched: such
// lines are left out, as above the root (before the first root move of a search, after
// the last one of an iteration) and while no root move is being searched.
void ReportCurrMove() {
  const uint8_t* record = SearchStatus.RootMove;
  if (MoveIndex[1] == -1 || std::all_of(record, record + sizeof SearchStatus.RootMove,
                                        [](uint8_t byte) { return byte == 0; }))
    return;
  TMove move;
  std::memcpy(&move, record, sizeof move);
  WriteLine("info currmove " + MoveToText(move) + " currmovenumber " +
            std::to_string(MoveIndex[1] + 1));
}

void ReportDepth() { WriteLine("info depth " + std::to_string(SearchStatus.Depth)); }

void ReportSelDepth() { WriteLine("info seldepth " + std::to_string(SearchStatus.SelDepth)); }

// The "info" line of a principal line, numbered by its rank when rank > 0. GUIs read the
// word after "score" as a number, and some look for "score" in every line with a "pv": a
// line without a score (none yet, or an infinite one) is not printed, and a line without
// moves has no "pv". False when nothing was printed.
bool WriteLineInfo(const TSearchLine& line, int32_t rank, int32_t depth) {
  const std::string score = ScoreToText(line.Score, line.Bound);
  if (score.empty()) return false;
  const std::string moves = LineToText(line);
  std::string text = "info";
  if (rank > 0) text += " multipv " + std::to_string(rank);
  text += " depth " + std::to_string(depth) + " seldepth " + std::to_string(line.SelDepth) +
          " time " + std::to_string(line.Time) + " nodes " + std::to_string(line.Nodes) + " nps " +
          std::to_string(SearchStatus.NodesPerSecond) + " score " + score;
  if (!moves.empty()) text += " pv " + moves;
  WriteLine(text);
  return true;
}

// With several lines a GUI keeps one row per multipv number and overwrites a row only
// when that number comes again. The line each row got last, by rank from 1 (0: none).
int32_t RowLine[MaxRootMoves + 1];

// Sends the line of each rank whose row shows another line (every rank's line when all is
// set), in rank order, so that the rows hold different moves in the order of the root.
// A line sent again carries the search's time and nodes of now.
void ReportRows(bool all) {
  const int32_t rows = std::min(MultiPVCount, RootMoveCount);
  for (int32_t rank = 1; rank <= rows; ++rank) {
    const int32_t index = RootLine[RootOrder[rank - 1]];
    if (index <= 0 || index >= LineCount || (!all && RowLine[rank] == index)) continue;
    TSearchLine line = Lines[index];
    line.Time = SearchStatus.SearchTime;
    line.Nodes = uint32_t(SearchStatus.Nodes);
    if (WriteLineInfo(line, rank, line.Depth)) RowLine[rank] = index;
  }
}

// The newest line; with several lines, the rows its arrival changed.
void ReportPV() {
  if (LineCount < 1) return;
  if (MultiPVCount >= 2) {
    ReportRows(false);
    return;
  }
  WriteLineInfo(Lines[LineCount - 1], 0, SearchStatus.Depth);
}

using TReportProc = void (*)();
constexpr int ReportKindCount = 16;
constexpr TReportProc ReportProcs[ReportKindCount] = {
    ReportCurrMove, nullptr,     nullptr, nullptr, nullptr, ReportDepth, nullptr, ReportSelDepth,
    nullptr,        ReportStats, nullptr, nullptr, nullptr, nullptr,     nullptr, ReportPV};

}  // namespace

void WriteLine(const std::string& text) {
  if (OutputMuted) return;
  std::string bytes = text + platform::LineEnd;
  platform::LockOutput();
  if (CapturedOutput) {
    *CapturedOutput += bytes;
  } else {
    platform::WriteConsoleBytes(bytes);
  }
  platform::UnlockOutput();
}

void InfoString(const std::string& text) {
  if (DebugMode) WriteLine("info string " + text);
}

void ReportUnknown(const std::string& word) { InfoString("Unknown string \"" + word + "\""); }

void Report(uint8_t kind) {
  if (kind < ReportKindCount && ReportProcs[kind]) ReportProcs[kind]();
}

void ReportStats() {
  SearchStatus.HashUsed = int32_t(HashFilled);
  SearchStatus.HashSize = int32_t(HashEntries);
  std::string text = "info time " + std::to_string(SearchStatus.SearchTime) + " nodes " +
                     std::to_string(SearchStatus.Nodes) + " nps " +
                     std::to_string(SearchStatus.NodesPerSecond);
  if (HashEntries > 0)
    text += " hashfull " + std::to_string(RoundDiv64(int64_t(HashFilled) * 1000, HashEntries));
  WriteLine(text);
  if (!OptionValue(opUCIShowCurrLine)) return;
  // The path from the root to the node being searched; a line holds at most 56 moves.
  TSearchLine fallback{};
  TSearchLine& line = ScratchLine(fallback);
  int32_t length = SearchPly - 1;
  if (length < 0) length = 0;
  if (length > MaxLineMoves) length = MaxLineMoves;
  line.Length = uint8_t(length);
  CopySearchPath(line, length);
  const std::string moves = LineToText(line);
  if (!moves.empty()) WriteLine("info currline " + moves);  // none above the root
}

void ReportBestMove() {
  int32_t best = RootOrder[0];
  if (best < 0 || best >= RootMoveCount) best = 0;  // never read outside the root list
  WriteLine("bestmove " + MoveToText(RootList[best]));
}

void ReportRefutation() {
  if (!OptionValue(opUCIShowRefutations)) return;
  TSearchLine fallback{};
  TSearchLine& line = ScratchLine(fallback);
  int32_t length = SearchStatus.Depth < MaxLineMoves ? SearchStatus.Depth : MaxLineMoves;
  line.Length = uint8_t(length);
  CopySearchPath(line, length);
  const std::string moves = LineToText(line);
  if (!moves.empty()) WriteLine("info refutation " + moves);
}

void PeriodicStats() {
  Report(rkPeriodic);
  int64_t time = SearchStatus.SearchTime;
  SearchStatus.NodesPerSecond = time > 0 ? RoundDiv64(SearchStatus.Nodes * 1000, time) : 0;
  ReportStats();
}

void ReportAllRows() {
  if (MultiPVCount >= 2) ReportRows(true);
}

void ClearRows() { std::fill(std::begin(RowLine), std::end(RowLine), 0); }

std::string LineToText(int32_t lineIndex) {
  if (lineIndex < 0 || lineIndex >= int32_t(Lines.size())) return "";
  return LineToText(Lines[lineIndex]);
}

std::string LineToText(const TSearchLine& line) {
  TReplayState saved;
  SaveReplayState(saved);
  CopyPosition(RootPos, CurPos);
  std::string text;
  int32_t length = line.Length < MaxLineMoves ? line.Length : MaxLineMoves;
  for (int32_t j = 0; j < length; ++j) {
    GenerateMoves();
    uint16_t k = line.Moves[j];
    // A GUI may reject a whole line for one move it cannot play: the text ends before it.
    if (k >= NumMoves || !IsLegalMove(MoveTop + k)) break;
    CurMove = MoveTop + k;
    text += MoveToText(*CurMove) + " ";
    MakeMove();
    SwitchSide();
  }
  RestoreReplayState(saved);
  return text;
}
