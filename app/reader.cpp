#include "app/reader.h"

#include <exception>
#include <string>

#include "app/commandqueue.h"
#include "app/commands.h"
#include "engine/flags.h"
#include "engine/report.h"
#include "platform/platform.h"

void ReaderThread() {
  std::string line;
  while (Running) {
    // A GUI that closes the pipe must not leave the engine running.
    if (!platform::ReadConsoleLine(line)) line = "quit";
    std::lock_guard<std::mutex> lock(CommandLock);
    try {
      HandleCommand(line);
    } catch (const std::exception& e) {
      InfoString(e.what());
    }
  }
}
