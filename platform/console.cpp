// Console lines, the same on every platform once the streams are in binary mode: a line
// end is LF, with a CR before it taken off, so CR LF and LF both end a line.
#include <cstdio>
#include <iostream>

#include "platform/platform.h"

namespace platform {

bool ReadConsoleLine(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void WriteConsoleBytes(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace platform
