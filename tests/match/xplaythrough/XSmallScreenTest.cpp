// A first start on a screen of 640 x 480, played through the X server: the
// window the game opens fits the screen and the profile keeps its size; a
// new player logs in, picks the Brawl, puts a HoverL in the slot, looks at
// the components and the wiring, goes back to the Scenarios screen (where
// Help opens that screen's page) and presses Go.
// Every step notes the buttons it needs that do not lie inside the window.
#include "PlaythroughSteps.h"
#include "app/GLDisplayManager.h"
#include "app/GameState.h"
#include "consoleqv/run/ScreenRun.h"
#include "construction/VehiclePreview.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "util/ConsoleCommand.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qvtest::GameRun;
using namespace screenrun;
using namespace playthrough;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr const char* kHoverBrick = "Brick: Vehicles/HoverL.vmf";

// Notes "<step> window <w>x<h>" and "<step> off screen <name>" for each
// named component that is missing or does not lie wholly in the window.
void noteOnScreen(GameRun& r, const std::string& step, const std::vector<std::string>& names) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  const int width = display->getWidth();
  const int height = display->getHeight();
  r.fact(step + " window " + std::to_string(width) + "x" + std::to_string(height));
  for (const std::string& name : names) {
    ConsoleComponent* found = component(name);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (found == nullptr || !pixelBox(*found, x0, y0, x1, y1) || x0 < 0 || y0 < 0 || x1 > width || y1 > height) {
      r.fact(step + " off screen " + name);
    }
  }
}

GameRun::Condition shownIn(const char* mode, std::string step, std::vector<std::string> names) {
  return [mode, step, names](GameRun& r) {
    if (!r.inputDone() || !modeActive(mode) || r.passesInStep() <= 3) return false;
    noteOnScreen(r, step, names);
    return true;
  };
}

GameRun::Action clickThen(std::vector<std::string> targets) {
  return [targets](GameRun& r) {
    for (const std::string& target : targets) r.click(target);
    r.pointAtPixel(kScreenWidth - 10, kScreenHeight / 2);
  };
}

const std::vector<std::string> kShellButtons = {"NavQuit", "NavHelp", "NavScenarios", "CommandConsole"};

std::vector<std::string> with(std::vector<std::string> names) {
  names.insert(names.end(), kShellButtons.begin(), kShellButtons.end());
  return names;
}

