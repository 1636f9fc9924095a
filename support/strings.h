// Text scanning with a 1-based cursor passed by reference. Reading past the end
// is never an error: it yields empty words and zero numbers.
#pragma once

#include <cstdint>
#include <string>

std::string ReadToChar(const std::string& text, int32_t& pos, char delimiter);
std::string ReadLine(const std::string& text, int32_t& pos);
int32_t ReadNumber(const std::string& text, int32_t& pos);
void SkipBlanks(const std::string& text, int32_t& pos);
std::string ReadToText(const std::string& text, int32_t& pos, const std::string& delimiter);
std::string TrimmedCopy(const std::string& text);
void TrimSpaces(std::string& text);
char LowerChar(char c);
// Binary search over names[0..high], sorted by byte order. Returns whether key was found.
bool FindSortedName(const std::string* names, int32_t high, const std::string& key, int32_t& index);
int32_t PosFrom(const std::string& sub, const std::string& text, int32_t start);
void ReplaceAll(std::string& text, const std::string& find, const std::string& repl);
const char* BoolText(bool value);
