// Text scanning with a 1-based cursor passed by reference. Reading past the end
// is never an error: it yields empty words and zero numbers. The cursor only
// moves forward.
#pragma once

#include <cstdint>
#include <string>

// The word from pos up to the delimiter (excluded); pos ends just past the
// delimiter, so at the end of the text it becomes length + 2. Delimiter 0 takes
// the rest of a text that holds no code 0.
std::string ReadToChar(const std::string& text, int32_t& pos, char delimiter);
// The text up to the next CR or LF; pos ends past that character and past any
// LF right after it (CR LF, LF and a lone CR each end a line).
std::string ReadLine(const std::string& text, int32_t& pos);
// Unsigned decimal digits at pos, wrapping in 32 bits; no sign, no blank skipping.
// pos ends on the first non-digit (0 and pos unchanged when there is no digit).
int32_t ReadNumber(const std::string& text, int32_t& pos);
// Moves pos over blanks and TABs.
void SkipBlanks(const std::string& text, int32_t& pos);
// The text from pos up to the delimiter text; pos ends just past it. An
// occurrence counts only if a character follows it; without one the whole
// remainder is returned and pos becomes length + 1.
std::string ReadToText(const std::string& text, int32_t& pos, const std::string& delimiter);
// Without leading and trailing blanks (code 32 only: TAB, CR and LF stay).
std::string TrimmedCopy(const std::string& text);
void TrimSpaces(std::string& text);
// ASCII lower case; every other byte unchanged.
char LowerChar(char c);
std::string LowerCase(std::string text);
// Binary search over names[0..high], sorted by unsigned byte order. Returns
// whether key was found exactly; index names the first entry not less than key
// (high when key is greater than every entry).
bool FindSortedName(const std::string* names, int32_t high, const std::string& key, int32_t& index);
// First 1-based position of sub in text at or after start, 0 when there is none.
int32_t PosFrom(const std::string& sub, const std::string& text, int32_t start);
// Replaces every occurrence of find, left to right, without rescanning what
// was inserted. An empty find text changes nothing.
void ReplaceAll(std::string& text, const std::string& find, const std::string& repl);
// "false" or "true".
const char* BoolText(bool value);
