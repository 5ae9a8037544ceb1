// The level file (text/levels.txt): read by the scenario screen as it
// builds its list from three compiled fixture scenarios. Every scenario
// must be filed exactly once, whatever the file says.

#include "FuzzSupport.h"

#include "screens/scenario/ScenarioScreenManager.h"
#include "match/UserRecord.h"
#include "system/SystemObject.h"
#include "vm/SystemClassRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kScenarios[] = {"s_Alpha", "s_Beta", "t_Gamma"};

void prepareGameFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  // The classes the scenarios' code refers to.
  std::filesystem::create_directory_symlink(std::string(QV_FUZZ_GAME_DIR) + "/Include", "Include");
  std::filesystem::create_directories("Scenarios");
  for (const char* name : kScenarios) {
    const std::string file = std::string(name) + ".vmf";
    std::filesystem::copy_file(std::string(QV_LEVEL_FIXTURES) + "/" + file, "Scenarios/" + file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  SystemClassRegistry::install(&SystemObject::getInstance());
  UserRecord* users = UserRecord::getInstance();
  users->newUser("fuzz");
  users->clearRecords();
  int number = 1;
  for (const char* name : kScenarios) {
    users->setStringRecord("scen" + std::to_string(number++), std::string("Scenarios/") + name + ".vmf");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  prepareGameFolder();
  qvfuzz::writeScratchFile("data/text/levels.txt", data, size);
  ScenarioScreenManager screen;
  screen.makeGroups();
  screen.buildScenarioList();
  const ScenarioGroup* battle = screen.findGroup("BattleRadioMenu");
  if (battle == nullptr || battle->getEntries().size() != 3) {
    std::fprintf(stderr, "level_file: %zu scenarios filed\n", battle != nullptr ? battle->getEntries().size() : 0);
    std::abort();
  }
  // Without a level file the list is filed backwards; another order means
  // the file was read.
  if (battle->getEntries().front().getPath() != "Scenarios/t_Gamma.vmf") qvfuzz::reachedReader();
  return 0;
}
