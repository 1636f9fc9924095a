// The line editor at a terminal's prompt: GNU readline, fed a key at a time from this
// program's own wait, so that the clocks can tick and signals be taken meanwhile.
#pragma once

#include <string>

// Once, before the first line: readline leaves the signals to this program.
void StartLineEditor();
// Shows the prompt with the text already typed after it, and takes keys from now on.
void OpenLine(const std::string& prompt, const std::string& typed);
bool LineOpen();
// Reads the keys that have arrived; true once the line is done: the line (line end
// removed, and added to the history when not blank), or ended at the end of input.
bool FeedLine(std::string& line, bool& ended);
// What has been typed on the open line.
std::string LineSoFar();
// Gives the line up unfinished (the cursor stays at its end).
void CloseLine();
// Shows the prompt and the line again on the line the cursor is on.
void RedrawLine();
// A line typed ahead of the prompt, for the arrow keys to bring back.
void RememberLine(const std::string& line);
