/*
 * Keeps the commands that must wait for a search and replays them once it has ended.
 */
#include "app/commandqueue.h"

#include <exception>
#include <vector>

#include "app/commands.h"
#include "engine/flags.h"
#include "engine/report.h"

std::mutex CommandLock;
bool StopReceived = false;

namespace {

std::vector<std::string> Deferred;

}  // namespace

void DeferCommand(const std::string& line) { Deferred.push_back(line); }

void RunDeferredCommands() {
  std::vector<std::string> lines;
  // A replayed "go" makes a later "setoption" defer again, into the emptied list rather than the
  // one being walked.
  lines.swap(Deferred);
  if (!Running) return;
  for (const std::string& line : lines) {
    try {
      HandleCommand(line);
    } catch (const std::exception& e) {
      InfoString(e.what());
    }
  }
}
