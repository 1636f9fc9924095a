// The progress bar on a terminal's error output: games and positions done, positions a
// second and the time left. Elsewhere (a file, a pipe) nothing is drawn.
#pragma once

#include <cstdint>

void StartProgress(bool shown, int64_t games, int64_t positions);
void CountGame();
void CountPosition();
// Draws the bar when some time has passed since the last drawing.
void ShowProgress();
// Takes the bar off the screen, for a message or at the end.
void ClearProgress();
