#include "support/strings.h"

// TODO(support): stubs until the scanners land.
std::string ReadToChar(const std::string&, int32_t& pos, char) { ++pos; return ""; }
std::string ReadLine(const std::string&, int32_t& pos) { ++pos; return ""; }
int32_t ReadNumber(const std::string&, int32_t&) { return 0; }
void SkipBlanks(const std::string&, int32_t&) {}
std::string ReadToText(const std::string& t, int32_t& pos, const std::string&) { pos = int32_t(t.size()) + 1; return ""; }
std::string TrimmedCopy(const std::string& text) { return text; }
void TrimSpaces(std::string&) {}
char LowerChar(char c) { return c; }
bool FindSortedName(const std::string*, int32_t, const std::string&, int32_t& index) { index = 0; return false; }
int32_t PosFrom(const std::string&, const std::string&, int32_t) { return 0; }
void ReplaceAll(std::string&, const std::string&, const std::string&) {}
const char* BoolText(bool value) { return value ? "true" : "false"; }
