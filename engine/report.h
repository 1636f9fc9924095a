// Every line the engine prints, and the search reports built from the progress record.
#pragma once

#include <cstdint>
#include <string>

enum TReportKind : uint8_t {
  rkCurrMove = 0, rkDepth = 5, rkSelDepth = 7, rkStats = 9, rkPV = 15
};

// When set, WriteLine discards its lines (the bench tool runs the search silently).
extern bool OutputMuted;

void WriteLine(const std::string& text);
void InfoString(const std::string& text);
void ReportUnknown(const std::string& word);
void Report(uint8_t kind);
void ReportBestMove();
void ReportRefutation();
void PeriodicStats();
void ReportStats();
std::string LineToText(int32_t lineIndex);
