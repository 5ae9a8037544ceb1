// A new player's way from the login screen to the vehicle screen, through
// the console's own controls only: the name typed and the player made and
// logged in, the Battle scenarios opened, the row "The Brawl" of the
// Battle menu clicked, and the vehicle screen opened with its six team
// slots. The scenario screen, the go button and the point and weight
// labels join the console only when its layout has their components, so
// this run is also the proof that the shipped layouts have them. One run
// of the real program serves every check of this file.
#include "construction/VehiclePreview.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "gui/Label.h"
#include "gui/RadioMenu.h"
#include "match/MatchMaker.h"
#include "match/MatchWorld.h"
#include "match/PointWeightManager.h"
#include "screens/scenario/ScenarioScreenManager.h"
#include "match/VehicleSlot.h"
#include "wiring/IceName.h"
#include "ScreenRun.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;

bool modeActive(const char* mode) { return ComponentTree::getInstance()->isModeActive(mode); }

std::string slotSuffix(int team, int slot) { return std::to_string(team) + "_" + std::to_string(slot); }

RadioMenu* battleMenu() {
  return dynamic_cast<RadioMenu*>(ComponentTree::getInstance()->findComponent("BattleRadioMenu"));
}

// The Brawl's row in the Battle menu, -1 when it is not listed.
int brawlRow() {
  RadioMenu* menu = battleMenu();
  for (int row = 0; menu != nullptr && row < menu->itemCount(); ++row) {
    if (menu->itemKey(row).find("s_Brawl") != std::string::npos) return row;
  }
  return -1;
}

// The slots' vehicle names while the run shows long ones, in slot order.
std::vector<std::string>& shownNames() {
  static std::vector<std::string> names;
  return names;
}

const qvtest::GameRunResult& choiceRun() {
  static GameRun run("scenario_choice");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");  // no player is logged in by the environment's name
  startProfile(run);
  run.step("login_screen", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) { return GameRun::consoleShown(r) && modeActive("OptionsQuit") && r.inputDone(); });
  run.step("player_made",
           [](GameRun& r) {
             typePlayerName(r, "Ada");
             r.click("NewUserButton");
             r.click("LoginButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("ScenarioMode"); });
  run.step("battle_scenarios",
           [](GameRun& r) {
             r.click("NavScenarios");
             r.click("NavBattle");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("BattleScenarioMode") || r.passesInStep() < 3) return false;
             // Which of the console's managers joined it.
             r.fact(std::string("scenario screen ") + (ScenarioScreenManager::findInstance() ? "joined" : "missing"));
             r.fact(std::string("limits ") + (PointWeightManager::findInstance() ? "joined" : "missing"));
             RadioMenu* menu = battleMenu();
             for (int row = 0; menu != nullptr && row < menu->itemCount(); ++row) r.fact("battle row " + menu->itemText(row));
             noteBox(r, "BattleRadioMenu");
             return true;
           });
  run.step("brawl_chosen",
           [](GameRun& r) {
             int x = 0;
             int y = 0;
             RadioMenu* menu = battleMenu();
             const int row = brawlRow();
             if (menu == nullptr || row < 0 || !rowPixel(*menu, row, x, y)) {
               r.fact("no row for the Brawl");
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(ComponentTree::getInstance()->findComponent("ScenarioName"));
             if (!r.inputDone() || name == nullptr || name->getText().empty() || r.passesInStep() < 3) return false;
             r.fact("scenario name " + name->getText());
             r.fact("world scenario " + MatchWorld::current().getCurrentScenarioVMF());
             r.fact("menu selects " + battleMenu()->selectedText());
             r.fact(std::string("vehicle button ") +
                    (ComponentTree::getInstance()->findComponent("VehicleButton")->isEnabled() ? "enabled" : "disabled"));
             return true;
           });
  run.step("vehicle_screen",
           [](GameRun& r) {
             r.click("VehicleButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("VehicleMode") || !modeActive("VS") || r.passesInStep() < 4) return false;
             ComponentTree* tree = ComponentTree::getInstance();
             for (int team = 1; team <= 2; ++team) {
               for (int slot = 1; slot <= 3; ++slot) {
                 const std::string name = "VS_Slot_" + slotSuffix(team, slot);
                 if (dynamic_cast<VehicleSlot*>(tree->findComponent(name)) != nullptr) r.fact("vehicle slot " + name);
                 noteBox(r, name);
               }
             }
             r.fact("scenario label " + labelText("VehicleScenarioNameLabel"));
             r.fact(std::string("preview ") +
                    (dynamic_cast<VehiclePreview*>(tree->findComponent("VehiclePreview")) ? "construction's" : "other"));
             return true;
           });
  // Every slot's vehicle under the longest name a vehicle may have, shown
  // as the point and weight manager shows a vehicle; the names are given
  // back after the shot.
  run.step("long_names",
           [](GameRun&) {
             for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
               WiringState& wiring = const_cast<MatchSlot&>(slot).getWiringState();
               shownNames().push_back(wiring.getName());
               wiring.setName(std::string(kMaxVehicleNameLength, 'W'));
             }
             PointWeightManager::getInstance()->updateSlotLabels();
           },
           [](GameRun& r) {
             if (r.passesInStep() < 2) return false;
             for (int team = 1; team <= 2; ++team) {
               for (int slot = 1; slot <= 3; ++slot) noteBox(r, "VS_SlotName_" + slotSuffix(team, slot));
             }
             return true;
           });
  run.step("names_back", [](GameRun&) {
    size_t i = 0;
    for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
      if (i < shownNames().size()) const_cast<MatchSlot&>(slot).getWiringState().setName(shownNames()[i++]);
    }
    PointWeightManager::getInstance()->updateSlotLabels();
  });
  return run.run();
}

class ScenarioChoiceRunTest : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return choiceRun(); }
  bool reported(const std::string& fact) { return result().reported(fact); }
  Box box(const std::string& name) { return boxOf(result(), name); }
};

}  // namespace

