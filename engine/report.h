// Every line the engine prints, and the search reports built from the progress record.
#pragma once

#include <cstdint>
#include <string>

struct TSearchLine;

// The kinds of report the search raises. Those with a line: the current root move, the
// depth, the selective depth, the statistics at the end and each new line. The others
// print nothing; they mark where the progress record changes (see TSearchStatus): the
// root moves, a move's score, a reply of ply 2, the number of replies, the periodic
// statistics, the root window and the root scores.
enum TReportKind : uint8_t {
  rkCurrMove = 0,
  rkRootMoves = 1,
  rkMoveScore = 2,
  rkReply = 3,
  rkReplyCount = 4,
  rkDepth = 5,
  rkPeriodic = 6,
  rkSelDepth = 7,
  rkWindow = 8,
  rkStats = 9,
  rkRootScores = 10,
  rkPV = 15
};

// When set, WriteLine discards its lines (the bench tool runs the search silently).
extern bool OutputMuted;
// When set, WriteLine appends each line (with its CR LF) here instead of writing it;
// unit tests read the reports this way.
extern std::string* CapturedOutput;

// Writes text + CR LF to standard output and flushes it, as one write under the output
// lock, so lines of the two threads never interleave.
void WriteLine(const std::string& text);
// "info string " + text, in debug mode only: the one channel for diagnostics.
void InfoString(const std::string& text);
// The diagnostic for a word the interpreter does not know: Unknown string "word".
void ReportUnknown(const std::string& word);
// Prints the line of a report kind raised by the search; kinds without a line are silent.
void Report(uint8_t kind);
// With several lines (MultiPV 2 or more): the lines of all ranks, in rank order, as the
// end of an iteration sends them together.
void ReportAllRows();
// A new search starts without rows sent.
void ClearRows();
// "bestmove" with the first move of the root order.
void ReportBestMove();
// "info refutation" with the moves of the current line, when that option is on.
void ReportRefutation();
// The once-a-second statistics: refreshes the node rate, then prints the statistics.
void PeriodicStats();
// "info time ... nodes ... nps ..." (+ hashfull), then the current line when asked for.
void ReportStats();
// The moves of Lines[lineIndex] replayed from RootPos, each followed by a space. Leaves
// the position, the move cursors and the generator's outputs as it found them.
std::string LineToText(int32_t lineIndex);
std::string LineToText(const TSearchLine& line);
