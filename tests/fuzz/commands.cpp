// Fuzz target: arbitrary bytes as command lines (positions of any shape, move lists,
// options, "go" parameters), each through the interpreter, followed by a shallow search.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzhost.h"

namespace {

constexpr size_t MaxLines = 200;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHostInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzHostReset();
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0, lines = 0;
  while (start < text.size() && lines < MaxLines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // The reader removes the line end, and a CR before it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    FuzzHostCommand(line);
    start = end + 1;
    ++lines;
  }
  FuzzHostShallowGo(size > 0 ? data[0] : 0);
  FuzzHostCommand("stop");
  return 0;
}
