// The player's side of the terminal: text out, typed lines in. Input is read through a
// buffer of this program's own, so that a wait for the engine can watch the keyboard too;
// at the prompt of a terminal, readline edits the line and keeps its history.
#pragma once

#include <cstdint>
#include <string>

void Say(const std::string& text);
// Line ends written so far: the number of the line the cursor is on, counted from 0.
int64_t LinesWritten();
// Writes text from a column of an earlier line (a number from LinesWritten), the cursor
// staying where it is; nothing when that line has scrolled off or the screen takes no
// cursor movements.
void WriteAbove(int64_t line, size_t column, const std::string& text);

// What stands on the screen is no longer known (another program wrote to it): the
// lines written so far are not written over any more.
void ForgetScreen();
// Moves the cursor to the start of the line that many lines up, to write them again
// (only where the screen takes cursor movements).
void BackUp(int32_t lines);
// The text cut to so many columns (characters, not bytes), or to the screen's width
// less one column.
std::string CutToColumns(const std::string& text, size_t columns);
std::string CutToScreen(const std::string& text);
size_t ColumnsOf(const std::string& text);

// Whether the output is a terminal that takes cursor movements and colours: not a pipe,
// a file or TERM=dumb.
bool ScreenControl();
// The width of the output in columns: the terminal's, else COLUMNS, else 80.
size_t ScreenColumns();
// The text with control characters shown as ^X (and DEL as ^?), cut after max characters
// with "..." (max 0: never cut).
std::string Printable(const std::string& text, size_t max);

// On a terminal (input and output), keys are read one by one, also while the engine
// thinks, so that what is typed then shows on its live line and comes back at the next
// prompt, until StopTyping, which gives the terminal back its mode.
void StartTyping();
void StopTyping();
// Whether typed keys are being shown by this program (and the input goes on).
bool TypingEchoed();
// What has been typed and not yet read, line ends shown as "; ".
std::string TypedAhead();

enum TTypedEvent { tyLine, tyEnded, tySignal, tyTimeout };
// Shows the prompt, unless it still stands from the last call, and waits up to timeoutMs
// (negative: no limit) for a typed line (line end removed): tyLine; tyEnded at the end of
// input; tySignal when a signal arrived and tyTimeout when the time passed, the prompt and
// what is typed on it staying for the next call. A line typed while the engine thought is
// shown after the prompt as if typed now.
TTypedEvent AwaitTypedLine(const std::string& prompt, std::string& line, int32_t timeoutMs);
// Gives up the prompt that stands: the next text starts on a line of its own. What was
// typed on it is kept for the next prompt, or dropped.
void DropPrompt(bool keepTyped);
// Shows the standing prompt again, on a new line (after a return from a suspension).
void RedrawPrompt();

// Whether a whole line, or the end of input, is already buffered.
bool LineBuffered();
// Reads what has arrived on the input, once a wait has found it readable.
void ReadArrivedInput();
bool AnyInputBuffered();
// Whether Esc was pressed alone since the last call (while the engine thinks: move now).
bool TakeMoveNowKey();
// On a terminal input, delivers every key, the interrupt key too (on), or goes back to
// reading keys as before (off).
void WatchEveryKey(bool on);
// Forgets the buffered input (the key that stopped an analysis).
void DropBufferedInput();
// Takes the next buffered line out when it is this word (blanks around it allowed).
void DropLineIf(const std::string& word);

// Colours only for a terminal that shows them (not TERM=dumb), and never when NO_COLOR is set.
bool ColourWanted();
bool InputIsTerminal();
