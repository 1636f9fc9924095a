#include "engine/report.h"

// TODO(frontend): stubs until the reports land.
bool OutputMuted = false;
void WriteLine(const std::string&) {}
void InfoString(const std::string&) {}
void ReportUnknown(const std::string&) {}
void Report(uint8_t) {}
void ReportBestMove() {}
void ReportRefutation() {}
void PeriodicStats() {}
void ReportStats() {}
std::string LineToText(int32_t) { return ""; }
