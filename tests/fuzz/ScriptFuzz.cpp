// Console scripts (text/default.cfg): run with exec as the game runs them,
// each line of the script queue worked off through the command processor,
// within a budget of lines (a script may exec itself).

#include "FuzzSupport.h"

#include "util/CommandProcessor.h"
#include "util/LooseFileOpener.h"

#include <memory>

namespace {

constexpr int kLineBudget = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  static const bool opener = [] {
    static LooseFileOpener loose(qvfuzz::scratchFolder() + "/data");
    GameFileOpener::install(&loose);
    return true;
  }();
  (void)opener;
  qvfuzz::writeScratchFile("data/text/fuzz.cfg", data, size);
  CommandProcessor* processor = CommandProcessor::getInstance();
  processor->executeNow("exec text/fuzz.cfg");
  if (processor->hasQueuedCommands()) qvfuzz::reachedReader();
  for (int i = 0; i < kLineBudget && processor->hasQueuedCommands(); ++i) {
    processor->executeNow(processor->popQueuedCommand());
  }
  while (processor->hasQueuedCommands()) processor->popQueuedCommand();
  return 0;
}
