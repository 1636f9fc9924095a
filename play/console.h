// The player's side of the terminal: text out, typed lines in. Input is read through a
// buffer of this program's own, so that a wait for the engine can watch the keyboard too.
#pragma once

#include <string>

void Say(const std::string& text);

// On a terminal (input and output), keys are read one by one and echoed by this program,
// also while the engine thinks, so that what is typed then shows on its live line and
// after the next prompt. Until StopTyping, which gives the terminal back its mode.
void StartTyping();
void StopTyping();
// Whether typed keys are being shown by this program (and the input goes on).
bool TypingEchoed();
// What has been typed and not yet read, line ends shown as "; ".
std::string TypedAhead();

// Whether a whole line, or the end of input, is already buffered.
bool LineBuffered();
// Waits for the next typed line (line end removed); false at the end of input.
bool ReadTypedLine(std::string& line);
// Reads what has arrived on the input, once a wait has found it readable.
void ReadArrivedInput();
bool AnyInputBuffered();
// On a terminal input, delivers every key, the interrupt key too (on), or goes back to
// reading keys as before (off).
void WatchEveryKey(bool on);
// Forgets the buffered input (the key that stopped an analysis).
void DropBufferedInput();
// Takes the next buffered line out when it is this word (blanks around it allowed).
void DropLineIf(const std::string& word);

// Colours only for a terminal, and never when NO_COLOR is set.
bool ColourWanted();
bool InputIsTerminal();