TEST_F(ScenarioChoiceRunTest, ThePlayerReachesTheVehicleScreenAndTheRunEndsCleanly) {
  expectCompleteRun("names_back");
}

TEST_F(ScenarioChoiceRunTest, TheConsolesMatchManagersJoinWithTheShippedLayouts) {
  for (const char* fact : {"scenario screen joined", "limits joined", "preview construction's"})
    EXPECT_TRUE(reported(fact)) << fact << "\n" << result().describe();
  for (const char* manager : {"ScenarioScreenManager", "GoManager", "PointWeightManager"}) {
    EXPECT_EQ(result().log.find(std::string(manager) + ": the console's layout lacks"), std::string::npos) << manager;
  }
}

TEST_F(ScenarioChoiceRunTest, TheBattleMenuListsTheBrawlAndAClickOnItsRowChoosesIt) {
  EXPECT_TRUE(reported("battle row Level 1")) << result().describe();
  EXPECT_TRUE(reported("battle row    The Brawl")) << result().describe();
  EXPECT_TRUE(reported("scenario name The Brawl")) << result().describe();
  EXPECT_TRUE(reported("world scenario Scenarios/s_Brawl.vmf")) << result().describe();
  EXPECT_TRUE(reported("menu selects    The Brawl")) << result().describe();
  EXPECT_TRUE(reported("vehicle button enabled")) << result().describe();
  EXPECT_TRUE(reported("scenario label The Brawl")) << result().describe();
  // The menu shows its rows: light text in the menu's box, none before.
  const Box menu = box("BattleRadioMenu");
  ASSERT_TRUE(menu.found) << result().describe();
  const auto light = [](const Rgb& p) { return p.r + p.g + p.b > 300.0f; };
  EXPECT_GT(count(shot("battle_scenarios"), menu.x0, menu.y0, menu.x1, menu.y1, light), 20);
  EXPECT_EQ(count(shot("player_made"), menu.x0, menu.y0, menu.x1, menu.y1, light), 0);
}

TEST_F(ScenarioChoiceRunTest, TheVehicleScreenShowsThePlayersSlotAndTheOfficialOnes) {
  const ScreenshotPixels& vehicles = shot("vehicle_screen");
  ASSERT_FALSE(vehicles.empty());
  for (int team = 1; team <= 2; ++team) {
    for (int slot = 1; slot <= 3; ++slot) {
      const std::string name = "VS_Slot_" + slotSuffix(team, slot);
      EXPECT_TRUE(reported("vehicle slot " + name)) << name << "\n" << result().describe();
      const Box at = box(name);
      ASSERT_TRUE(at.found) << name;
      // The Brawl's selection string gives the player slot 1_1 (a yellow
      // outline) and official vehicles in 1_2 and 2_1 (dark green).
      const bool official = (team == 1 && slot == 2) || (team == 2 && slot == 1);
      if (!official && !(team == 1 && slot == 1)) continue;
      const int outline = count(vehicles, at.x0, at.y0, at.x1, at.y1, [official](const Rgb& p) {
        if (official) return p.r < 40.0f && p.g > 100.0f && p.g < 160.0f && p.b < 40.0f;
        return p.r > 200.0f && p.g > 200.0f && p.b < 80.0f;
      });
      EXPECT_GT(outline, 20) << name;
    }
  }
}

// The longest vehicle name shows whole in each slot of the Brawl's: its
// text lit inside the name label's box, and nothing lit in the gap after
// the box, before the next slot's frame.
TEST_F(ScenarioChoiceRunTest, TheLongestVehicleNameShowsWholeInsideEachSlotsLabel) {
  const ScreenshotPixels& names = shot("long_names");
  ASSERT_FALSE(names.empty());
  const auto lit = [](const Rgb& p) { return p.g > 120.0f; };
  for (const std::string& suffix : {std::string("1_1"), std::string("1_2"), std::string("2_1")}) {
    const Box label = box("VS_SlotName_" + suffix);
    ASSERT_TRUE(label.found) << suffix << "\n" << result().describe();
    EXPECT_GT(count(names, label.x0, label.y0, label.x1, label.y1, lit), 100) << suffix;
    EXPECT_EQ(count(names, label.x1, label.y0, label.x1 + 2, label.y1, lit), 0) << suffix;
  }
}
