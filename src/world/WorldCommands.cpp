// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "world/WorldCommands.h"

#include "world/World.h"
#include "world/WorldHost.h"

#include <cstdlib>
#include <sstream>

namespace {

// The counts include the command's own word: "loadscenario x" is two words, with the name at index
// 1.
constexpr size_t kNoArgument = 1;
constexpr size_t kOneArgument = 2;

LoadScenario sLoadScenario;
ToggleAlphaDrawing sToggleAlphaDrawing;
SetScenarioTimeout sSetScenarioTimeout;

}  // namespace

// Empty on purpose: a reference to it makes the linker take this unit, and with it the command
// objects above.
void anchorWorldCommands() {}

LoadScenario::LoadScenario() : ConsoleCommand("loadscenario") {}

std::string LoadScenario::executeArgs(const Words& words) {
  if (words.size() != kOneArgument) return getUsage();
  const std::string& name = words[1];
  std::string category;
  // False covers a refusal during a run and also an arena that was loaded but gave no descriptor
  // or title, so the earlier arena may be gone even then.
  if (!World::getInstance()->selectAndLoadScenario(name, category)) return "Couldn't load scenario " + name + "\n";
  if (WorldHost* host = WorldHost::installed()) host->logMessage("LoadScenario: " + name);
  // A scenario whose descriptor names no category still runs by its path.
  return "Category is " + (category.empty() ? std::string("none") : category) + "\nScenario " + name + " loaded.\n";
}

std::string LoadScenario::getUsage() {
  return "LoadScenario [scenarioname] - selects and loads the scenario by that name.\n";
}

ToggleAlphaDrawing::ToggleAlphaDrawing() : ConsoleCommand("togglealphadrawing") {}

std::string ToggleAlphaDrawing::executeArgs(const Words& words) {
  if (words.size() != kNoArgument) return getUsage();
  // Flips a static flag, so no world is needed or made.
  World::setAlphaDrawingEnabled(!World::isAlphaDrawingEnabled());
  return "State toggled.";
}

std::string ToggleAlphaDrawing::getUsage() {
  return "ToggleAlphaDrawing - toggles drawing of alpha objects during simulation (for debugging only).\n";
}

SetScenarioTimeout::SetScenarioTimeout() : ConsoleCommand("setscenariotimeout") {}

std::string SetScenarioTimeout::executeArgs(const Words& words) {
  if (words.size() != kOneArgument) return getUsage();
  // strtof reads the leading number and gives 0 when there is none: "30s" sets 30, "abc" sets 0,
  // which checkScenarioTimeout takes as no limit. The reply shows the value actually stored.
  const float seconds = std::strtof(words[1].c_str(), nullptr);
  World::getInstance()->setScenarioTimeout(seconds);
  std::ostringstream reply;
  reply << "Scenario timeout now set to " << seconds << " seconds.";
  return reply.str();
}

std::string SetScenarioTimeout::getUsage() {
  return "SetScenarioTimeout N - causes scenarios to terminate after N seconds; N=0 means no timeout.\n";
}
