// The whole game as a new player plays it, in one run of the real program:
// the login of a new player "Ada", the Battle scenarios and the Brawl
// chosen through the console's controls, and a WheelM dragged from the
// vehicle holo box onto the player's slot. Targets are found through the
// component tree's own hit test; the game's state is read only to decide
// where to point and to check the results.
#include "consoleqv/HoloBox.h"
#include "consoleqv/HoloBrick.h"
#include "consoleqv/run/ScreenRun.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "gui/Label.h"
#include "gui/RadioMenu.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "match/MatchWorld.h"
#include "util/linux/vesk_paths.h"
#include "wiring/WiringState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;

constexpr const char* kWheelBrick = "Brick: Vehicles/WheelM.vmf";

bool modeActive(const char* mode) { return ComponentTree::getInstance()->isModeActive(mode); }

ConsoleComponent* component(const std::string& name) { return ComponentTree::getInstance()->findComponent(name); }

// The middle of the pixels inside the parent's box whose hit, by the tree's
// own hit test, names the wanted component or brick.
bool findByHit(const std::string& parent, const std::string& wanted, int& x, int& y) {
  ConsoleComponent* box = component(parent);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (box == nullptr || !pixelBox(*box, x0, y0, x1, y1)) return false;
  long sumX = 0, sumY = 0, hits = 0;
  for (int py = y0; py < y1; py += 2) {
    for (int px = x0; px < x1; px += 2) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      if (componentNameAtGuiPoint(gx, gy) != wanted) continue;
      sumX += px;
      sumY += py;
      ++hits;
    }
  }
  if (hits == 0) return false;
  x = static_cast<int>(sumX / hits);
  y = static_cast<int>(sumY / hits);
  return true;
}

// A press or release of the left button where the game's mouse is.
void pushLeftButton(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.type = event.type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

// A drag as a player makes it: the pointer to the source, a press, moves in
// steps (well past the drag threshold) to the target, a release there.
// Source and target pixels are looked up when the drag's steps run.
using PixelLookup = std::function<bool(int&, int&)>;
void addDrag(GameRun& run, const std::string& name, PixelLookup source, PixelLookup target,
             GameRun::Condition done) {
  auto from = std::make_shared<std::pair<int, int>>(-1, -1);
  run.step(name + "_grab",
           [source, from](GameRun& r) {
             if (!source(from->first, from->second)) {
               r.fact("drag " + std::string("source not found"));
               return;
             }
             r.pointAtPixel(from->first, from->second);
           },
           [from](GameRun& r) { return from->first >= 0 && r.inputDone() && r.passesInStep() > 1; });
  run.step(name + "_press", [](GameRun&) { pushLeftButton(true); }, [](GameRun& r) { return r.passesInStep() >= 2; });
  run.step(name + "_move",
           [target, from](GameRun& r) {
             int toX = 0, toY = 0;
             if (!target(toX, toY)) {
               r.fact("drag target not found");
               return;
             }
             for (int step = 1; step <= 8; ++step)
               r.pointAtPixel(from->first + (toX - from->first) * step / 8, from->second + (toY - from->second) * step / 8);
           },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  run.step(name, [](GameRun&) { pushLeftButton(false); },
           [done](GameRun& r) { return r.passesInStep() >= 2 && done(r); });
}

void noteSlots(GameRun& r) {
  for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
    r.fact("slot " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) +
           (slot.loaded ? " loaded" : " empty") + " type " + std::to_string(slot.type) + " points " +
           std::to_string(slot.pointTotal) + " " + slot.vmfPath);
  }
}

