// Fuzz target: an arbitrary position text after "position fen", then a shallow search and
// a count of the legal move tree to depth 2. The first byte picks the kind of search.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzhost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHostInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzHostReset();
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // One input line: a line end would end the command.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  FuzzHostCommand("position fen " + text);
  FuzzHostShallowGo(data[0]);
  FuzzHostPerft2();
  return 0;
}
