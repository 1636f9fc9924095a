// The player's side of the terminal: text out, typed lines in. Input is read through a
// buffer of this program's own, so that a wait for the engine can watch the keyboard too.
#pragma once

#include <string>

void Say(const std::string& text);

// Whether a whole line, or the end of input, is already buffered.
bool LineBuffered();
// Waits for the next typed line (line end removed); false at the end of input.
bool ReadTypedLine(std::string& line);
// Reads what has arrived on the input, once a wait has found it readable.
void ReadArrivedInput();
bool AnyInputBuffered();
// Forgets the buffered input (the key that stopped an analysis).
void DropBufferedInput();
// Takes the next buffered line out when it is this word (blanks around it allowed).
void DropLineIf(const std::string& word);

// Colours only for a terminal, and never when NO_COLOR is set.
bool ColourWanted();
bool InputIsTerminal();