const qvtest::GameRunResult& playthrough() {
  static GameRun run("playthrough");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");  // the new player is made at the login screen
  // Errors, warnings, information and every queued event ('E').
  run.profileLine("errorLevel=ewiE");
  run.profileLine("user/rodevedod/world/randomseed=1");
  run.profileLine("user/rodevedod/world/clearColorR=0");
  run.profileLine("user/rodevedod/world/clearColorG=0");
  run.profileLine("user/rodevedod/world/clearColorB=0");

  // 1. Login.
  run.step("login_screen", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) { return GameRun::consoleShown(r) && modeActive("OptionsQuit") && r.inputDone(); });
  run.step("user_made",
           [](GameRun& r) {
             r.click("NewUserEditField");
             r.pressKey(SDLK_a, 'A');
             r.pressKey(SDLK_d, 'd');
             r.pressKey(SDLK_a, 'a');
             r.click("NewUserButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("UserList"));
             if (!r.inputDone() || list == nullptr || list->itemCount() == 0) return false;
             for (int row = 0; row < list->itemCount(); ++row) r.fact("user row " + list->itemText(row));
             r.fact("user list selects " + list->selectedText());
             return true;
           });
  run.step("logged_in", [](GameRun& r) { r.pressKey(SDLK_RETURN, '\r'); },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("ScenarioMode")) return false;
             struct stat info {};
             const std::string users = std::string(vesk_getprefsdir()) + "/Users";
             r.fact(std::string("users folder ") + (stat(users.c_str(), &info) == 0 ? "made" : "missing"));
             return true;
           });

  // 2. The scenario screen.
  run.step("battle_scenarios",
           [](GameRun& r) {
             r.click("NavScenarios");
             r.click("NavBattle");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("BattleScenarioMode") && r.passesInStep() > 2; });
  run.step("brawl_chosen",
           [](GameRun& r) {
             auto* menu = dynamic_cast<RadioMenu*>(component("BattleRadioMenu"));
             int row = -1;
             for (int each = 0; menu != nullptr && each < menu->itemCount(); ++each) {
               if (menu->itemText(each).find("The Brawl") != std::string::npos) row = each;
             }
             int x = 0, y = 0;
             if (row < 0 || !rowPixel(*menu, row, x, y)) {
               r.fact("no row The Brawl");
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             if (!r.inputDone() || name == nullptr || name->getText().empty() || r.passesInStep() < 3) return false;
             r.fact("scenario name " + name->getText());
             r.fact("world scenario " + MatchWorld::current().getCurrentScenarioVMF());
             noteSlots(r);
             for (const char* team : {"VS_SlotTeamPoint_1", "VS_SlotTeamPoint_2"})
               r.fact(std::string(team) + " reads " + labelText(team));
             ConsoleComponent* go = component("GoButton");
             r.fact(std::string("go button ") + (go == nullptr ? "missing" : go->isEnabled() ? "enabled" : "disabled"));
             return true;
           });

  // 3. The vehicle screen: a WheelM onto the player's slot.
  run.step("vehicle_screen",
           [](GameRun& r) {
             r.click("VehicleButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("VehicleMode") && r.passesInStep() > 3; });
  addDrag(run, "wheel_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kWheelBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            MatchMaker* maker = MatchMaker::getInstance();
            const MatchSlot* slot = maker->findSlot(1, 1);
            if (slot == nullptr || !slot->loaded) return r.passesInStep() > 20;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            maker->selectSlot(1, 1);
            r.fact("slot 1_1 holds " + maker->getCurrentVehicleName() + " kind " +
                   std::to_string(maker->getCurrentSlotType()) + " extends " + maker->getSlotExtends(1, 1));
            r.fact("slot 1_1 described " + maker->getCurrentVehicleDescription());
            for (const char* name : {"VS_Slot_1_1", "VS_Slot_1_2", "VS_Slot_2_1"}) noteBox(r, name);
            return true;
          });
  run.step("wheel_shown", nullptr, [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });

  // 4. The component screen: the drive onto the middle of the chassis grid.
  run.step("component_screen",
           [](GameRun& r) {
             r.click("ComponentButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("ComponentMode") && r.passesInStep() > 3; });
  addDrag(run, "drive_placed",
          [](int& x, int& y) { return findByHit("physHB", "PhysicalBrick.DriveUnit", x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VehiclePreview", x, y); },
          [](GameRun& r) {
            WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
            const int placed = state == nullptr ? -1 : state->getPlacedComponentCount();
            if (placed < 1 && r.passesInStep() <= 20) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            r.fact("grid holds " + std::to_string(placed));
            return true;
          });
  run.step("drive_shown", nullptr, [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
  return run.run();
}

class Playthrough : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return playthrough(); }
  void expectReported(const std::string& fact) { EXPECT_TRUE(result().reported(fact)) << fact << "\n" << result().describe(); }
};

}  // namespace

TEST_F(Playthrough, OneLoginMakesAndLogsInTheNewPlayer) {
  expectReported("user row Ada");
  expectReported("user list selects Ada");
  expectReported("users folder made");
  EXPECT_NE(result().log.find("Adding Event to queue: [Event: LoginNewUserCreated"), std::string::npos);
  EXPECT_NE(result().log.find("Adding Event to queue: [Event: LoginButtonClicked"), std::string::npos);
  EXPECT_NE(result().profile.find("lastLogin=Ada"), std::string::npos) << result().profile;
}

TEST_F(Playthrough, TwoTheBrawlIsChosenWithItsThreeSlots) {
  expectReported("scenario name The Brawl");
  expectReported("world scenario Scenarios/s_Brawl.vmf");
  expectReported("slot 1_1 empty");
  expectReported("slot 1_2 loaded type 2");
  expectReported("slot 2_1 loaded type 2");
  int slots = 0;
  std::map<std::string, int> points;
  for (const std::string& line : result().report) {
    std::istringstream words(line);
    std::string word, slot, state, type, pointsWord;
    int kind = 0, total = 0;
    if (words >> word >> slot >> state >> type >> kind >> pointsWord >> total && word == "slot" && type == "type") {
      ++slots;
      points[slot] = total;
    }
  }
  EXPECT_EQ(slots, 3) << result().describe();
  // Each team's label: the official vehicle's cost against the Brawl's
  // limit of 200 points a vehicle.
  expectReported("VS_SlotTeamPoint_1 reads Points: " + std::to_string(points["1_2"]) + "/200");
  expectReported("VS_SlotTeamPoint_2 reads Points: " + std::to_string(points["2_1"]) + "/200");
  EXPECT_GT(points["1_2"], 0);
  expectReported("go button disabled");
}

TEST_F(Playthrough, ThreeTheWheelMBrickMakesThePlayersVehicle) {
  expectReported("slot 1_1 holds Ada_WheelM kind 0 extends WheelM");
  expectReported("slot 1_1 described Created by Ada, based on WheelM.");
  EXPECT_NE(result().log.find("Adding Event to queue: [Event: VehicleCreatedUI"), std::string::npos) << result().describe();
  const ScreenshotPixels& pixels = shot("wheel_shown");
  ASSERT_FALSE(pixels.empty());
  const auto colour = [&](const std::string& slot, const Rgb& want) {
    const Box at = boxOf(result(), slot);
    return count(pixels, at.x0, at.y0, at.x1, at.y1, [&](const Rgb& p) { return near(p, want, 16); });
  };
  // The player's slot, chosen by the drop, keeps its yellow frame around
  // the WheelM tile inside the white highlight.
  EXPECT_GT(colour("VS_Slot_1_1", Rgb{255, 255, 0}), 20);
  EXPECT_GT(colour("VS_Slot_1_1", Rgb{255, 255, 255}), 20);
  EXPECT_GT(colour("VS_Slot_1_2", Rgb{0, 128, 0}), 20);
  EXPECT_GT(colour("VS_Slot_2_1", Rgb{0, 128, 0}), 20);
}

TEST_F(Playthrough, FourTheDriveIsPlacedOnTheChassisGrid) { expectReported("grid holds 1"); }

TEST_F(Playthrough, TheRunEndsCleanly) { expectCompleteRun("quit"); }