const qvtest::GameRunResult& smallScreen() {
  static GameRun run("xsmallscreen");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  run.throughXServer();
  run.passLimit(2000);
  // A first start: no resolution stored. In a window, where the server's
  // pointer is the game's.
  run.profileLine("fullscreen=0");
  run.profileLine("errorLevel=ewi");
  run.profileLine("clearColorR=0");
  run.profileLine("clearColorG=0");
  run.profileLine("clearColorB=0");

  addNewPlayer(run, "Ada", 3);
  run.step("login_buttons", nullptr, shownIn("OptionsQuit", "login", with({"NewUserEditField", "NewUserButton", "LoginButton"})));
  run.step("logged_in", [](GameRun& r) { r.pressKey(SDLK_RETURN, '\r'); },
           shownIn("ScenarioMode", "scenarios", with({"NavBattle", "NavTutorial", "GoButton", "VehicleButton"})));
  addCategory(run, "battle_scenarios", "Battle");
  run.step("brawl_chosen", clickMenuRow("BattleRadioMenu", "The Brawl"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             if (!r.inputDone() || name == nullptr || name->getText() != "The Brawl" || r.passesInStep() < 3) return false;
             noteOnScreen(r, "brawl", with({"BattleRadioMenu", "ScenarioName", "GoButton", "VehicleButton"}));
             return true;
           });
  run.step("vehicle_screen", clickThen({"VehicleButton"}),
           shownIn("VehicleMode", "vehicles",
                   with({"VS_Slot_1_1", "vehicleHB", "VehicleName", "ComponentButton", "WiringButton", "DeleteVehicle",
                         "ClearSlot", "GoButton"})));
  addDrag(run, "hover_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kHoverBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
            if (slot == nullptr || !slot->loaded) return r.passesInStep() > 20;
            r.fact("slot 1_1 holds " + slot->vmfPath);
            return true;
          });
  run.step("component_screen", clickThen({"ComponentButton"}),
           [names = with({"physHB", "DeleteComponent", "NavVehicles"})](GameRun& r) {
             if (!shownIn("ComponentMode", "components", names)(r)) return false;
             // The chassis as the preview draws it.
             auto* preview = dynamic_cast<VehiclePreview*>(component("VehiclePreview"));
             VehiclePreview::Area area;
             if (preview == nullptr || !preview->drawnArea(area)) {
               r.fact("components off screen VehiclePreview");
               return true;
             }
             float x0 = area.x0, y0 = area.z0, x1 = area.x1, y1 = area.z1;
             guiUnitsToPixels(x0, y0);
             guiUnitsToPixels(x1, y1);
             if (x0 < 0 || y0 < 0 || x1 > kScreenWidth || y1 > kScreenHeight) r.fact("components off screen chassis");
             return true;
           });
  run.step("wiring_screen", clickThen({"NavVehicles", "WiringButton"}),
           shownIn("WiringMode", "wiring", with({"WiringPanel", "logHB", "NavVehicles"})));
  // Back on the Scenarios screen after the others, with Tutorial chosen,
  // Help opens a page of that screen.
  run.step("scenarios_again", clickThen({"NavScenarios", "NavTutorial"}),
           shownIn("TutorialScenarioMode", "tutorial", with({"GoButton"})));
  run.step("help_open", clickThen({"NavHelp"}),
           [](GameRun& r) {
             if (!r.inputDone() || !GameRun::rootActive("HelpLayout") || r.passesInStep() < 3) return false;
             auto* topics = dynamic_cast<DropdownList*>(component("HelpLayoutComponentName"));
             r.fact("help shows " + (topics != nullptr ? topics->selectedText() : std::string("<no list>")));
             noteOnScreen(r, "help", {"HelpLayoutCloseButton", "HelpLayoutNextPageButton", "HelpLayoutTextField"});
             return true;
           });
  run.step("help_closed", clickThen({"HelpLayoutCloseButton"}),
           [](GameRun& r) { return r.inputDone() && !GameRun::rootActive("HelpLayout") && r.passesInStep() > 2; });
  // Go on the Brawl, as the player left it chosen.
  addCategory(run, "battle_again", "Battle");
  run.step("brawl_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) { return r.inputDone() && GameState::getMode() == GameState::kInGame; });
  run.step("brawl_start", nullptr, [](GameRun& r) {
    if (!matchStarted()) return false;
    r.fact("match started");
    return true;
  });
  return run.run();
}

class XSmallScreen : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return smallScreen(); }
};

}  // namespace

TEST_F(XSmallScreen, AFirstStartFitsTheScreenKeepsItsSizeAndEveryButtonIsOnScreen) {
  expectCompleteRun("brawl_start");
  EXPECT_NE(result().profile.find("resolution=640x480"), std::string::npos) << result().profile;
  int windows = 0;
  for (const std::string& line : result().report) {
    EXPECT_EQ(line.find(" off screen "), std::string::npos) << line;
    if (line.find(" window ") != std::string::npos) {
      ++windows;
      EXPECT_NE(line.find(" window 640x480"), std::string::npos) << line;
    }
  }
  EXPECT_GE(windows, 8) << result().describe();
  EXPECT_TRUE(result().reported("slot 1_1 holds Vehicles/HoverL.vmf")) << result().describe();
  // Help opens a page of the screen on show, not of the screen before.
  EXPECT_FALSE(result().reported("help shows The Vehicles screen")) << result().describe();
  EXPECT_FALSE(result().reported("help shows The Wiring screen")) << result().describe();
  EXPECT_TRUE(result().reported("help shows Tutorial scenarios") || result().reported("help shows Scenarios and results"))
      << result().describe();
  EXPECT_TRUE(result().reported("match started")) << result().describe();
}
