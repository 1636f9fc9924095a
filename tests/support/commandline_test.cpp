#include <gtest/gtest.h>

#include "platform/platform.h"

// The program path as Windows hands the command line over: the program directory
// is taken from it, so a quoted path with blanks must survive whole.
TEST(ProgramPathFromCommandLine, TakesTheProgramNameAsTyped) {
  const struct {
    const char* line;
    const char* path;
  } cases[] = {
      {"\"C:\\Engines\\engine.exe\" -x", "C:\\Engines\\engine.exe"},
      {"C:\\Engines\\engine.exe -x", "C:\\Engines\\engine.exe"},
      {"\"C:\\Program Files\\KPX\\kpx.exe\"", "C:\\Program Files\\KPX\\kpx.exe"},
      {"\"C:\\My Engines\\kpx.exe\"arg", "C:\\My Engines\\kpx.exe"},
      {"engine.exe", "engine.exe"},
      {"..\\kpx.exe  two  blanks", "..\\kpx.exe"},
      {"\"C:\\never closed\\kpx.exe -x", "C:\\never closed\\kpx.exe -x"},
      {"\"\" rest", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::ProgramPathFromCommandLine(c.line), c.path) << c.line;
}
