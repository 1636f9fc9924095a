#include "platform/platform.h"

namespace platform {

// The program name is taken as typed: a quoted name may hold blanks, an unquoted one
// ends at the first blank, and a quote that is never closed runs to the end.
std::string ProgramPathFromCommandLine(const std::string& commandLine) {
  if (!commandLine.empty() && commandLine[0] == '"') {
    std::string rest = commandLine.substr(1);
    return rest.substr(0, rest.find('"'));
  }
  return commandLine.substr(0, commandLine.find(' '));
}

}  // namespace platform
