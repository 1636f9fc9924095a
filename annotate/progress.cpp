/*
 * Keeps counts of finished games and positions and turns them into a one-line bar redrawn in place
 * on stderr. StartProgress sets the totals and the clock, the counters rise as work finishes, and
 * ShowProgress limits its own drawing rate. OnScreen remembers a drawn bar, so ClearProgress
 * writes nothing without one.
 */
#include "annotate/progress.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

constexpr uint32_t RedrawMs = 250;
constexpr int32_t BarWidth = 24;

bool Shown = false;
int64_t Games = 0, GamesDone = 0, Positions = 0, PositionsDone = 0;
uint32_t StartTick = 0, DrawnTick = 0;
bool OnScreen = false;

std::string Duration(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

// With 30 of 120 positions done after 60 seconds, 6 of the 24 cells are filled, the rate is 0.5/s
// and the 90 positions left give "3:00 left".
std::string BarText() {
  const double done = Positions > 0 ? double(PositionsDone) / double(Positions) : 1.0;
  std::string bar(size_t(BarWidth), '-');
  for (int32_t i = 0; i < int32_t(done * BarWidth); ++i) bar[size_t(i)] = '#';
  const double seconds = double(platform::TickCount() - StartTick) / 1000.0;
  const double rate = seconds > 0 ? double(PositionsDone) / seconds : 0;
  std::string text = "[" + bar + "] games " + std::to_string(GamesDone) + "/" +
                     std::to_string(Games) + "  positions " + std::to_string(PositionsDone) + "/" +
                     std::to_string(Positions);
  char figures[64];
  std::snprintf(figures, sizeof figures, "  %.1f/s", rate);
  text += figures;
  if (rate > 0)
    text += "  " + Duration(int64_t(double(Positions - PositionsDone) / rate)) + " left";
  return text;
}

}  // namespace

void StartProgress(bool shown, int64_t games, int64_t positions) {
  Shown = shown;
  Games = games;
  Positions = positions;
  StartTick = platform::TickCount();
  // Dated one redraw interval back, so that the first ShowProgress draws at once.
  DrawnTick = StartTick - RedrawMs;
}

void CountGame() { ++GamesDone; }
void CountPosition() { ++PositionsDone; }

void ShowProgress() {
  if (!Shown || platform::TickCount() - DrawnTick < RedrawMs) return;
  DrawnTick = platform::TickCount();
  // The escape sequence erases what a longer earlier text left behind the new one.
  std::fprintf(stderr, "\r%s\033[K", BarText().c_str());
  std::fflush(stderr);
  OnScreen = true;
}

void ClearProgress() {
  if (!OnScreen) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  OnScreen = false;
}
