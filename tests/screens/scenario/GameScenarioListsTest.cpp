// The game's own scenarios against the lists that name them: the scenario
// screen's built-in list, the level file and the final scenario, so that a
// scenario added, renamed or removed later cannot leave one of them behind.
#include "IceCall.h"
#include "ScriptFolder.h"
#include "graphics/CameraRailer.h"
#include "screens/scenario/ScenarioScreenManager.h"
#include "match/UserRecord.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "vm/VmCodeManager.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The compiled scenarios of the game folder, by class name.
std::set<std::string> compiledScenarios() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(qvtest::gameDir() + "/Scenarios")) {
    if (entry.is_regular_file() && entry.path().extension() == ".vmf") names.insert(entry.path().stem().string());
  }
  return names;
}

const std::string kFinal = fs::path(UserRecord::kFinalScenario).stem().string();

TEST(GameScenarioLists, TheBuiltInListNamesEveryCompiledScenarioButTheFinalOne) {
  std::set<std::string> builtIn;
  std::istringstream words(ScenarioScreenManager::kBuiltInScenarios);
  for (std::string word; words >> word;) builtIn.insert(word);
  std::set<std::string> compiled = compiledScenarios();
  ASSERT_EQ(compiled.count(kFinal), 1u) << UserRecord::kFinalScenario << " is not compiled";
  compiled.erase(kFinal);
  EXPECT_EQ(builtIn, compiled);
}

TEST(GameScenarioLists, EveryLineOfTheLevelFileNamesACompiledScenario) {
  const std::set<std::string> compiled = compiledScenarios();
  std::set<std::string> compiledFiles;
  for (const std::string& name : compiled) compiledFiles.insert(lower(name + ".vmf"));
  std::istringstream lines(qvtest::readFile(qvtest::sourceDir() + "/data/text/levels.txt"));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string file;
    if (!(words >> file)) continue;
    ++count;
    EXPECT_EQ(compiledFiles.count(lower(file)), 1u) << "levels.txt names " << file;
  }
  EXPECT_EQ(count, static_cast<int>(compiled.size())) << "every scenario has its place in the level file";
}

class GameScenarioClasses : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"Vehicles", "Components", "Scenarios", "models", "textures", "sounds"}) {
      ASSERT_EQ(::symlink((qvtest::gameDir() + "/" + name).c_str(), (folder.path() + "/" + name).c_str()), 0) << name;
    }
  }
  // The game's scenario classes leave the code manager with the test:
  // kept, they would stand for the classes of the same names that later
  // tests of this program compile.
  void TearDown() override {
    VmCodeManager& manager = VmCodeManager::getInstance();
    for (const std::string& name : compiledScenarios()) {
      if (manager.getCode(name)) manager.erase(name);
    }
  }
  qvtest::ScriptFolder folder;
};

// Each scenario is listed in a category, has a title and limits a team can
// meet; only the final one is protected.
TEST_F(GameScenarioClasses, EachScenarioIsListedTitledLimitedAndOnlyTheFinalOneProtected) {
  for (const std::string& name : compiledScenarios()) {
    SCOPED_TRACE(name);
    qvtest::TestMachine scenario;
    qvtest::LogCapture log("ew");
    ASSERT_TRUE(scenario->loadVMF("Scenarios/" + name + ".vmf", false, "ScenarioSystemObject")) << log.text();
    const std::string descriptor = qvtest::callMain<std::string>(scenario.get(), "getScenarioDescriptorString");
    EXPECT_FALSE(World::categoryOf(descriptor).empty()) << descriptor;
    EXPECT_FALSE(qvtest::callMain<std::string>(scenario.get(), "getTitle").empty());
    EXPECT_GT(qvtest::callMain<int>(scenario.get(), "getPointLimit"), 0);
    EXPECT_GT(qvtest::callMain<int>(scenario.get(), "getWeightLimit"), 0);
    EXPECT_TRUE(scenario->definesMethod("makeCurrent")) << "sets up its slots";
    if (name == kFinal) {
      EXPECT_EQ(descriptor, "Battle2 required");
      EXPECT_EQ(qvtest::callMain<std::string>(scenario.get(), "getTitle"), "Final Showdown");
      EXPECT_FALSE(qvtest::callMain<std::string>(scenario.get(), "auth").empty());
    } else {
      EXPECT_FALSE(scenario->definesMethod("auth")) << "a built-in scenario is open to every player";
    }
    EXPECT_EQ(log.text(), "");
  }
}

// F7 in a match loads the rail named after the scenario's class: each
// scenario ships one that loads.
TEST_F(GameScenarioClasses, EachScenarioShipsTheCameraRailF7Plays) {
  for (const std::string& name : compiledScenarios()) {
    SCOPED_TRACE(name);
    qvtest::LogCapture log("ew");
    EXPECT_TRUE(CameraRailer::getInstance()->loadRail("Scenarios/" + name + ".vmf.rail")) << log.text();
    EXPECT_EQ(log.text(), "");
  }
  CameraRailer::getInstance()->clearRail();
}

}  // namespace
