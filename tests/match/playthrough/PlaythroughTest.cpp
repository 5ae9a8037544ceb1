// The whole game as a new player plays it, in one run of the real program:
// the login of a new player "Ada", the Battle scenarios and the Brawl
// chosen through the console's controls, a WheelM dragged from the vehicle
// holo box onto the player's slot, the drive placed on its chassis grid, a
// timer wired to the drive, the Brawl played from the go button to its
// result and back, then the Sprint raced with the vehicle the Brawl
// compiled, and the Final Showdown found unlocked. Then the user record as
// the game left it, and two more starts in the same home: Ada logging in
// again, and a new player "Bob" logging in first. Targets are found
// through the component tree's own hit test; the game's state is read only
// to decide where to point and to check the results. The run quits last:
// later steps go before "quit".
#include "PlaythroughSteps.h"
#include "app/Countdown.h"
#include "app/GameState.h"
#include "consoleqv/ConsoleToggler.h"
#include "consoleqv/holobox/HoloBox.h"
#include "consoleqv/holobox/HoloBrick.h"
#include "consoleqv/run/ScreenRun.h"
#include "construction/VehiclePreview.h"
#include "screens/wiring/WiringPanel.h"
#include "graphics/Camera.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "gui/Label.h"
#include "gui/RadioMenu.h"
#include "gui/TextBoxPeer.h"
#include "gui/TextComponent.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "match/MatchWorld.h"
#include "match/UserRecord.h"
#include "support/TestHome.h"
#include "util/Random.h"
#include "util/linux/vesk_paths.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "wiring/APGrid.h"
#include "wiring/APGridList.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringState.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"
#include "world/UnaryObjectFunctorBase.h"
#include "world/Vehicle.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;
using namespace playthrough;

constexpr const char* kWheelBrick = "Brick: Vehicles/WheelM.vmf";

constexpr const char* kTimerBrick = "LogicalBrick.Timer";
constexpr const char* kPanel = "WiringPanel";

// The tile of the vehicle's first logic component (the timer) or of its
// first placed component (the drive), as the panel's hit test names it.
std::string tileOf(bool logic) {
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  if (state == nullptr) return std::string();
  if (logic) return state->getLogicComponentCount() > 0 ? WiringPanel::tileName(state->getLogicProxy(0)->getID()) : "";
  return state->getPlacedComponentCount() > 0 ? WiringPanel::tileName(state->getPlacedComponent(0)->getID()) : "";
}

bool findTile(bool logic, int& x, int& y) {
  const std::string tile = tileOf(logic);
  return !tile.empty() && findByHit(kPanel, tile, x, y);
}

// Notes "box <what> x0 y0 x1 y1": the pixels of the parent's box whose hit
// names the wanted tile or brick.
void noteHitBox(GameRun& r, const std::string& what, const std::string& parent, const std::string& tile) {
  ConsoleComponent* panel = component(parent);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (tile.empty() || panel == nullptr || !pixelBox(*panel, x0, y0, x1, y1)) {
    r.fact("no " + what);
    return;
  }
  int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      if (componentNameAtGuiPoint(gx, gy) != tile) continue;
      minX = std::min(minX, px);
      minY = std::min(minY, py);
      maxX = std::max(maxX, px);
      maxY = std::max(maxY, py);
    }
  }
  if (maxX < minX) {
    r.fact("no " + what);
    return;
  }
  r.fact("box " + what + " " + std::to_string(minX) + " " + std::to_string(minY) + " " + std::to_string(maxX + 1) +
         " " + std::to_string(maxY + 1));
}

void noteTileBox(GameRun& r, const std::string& what, bool logic) { noteHitBox(r, what, kPanel, tileOf(logic)); }

constexpr const char* kPlayerVehicle = "Vehicles/Ada/Ada_WheelM";
// A match of up to a minute of play, at 20 passes a second.
constexpr int kMatchPasses = 1500;

// The camera of the match's first frame, for the empty arena after it.
Camera* startCamera() {
  static Camera camera;
  return &camera;
}

void noteSlotTotals(GameRun& r) {
  for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
    r.fact("totals " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) + " " +
           std::to_string(slot.pointTotal) + " " + std::to_string(slot.weightTotal));
  }
}

// Notes "box preview x0 y0 x1 y1", the pixels the preview covers with the
// current chassis (its drawn area), and "box cells x0 y0 x1 y1", those of
// them whose hit names the preview or its grid and over which the grid's
// own mapping finds an occupied cell.
void noteOccupiedCells(GameRun& r) {
  auto* preview = dynamic_cast<VehiclePreview*>(component("VehiclePreview"));
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  VehiclePreview::Area area;
  if (preview == nullptr || state == nullptr || !preview->drawnArea(area)) {
    r.fact("no chassis grid");
    return;
  }
  float left = area.x0, top = area.z0, right = area.x1, bottom = area.z1;
  guiUnitsToPixels(left, top);
  guiUnitsToPixels(right, bottom);
  const APGridList& grids = state->getGridList();
  // Pixel boxes as x0 y0 x1 y1: the drawn area, then the occupied cells,
  // widened from empty.
  int box[2][4] = {{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                    static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))},
                   {GameRun::kWidth, GameRun::kHeight, 0, 0}};
  for (int py = std::max(0, box[0][1]); py < std::min(GameRun::kHeight, box[0][3]); ++py) {
    for (int px = std::max(0, box[0][0]); px < std::min(GameRun::kWidth, box[0][2]); ++px) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      const std::string hit = componentNameAtGuiPoint(gx, gy);
      if (hit != preview->getName() && hit != construction::VisibleGrid::kName) continue;
      gx = static_cast<float>(px);
      gy = static_cast<float>(py);
      preview->getGrid().pixelsToGrid(gx, gy);
      bool occupied = false;
      for (int index = 0; index < grids.size() && !occupied; ++index) occupied = grids.getGrid(index)->isOccupied(gx, gy);
      if (!occupied) continue;
      int* b = box[1];
      b[0] = std::min(b[0], px);
      b[1] = std::min(b[1], py);
      b[2] = std::max(b[2], px + 1);
      b[3] = std::max(b[3], py + 1);
    }
  }
  const char* names[2] = {"preview", "cells"};
  for (int which = 0; which < 2; ++which) {
    const int* b = box[which];
    if (b[2] <= b[0]) {
      r.fact(std::string("no ") + names[which]);
      continue;
    }
    r.fact(std::string("box ") + names[which] + " " + std::to_string(b[0]) + " " + std::to_string(b[1]) + " " +
           std::to_string(b[2]) + " " + std::to_string(b[3]));
  }
}

// --- The Race, the unlock, the user record and the later starts.

constexpr const char* kCompiledVehicleBrick = "Brick: Vehicles/Ada/Ada_WheelM.vmf";
constexpr const char* kFinalTitle = "Final Showdown";
const char* const kScenarioMenus[] = {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu",
                                      "TutorialRadioMenu"};

// The steps of a start of the game with players already made: the login
// screen, noting the list of players and the one selected.
void addLoginScreen(GameRun& run, const std::string& name) {
  run.step(name, [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("UserList"));
             if (!GameRun::consoleShown(r) || !modeActive("OptionsQuit") || !r.inputDone() || list == nullptr ||
                 r.passesInStep() < 3)
               return false;
             for (int row = 0; row < list->itemCount(); ++row) r.fact("user row " + list->itemText(row));
             r.fact("user list selects " + list->selectedText());
             return true;
           });
}

// After a login: who is logged in, and the rows of every scenario menu.
bool loggedInWithMenus(GameRun& r) {
  if (!r.inputDone() || !modeActive("ScenarioMode") || r.passesInStep() < 3) return false;
  r.fact("logged in " + UserRecord::getInstance()->getCurrentUserName());
  for (const char* menu : kScenarioMenus) noteMenuRows(r, menu);
  noteBinRows(r, "vehicleHB");
  return true;
}

const qvtest::GameRunResult& playthrough() {
  static GameRun run("playthrough");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");  // the new player is made at the login screen
  // The matches are played out in the run: a minute of play is 1200 passes.
  run.passLimit(4000);
  // Errors, warnings, information, the scripts' own lines ('z', the
  // scenario's result) and every queued event ('E').
  run.profileLine("errorLevel=ewizE");
  // The profile holds a setting under the last part of its key: these are
  // "user/rodevedod/world/randomseed", which fixes the generator the go
  // button draws the match's seed from, and the world's clear colour.
  run.profileLine("randomseed=1");
  run.profileLine("clearColorR=0");
  run.profileLine("clearColorG=0");
  run.profileLine("clearColorB=0");

  // 1. Login.
  addNewPlayer(run, "Ada", 0);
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
            MatchMaker* maker = MatchMaker::getInstance();
            WiringState* state = maker->getCurrentWiringState();
            const int placed = state == nullptr ? -1 : state->getPlacedComponentCount();
            if (placed < 1 && r.passesInStep() <= 20) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            r.fact("grid holds " + std::to_string(placed));
            if (PhysicalProxy* drive = placed > 0 ? state->getPlacedComponent(0) : nullptr) {
              r.fact("drive costs " + std::to_string(drive->getPointCost()) + " weighs " +
                     std::to_string(drive->getWeight()));
            }
            noteSlotTotals(r);
            return true;
          });
  run.step("drive_shown", nullptr,
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() <= 2) return false;
             for (const char* label : {"VS_SlotPointWeight_1_1", "CSSVehiclePointWeightAndLimitsLabel"})
               r.fact(std::string(label) + " reads " + labelText(label));
             noteOccupiedCells(r);
             return true;
           });

  // 5. The wiring screen: a timer onto the panel, then a wire from the
  // timer's tile to the drive's.
  run.step("back_to_vehicle",
           [](GameRun& r) {
             r.click("NavVehicles");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("VehicleMode") && r.passesInStep() > 3; });
  run.step("wiring_screen",
           [](GameRun& r) {
             r.click("WiringButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("WiringMode") && r.passesInStep() > 3; });
  addTimerDrop(run, "timer_dropped");
  addDrag(run, "wire_made", [](int& x, int& y) { return findTile(true, x, y); },
          [](int& x, int& y) { return findTile(false, x, y); },
          [](GameRun& r) {
            WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
            const int wires = state == nullptr ? 0 : state->getWireCount();
            if (wires < 1 && r.passesInStep() <= 20) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            for (int index = 0; index < wires; ++index) {
              const LogicalWire& wire = state->getWire(index);
              r.fact("wire " + wire.getName() + " from " + wire.getSourceName() + " to " + wire.getDestName() +
                     " event " + wire.getSourceEvent() + " property " + wire.getDestProp() + " type " +
                     std::string(1, static_cast<char>(wire.getWireType())));
            }
            return true;
          });
  run.step("wire_shown", nullptr,
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() <= 2) return false;
             noteBox(r, kPanel);
             noteTileBox(r, "timer_tile", true);
             noteTileBox(r, "drive_tile", false);
             noteHitBox(r, "timer_brick", "logHB", kTimerBrick);
             return true;
           });

  // 6. The Battle: go, the match to its result, back to the scenarios.
  run.step("go_enabled", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) {
             ConsoleComponent* go = component("GoButton");
             if (!r.inputDone() || go == nullptr || (!go->isEnabled() && r.passesInStep() <= 20)) return false;
             r.fact(std::string("go button ") + (go->isEnabled() ? "enabled" : "disabled"));
             return true;
           });
  run.step("go_pressed", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) {
             if (!r.inputDone() || GameState::getMode() != GameState::kInGame) return false;
             for (const char* extension : {".wst", ".ice", ".vmf"}) {
               struct stat info {};
               const std::string path = std::string(kPlayerVehicle) + extension;
               r.fact(std::string("vehicle file ") + path + (stat(path.c_str(), &info) == 0 ? " made" : " missing"));
             }
             const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
             r.fact("slot 1_1 class " + (slot == nullptr ? std::string("<none>") : slot->vmfPath));
             return true;
           });
  // The first frame of the match after the count, with the console gone.
  run.step("match_start", nullptr,
           [](GameRun& r) {
             if (GameState::getMode() != GameState::kInGame || Countdown::getInstance()->isCounting() ||
                 GameRun::rootActive(Countdown::kLayoutName) || GameRun::fadeState() != ConsoleToggler::Hidden)
               return false;
             *startCamera() = World::getInstance()->getCamera();
             r.fact("vehicles in the arena " + std::to_string(vehicleCount()));
             noteVehicles(r);
             return true;
           });
  // The middle of the match: a round that has flown a few frames.
  run.step("match_round", nullptr,
           [](GameRun& r) {
             static int seen = 0;
             seen = roundsInFlight() > 0 ? seen + 1 : 0;
             if (seen < 3 || GameState::getMode() != GameState::kInGame) return false;
             r.fact("round in flight, vehicles " + std::to_string(vehicleCount()));
             return true;
           },
           kMatchPasses);
  run.step("match_result", nullptr,
           [](GameRun& r) {
             if (!GameRun::rootActive("EndGameLayout") || r.passesInStep() < 3) return false;
             noteBox(r, "EndGameWinLoseTieButton");
             noteBox(r, "EndGameScenarioMessageText");
             r.fact(completionOnDisk("s_Brawl", "Brawl"));
             return true;
           },
           kMatchPasses);
  run.step("back_to_scenarios", leaveResults,
           [](GameRun& r) {
             if (!backInConsole(r)) return false;
             r.fact(std::string("results left for the ") +
                    (modeActive("ScenarioMode") && !modeActive("WiringMode") ? "scenario screen" : "wiring screen"));
             r.fact("vehicles after the match " + std::to_string(vehicleCount()));
             auto* menu = dynamic_cast<RadioMenu*>(component("BattleRadioMenu"));
             for (int row = 0; menu != nullptr && row < menu->itemCount(); ++row)
               r.fact("battle row [" + menu->itemText(row) + "]");
             return true;
           });
  // The arena left behind, from the camera of the match's first frame.
  run.step("arena_empty",
           [](GameRun& r) { r.worldShot("arena_empty", *startCamera(), {"EndGameLayout", "ConsoleLayout"}); },
           [](GameRun& r) { return r.passesInStep() >= 2; });


  // 7. The Race: the Sprint, the vehicle compiled for the Brawl in the
  // player's slot, no weapon offered, and the race won.
  run.step("race_scenarios",
           [](GameRun& r) {
             r.click("NavScenarios");
             r.click("NavRace");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("RaceScenarioMode") && r.passesInStep() > 2; });
  run.step("sprint_chosen", clickMenuRow("RaceRadioMenu", "Sprint"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             if (!r.inputDone() || name == nullptr || name->getText() != "Sprint" || r.passesInStep() < 3) return false;
             r.fact("sprint name " + name->getText());
             r.fact("sprint world scenario " + MatchWorld::current().getCurrentScenarioVMF());
             for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
               r.fact("sprint slot " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) +
                      (slot.loaded ? " loaded " : " empty ") + slot.vmfPath);
             }
             return true;
           });
  run.step("sprint_vehicle_screen",
           [](GameRun& r) {
             r.click("VehicleButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("VehicleMode") || r.passesInStep() <= 3) return false;
             noteBinRows(r, "vehicleHB");
             // The class the bin's brick of the vehicle holds: the one the
             // go button compiled (drive and timer), not the one the vehicle
             // screen compiled before the wiring.
             auto* brick = dynamic_cast<HoloBrick*>(component(kCompiledVehicleBrick));
             VirtualMachine* vm = brick != nullptr && brick->getProxy() ? brick->getProxy()->getVM() : nullptr;
             if (vm != nullptr) {
               ICEfunc<std::string> listed(vm, "specifyComponents");
               r.fact("bin brick lists " + (listed.succeeded() ? listed.getResult() : std::string("nothing")));
             }
             return true;
           });
  // The compiled vehicle is in a row of its own: the pick row's list
  // opened, and that row picked.
  run.step("bin_rows_listed",
           [](GameRun& r) {
             int x = 0, y = 0;
             if (!findByHit("vehicleHBPickRow", "vehicleHBPickRow.button", x, y)) {
               r.fact("no pick row button");
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("vehicleHBPickRow"));
             if (!r.inputDone() || list == nullptr || list->listBox()->isHidden() || r.passesInStep() < 2) return false;
             for (int row = 0; row < list->itemCount(); ++row) r.fact("pick row " + list->itemText(row));
             return true;
           });
  run.step("bin_row_picked",
           [](GameRun& r) {
             const int row = binRowOf("vehicleHB", kCompiledVehicleBrick);
             int x = 0, y = 0;
             if (row < 0 || !listRowPixel("vehicleHBPickRow", row, x, y)) {
               r.fact("no row of the bin holds " + std::string(kCompiledVehicleBrick));
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             int x = 0, y = 0;
             // The box scrolls to the row for a few frames: done when the
             // brick stands in the middle of the box's height.
             ConsoleComponent* bin = component("vehicleHB");
             int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             if (!r.inputDone() || bin == nullptr || !pixelBox(*bin, x0, y0, x1, y1) ||
                 !findByHit("vehicleHB", kCompiledVehicleBrick, x, y) || std::abs(y - (y0 + y1) / 2) > 3)
               return false;
             r.fact("bin shows " + std::string(kCompiledVehicleBrick));
             return true;
           });
  addDrag(run, "sprint_vehicle_dropped",
          [](int& x, int& y) { return findByHit("vehicleHB", kCompiledVehicleBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            MatchMaker* maker = MatchMaker::getInstance();
            const MatchSlot* slot = maker->findSlot(1, 1);
            if (slot == nullptr || !slot->loaded) return r.passesInStep() > 20;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            maker->selectSlot(1, 1);
            r.fact("sprint slot 1_1 holds " + maker->getCurrentVehicleName() + " kind " +
                   std::to_string(maker->getCurrentSlotType()) + " class " + slot->vmfPath);
            r.fact("sprint totals 1_1 " + std::to_string(slot->pointTotal) + " " + std::to_string(slot->weightTotal));
            // What the vehicle's wiring document holds, as the slot read it.
            WiringState* state = maker->getCurrentWiringState();
            for (int index = 0; state != nullptr && index < state->getPlacedComponentCount(); ++index) {
              const PhysicalProxy* part = state->getPlacedComponent(index);
              r.fact("sprint part " + part->getClassName() + " " + std::to_string(part->getPointCost()) + " " +
                     std::to_string(part->getWeight()));
            }
            for (int index = 0; state != nullptr && index < state->getLogicComponentCount(); ++index) {
              const LogicalProxy* part = state->getLogicProxy(index);
              r.fact("sprint part " + part->getClassName() + " " + std::to_string(part->getPointCost()) + " " +
                     std::to_string(part->getWeight()));
            }
            return true;
          });
  run.step("sprint_vehicle_shown", nullptr,
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() <= 2) return false;
             r.fact("sprint VS_SlotPointWeight_1_1 reads " + labelText("VS_SlotPointWeight_1_1"));
             r.fact("sprint VS_SlotName_1_2 reads [" + labelText("VS_SlotName_1_2") + "]");
             for (const char* name : {"VS_Slot_1_2", "VS_Slot_2_1"}) noteBox(r, name);
             return true;
           });
  run.step("sprint_component_screen",
           [](GameRun& r) {
             r.click("ComponentButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("ComponentMode") || r.passesInStep() <= 3) return false;
             noteBinRows(r, "physHB");
             auto* list = dynamic_cast<DropdownList*>(component("physHBPickRow"));
             for (int row = 0; list != nullptr && row < list->itemCount(); ++row)
               r.fact("parts pick row " + list->itemText(row));
             return true;
           });
  run.step("sprint_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) { return r.inputDone() && GameState::getMode() == GameState::kInGame; });
  run.step("sprint_start", nullptr,
           [](GameRun& r) {
             if (!matchStarted()) return false;
             *raceCamera() = World::getInstance()->getCamera();
             sprintStartX() = teamX(1, 0.0f);
             r.fact("sprint vehicles " + std::to_string(vehiclePlaces().size()));
             noteVehiclePlaces(r, "sprint start");
             r.fact("sprint finish at " + std::to_string(finishX()));
             return true;
           });
  // Halfway down the straight for the player's vehicle.
  run.step("sprint_middle", nullptr,
           [](GameRun& r) {
             if (GameState::getMode() != GameState::kInGame) return true;
             const float start = sprintStartX();
             const float player = teamX(1, start);
             if (player < (start + finishX()) / 2) return false;
             noteVehiclePlaces(r, "sprint middle");
             return true;
           },
           kMatchPasses);
  run.step("sprint_result", nullptr,
           [](GameRun& r) {
             if (!GameRun::rootActive("EndGameLayout") || r.passesInStep() < 3) return false;
             if (auto* text = dynamic_cast<TextComponent*>(component("EndGameScenarioMessageText"))) {
               std::string shown = text->getPeer().getText();
               std::replace(shown.begin(), shown.end(), '\n', '|');
               r.fact("sprint results read [" + shown + "]");
             }
             r.fact(completionOnDisk("s_Sprint", "Sprint"));
             return true;
           },
           kMatchPasses);
  run.step("sprint_back", leaveResults,
           [](GameRun& r) {
             if (!backInConsole(r)) return false;
             noteMenuRows(r, "RaceRadioMenu");
             return true;
           });
  // The track left behind, from the camera of the race's first frame.
  run.step("track_empty",
           [](GameRun& r) { r.worldShot("track_empty", *raceCamera(), {"EndGameLayout", "ConsoleLayout"}); },
           [](GameRun& r) { return r.passesInStep() >= 2; });

  // 8. The unlock: the final scenario on its own level of the Battle menu.
  addCategory(run, "final_offered", "Battle");
  run.step("final_listed", nullptr,
           [](GameRun& r) {
             if (r.passesInStep() < 2) return false;
             noteMenuRows(r, "BattleRadioMenu");
             auto* menu = dynamic_cast<RadioMenu*>(component("BattleRadioMenu"));
             for (int row = 0; menu != nullptr && row < menu->itemCount(); ++row) {
               int x = 0, y = 0;
               if (rowPixel(*menu, row, x, y)) r.fact("battle row " + std::to_string(row) + " at " + std::to_string(y));
             }
             noteBox(r, "BattleRadioMenu");
             return true;
           });
  run.step("final_chosen", clickMenuRow("BattleRadioMenu", kFinalTitle),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             if (!r.inputDone() || name == nullptr || name->getText() != kFinalTitle || r.passesInStep() < 3) return false;
             r.fact("final name " + name->getText());
             r.fact("final world scenario " + MatchWorld::current().getCurrentScenarioVMF());
             for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
               r.fact("final slot " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) +
                      (slot.loaded ? " loaded type " : " empty type ") + std::to_string(slot.type) + " " + slot.vmfPath);
             }
             ConsoleComponent* go = component("GoButton");
             r.fact(std::string("final go button ") +
                    (go == nullptr ? "missing" : go->isEnabled() ? "enabled" : "disabled"));
             return true;
           });
  run.step("final_slots",
           [](GameRun& r) {
             r.click("VehicleButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("VehicleMode") || r.passesInStep() <= 3) return false;
             for (const char* name : {"VS_Slot_1_1", "VS_Slot_1_2", "VS_Slot_2_1", "VS_Slot_2_2"}) noteBox(r, name);
             return true;
           });

  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
  return run.run();
}

// What the first run left in its home, read while the home is there: the
// user file, the names in the users' folder and the vehicle's wiring
// document.
struct LeftBehind {
  std::string record;
  std::vector<std::string> usersFolder;
  std::string wiring;
};

// The three starts of the game in one home: the playthrough, a second
// start in which Ada logs in again, and a third in which a new player logs
// in first.
struct Starts {
  const qvtest::GameRunResult* first = nullptr;
  const qvtest::GameRunResult* second = nullptr;
  const qvtest::GameRunResult* third = nullptr;
  LeftBehind left;
};

void scriptSecondStart(GameRun& run) {
  addLoginScreen(run, "login_screen");
  run.step("ada_logged_in",
           [](GameRun& r) {
             r.click("LoginButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           loggedInWithMenus);
  addCategory(run, "battle_menu", "Battle");
  addCategory(run, "race_menu", "Race");
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
}

void scriptThirdStart(GameRun& run) {
  addLoginScreen(run, "login_screen");
  run.step("bob_made",
           [](GameRun& r) {
             typePlayerName(r, "Bob");
             r.click("NewUserButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("UserList"));
             if (!r.inputDone() || list == nullptr || list->selectedText() != "Bob") return false;
             r.fact("user list selects " + list->selectedText());
             return true;
           });
  run.step("bob_logged_in", [](GameRun& r) { r.pressKey(SDLK_RETURN, '\r'); }, loggedInWithMenus);
  addCategory(run, "battle_menu", "Battle");
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
}

const Starts& starts() {
  static Starts all;
  if (all.first != nullptr) return all;
  all.first = &playthrough();
  // The home and the game folder live as long as the test that made them:
  // what the later checks need of them is read now, and the later starts
  // play in them now.
  const std::string prefs = all.first->home + "/.vesk/quintaver";
  all.left.record = qvtest::readFile(prefs + "/Users/Ada.usr");
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(prefs + "/Users", missing))
    all.left.usersFolder.push_back(entry.path().filename().string());
  all.left.wiring = qvtest::readFile(all.first->gameFolder + "/" + kPlayerVehicle + ".wst");
  static GameRun second("playthrough/second_start");
  scriptSecondStart(second.again(*all.first));
  all.second = &second.run();
  static GameRun third("playthrough/third_start");
  scriptThirdStart(third.again(*all.first));
  all.third = &third.run();
  return all;
}

class Playthrough : public ScreenRunTest {
protected:
  // The later starts play in the first run's home: they run with it.
  const qvtest::GameRunResult& result() override { return *starts().first; }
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
  // Up to the end of the login's loading, every class the screens list
  // answers every method they ask of it.
  const size_t login = result().log.find("LoginUserChanged");
  ASSERT_NE(login, std::string::npos);
  const std::string startAndLogin = result().log.substr(0, result().log.find("ConsoleFinishLoadingUI", login));
  EXPECT_EQ(startAndLogin.find("Method not found"), std::string::npos)
      << startAndLogin.substr(startAndLogin.find("Method not found"), 200);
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

namespace {

// A number the report gives after a prefix, -1 when none.
int reportedNumber(const qvtest::GameRunResult& run, const std::string& prefix, int index = 0) {
  for (const std::string& line : run.report) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::istringstream words(line.substr(prefix.size()));
    int value = -1;
    for (int each = 0; each <= index; ++each) {
      if (!(words >> value)) return -1;
    }
    return value;
  }
  return -1;
}

int reportedCount(const std::string& prefix) {
  return static_cast<int>(std::count_if(playthrough().report.begin(), playthrough().report.end(),
                                        [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; }));
}

}  // namespace

TEST_F(Playthrough, FourTheDriveIsPlacedOnTheChassisGrid) {
  expectReported("grid holds 1");
  const int cost = reportedNumber(result(), "drive costs ");
  const int weight = reportedNumber(result(), "drive costs " + std::to_string(cost) + " weighs ");
  ASSERT_GT(cost, 0) << result().describe();
  ASSERT_GT(weight, 0) << result().describe();
  const std::string totals = std::to_string(cost) + " " + std::to_string(weight);
  expectReported("totals 1_1 " + totals);
  expectReported("VS_SlotPointWeight_1_1 reads P:" + std::to_string(cost) + " W:" + std::to_string(weight));
  // What the team's limits leave the player's vehicle: the Brawl's 200
  // points and 5000 weight less the teammate's.
  const int teammatePoints = reportedNumber(result(), "totals 1_2 ");
  const int teammateWeight = reportedNumber(result(), "totals 1_2 ", 1);
  ASSERT_GT(teammatePoints, 0) << result().describe();
  expectReported("CSSVehiclePointWeightAndLimitsLabel reads Points:" + std::to_string(cost) + "/" +
                 std::to_string(200 - teammatePoints) + " Weight:" + std::to_string(weight) + "/" +
                 std::to_string(5000 - teammateWeight));
  // The grid's blue cell outlines, and the drive's cells outlined white
  // (it is the selected component after the drop).
  const ScreenshotPixels& pixels = shot("drive_shown");
  ASSERT_FALSE(pixels.empty());
  const Box preview = boxOf(result(), "preview");
  const Box cells = boxOf(result(), "cells");
  ASSERT_TRUE(preview.found && cells.found) << result().describe();
  const int blue = count(pixels, preview.x0, preview.y0, preview.x1, preview.y1,
                         [](const Rgb& p) { return near(p, Rgb{0, 0, 255}, 16); });
  const int white = count(pixels, cells.x0, cells.y0, cells.x1, cells.y1,
                          [](const Rgb& p) { return near(p, Rgb{255, 255, 255}, 16); });
  EXPECT_GT(blue, 200) << "blue cell outlines";
  // The preview's area holds all it draws: nothing of the chassis or the
  // grid in a band round it.
  const int band = 10, gap = 2;
  const int blueAround =
      count(pixels, preview.x0 - band, preview.y0 - band, preview.x1 + band, preview.y1 + band,
            [](const Rgb& p) { return near(p, Rgb{0, 0, 255}, 16); }) -
      count(pixels, preview.x0 - gap, preview.y0 - gap, preview.x1 + gap, preview.y1 + gap,
            [](const Rgb& p) { return near(p, Rgb{0, 0, 255}, 16); });
  EXPECT_EQ(blueAround, 0) << "blue round the preview's area " << preview.x0 << "," << preview.y0 << "-" << preview.x1
                           << "," << preview.y1;
  EXPECT_GT(white, 2 * ((cells.x1 - cells.x0) + (cells.y1 - cells.y0))) << "the drive's cells outlined white";
}

TEST_F(Playthrough, FiveTheTimerIsWiredToTheDrive) {
  expectReported("logic component Timer1 of Timer");
  EXPECT_EQ(reportedCount("logic component "), 1) << result().describe();
  // A set wire to an action: it fires the drive's "go".
  expectReported("wire Wire1 from Timer1 to DriveUnit1 event Tick property go type s");
  EXPECT_EQ(reportedCount("wire "), 1) << result().describe();
  EXPECT_NE(result().log.find("Adding Event to queue: [Event: WiringCompletedNewWireUI"), std::string::npos);
  EXPECT_NE(result().log.find("WiringSelectionNotify"), std::string::npos);
  const size_t made = result().log.find("Adding Event to queue: [Event: WiringCompletedNewWireUI");
  const size_t said = result().log.find(",s(: : : Wire1 )]", made == std::string::npos ? 0 : made);
  EXPECT_NE(said, std::string::npos) << "the selection's notification names the wire";
  // The two tiles on the panel's background, the selected wire's white
  // halo between them.
  const ScreenshotPixels& pixels = shot("wire_shown");
  ASSERT_FALSE(pixels.empty());
  const Box timer = boxOf(result(), "timer_tile");
  const Box drive = boxOf(result(), "drive_tile");
  ASSERT_TRUE(timer.found && drive.found) << result().describe();
  for (const Box& tile : {timer, drive}) {
    const int lit = count(pixels, tile.x0, tile.y0, tile.x1, tile.y1, [](const Rgb& p) { return p.r + p.g + p.b > 90; });
    EXPECT_GT(lit, (tile.x1 - tile.x0) * (tile.y1 - tile.y0) / 2) << "tile at " << tile.x0 << "," << tile.y0;
  }
  // The timer's tile on the panel and its brick in the logic bin show its
  // picture, a dark clock face on a light ground: neither a plain square
  // nor an empty outline.
  const Box brick = boxOf(result(), "timer_brick");
  ASSERT_TRUE(brick.found) << result().describe();
  for (const Box& picture : {timer, brick}) {
    const int area = (picture.x1 - picture.x0) * (picture.y1 - picture.y0);
    const int light = count(pixels, picture.x0, picture.y0, picture.x1, picture.y1,
                            [](const Rgb& p) { return p.r + p.g + p.b > 450 && p.r > p.b; });
    const int dark = count(pixels, picture.x0, picture.y0, picture.x1, picture.y1,
                           [](const Rgb& p) { return p.r + p.g + p.b < 250; });
    EXPECT_GT(light, area / 3) << "the face's ground at " << picture.x0 << "," << picture.y0;
    EXPECT_GT(dark, area / 20) << "the face's rim and hands at " << picture.x0 << "," << picture.y0;
  }
  // The stretch between the tiles' facing edges, a band around the line
  // joining their centres.
  const int ax = (timer.x0 + timer.x1) / 2, ay = (timer.y0 + timer.y1) / 2;
  const int bx = (drive.x0 + drive.x1) / 2, by = (drive.y0 + drive.y1) / 2;
  int halo = 0;
  for (int step = 0; step <= 100; ++step) {
    const int px = ax + (bx - ax) * step / 100, py = ay + (by - ay) * step / 100;
    const bool inTile = [&](const Box& b) { return px >= b.x0 && px < b.x1 && py >= b.y0 && py < b.y1; }(timer) ||
                        [&](const Box& b) { return px >= b.x0 && px < b.x1 && py >= b.y0 && py < b.y1; }(drive);
    if (inTile) continue;
    bool white = false;
    for (int dy = -3; dy <= 3 && !white; ++dy)
      for (int dx = -3; dx <= 3 && !white; ++dx) white = near(pixels.at(px + dx, py + dy), Rgb{255, 255, 255}, 16);
    halo += white ? 1 : 0;
  }
  EXPECT_GT(halo, 10) << "the wire's white halo between the tiles";
}

TEST_F(Playthrough, SixTheBrawlIsWonAndMarkedCompleted) {
  expectReported("go button enabled");
  for (const char* extension : {".wst", ".ice", ".vmf"})
    expectReported(std::string("vehicle file ") + kPlayerVehicle + extension + " made");
  expectReported(std::string("slot 1_1 class ") + kPlayerVehicle + ".vmf");
  // The match's seed is the first number of the generator the profile
  // seeded: the run is the same every time.
  EXPECT_NE(result().log.find("Random seed is: " + std::to_string(Random(1).next()) + "."), std::string::npos);
  // The player's vehicle, the teammate and the rover, on the arena under
  // its sky; they and a round in flight show against the empty arena seen
  // from the same camera.
  expectReported("vehicles in the arena 3");
  expectReported("round in flight");
  const ScreenshotPixels& start = shot("match_start");
  const ScreenshotPixels& round = shot("match_round");
  const ScreenshotPixels& empty = shot("arena_empty");
  ASSERT_FALSE(start.empty() || round.empty() || empty.empty());
  expectReported("vehicles after the match 0");
  constexpr int kAboveConsole = 560;
  EXPECT_GE(start.differingCells(empty, 80, 56, 10.0f, kAboveConsole), 3) << "the vehicles against the empty arena";
  EXPECT_GE(round.differingCells(empty, 80, 56, 10.0f, kAboveConsole), 3);
  EXPECT_GE(round.differingCells(start, 80, 56, 10.0f, kAboveConsole), 2) << "nothing moved in the middle of the match";
  EXPECT_NE(result().log.find("Scenario s_Brawl: result: Team 1 wins"), std::string::npos) << result().describe();
  EXPECT_EQ(result().log.find("Scenario s_Brawl: result: Team 2 wins"), std::string::npos);
  expectReported("user file holds the Brawl's completion");
  // The result screen: the result's text in its box, and the win mark, a
  // tick standing upright (its lowest point is its corner, left of the
  // middle; upside down its long stroke's end would be lowest, on the right).
  const ScreenshotPixels& results = shot("match_result");
  ASSERT_FALSE(results.empty());
  const Box text = boxOf(result(), "EndGameScenarioMessageText");
  const Box mark = boxOf(result(), "EndGameWinLoseTieButton");
  ASSERT_TRUE(text.found && mark.found) << result().describe();
  EXPECT_GT(count(results, text.x0, text.y0, text.x1, text.y0 + 20, [](const Rgb& p) { return p.g > 150 && p.r < 100; }), 50)
      << "no result text";
  const auto white = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  int lowest = -1;
  for (int y = mark.y0; y < mark.y1; ++y) {
    if (count(results, mark.x0, y, mark.x1, y + 1, white) > 0) lowest = y;
  }
  ASSERT_GE(lowest, 0) << "no win mark";
  long sumX = 0, pixels = 0;
  for (int y = lowest - 2; y <= lowest; ++y) {
    for (int x = mark.x0; x < mark.x1; ++x) {
      if (!white(results.at(x, y))) continue;
      sumX += x;
      ++pixels;
    }
  }
  EXPECT_LT(sumX / std::max(1L, pixels), (mark.x0 + mark.x1) / 2) << "the tick stands upside down";
  expectReported(std::string("battle row [ ") + char(20) + " The Brawl]");
  // Scenarios on the result screen leads to the scenario screen, whichever
  // screen the match was started from.
  expectReported("results left for the scenario screen");
  // The console comes back framed as the player left it (the Brawl's wide
  // camera leaves the console's model alone): its frame along the left
  // and top edges is as it was on the wiring screen.
  const ScreenshotPixels& before = shot("wire_shown");
  const ScreenshotPixels& after = shot("back_to_scenarios");
  ASSERT_FALSE(before.empty() || after.empty());
  int same = 0, total = 0;
  for (int y = 0; y < 560; y += 2) {
    for (int x = 0; x < 800; x += 2) {
      if (x >= 40 && y >= 40) continue;
      ++total;
      same += near(before.at(x, y), after.at(x, y), 16) ? 1 : 0;
    }
  }
  EXPECT_GT(same, total * 9 / 10) << same << " of " << total << " frame pixels as before the match";
}

TEST_F(Playthrough, TheRunEndsCleanly) { expectCompleteRun("quit"); }

namespace {

// The lines no run may write to its log.
const char* const kForbiddenLines[] = {
    "CORRUPTED ASSET?", "MISSING ASSET?", "Assert failed", "VM aborted", "VM abort", "Unable to decode event",
    "Couldn't find slot with name", "bad wiredefaults rule", "can't load", "Couldn't copy the vehicle",
    "could not be saved", "kept for the next save", "Couldn't open file for writing", "was damaged"};

void expectCleanLog(const qvtest::GameRunResult& run) {
  for (const char* bad : kForbiddenLines) {
    const size_t at = run.log.find(bad);
    EXPECT_EQ(at, std::string::npos) << "the log of " << run.outputDir << " holds \"" << bad << "\": "
                                     << (at == std::string::npos ? "" : run.log.substr(at > 200 ? at - 200 : 0, 400));
  }
  EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << "in the log of " << run.outputDir;
}

// The facts beginning with the prefix, without it, in order.
std::vector<std::string> reportedAfter(const qvtest::GameRunResult& run, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : run.report) {
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line.substr(prefix.size()));
  }
  return found;
}

// The unlock record's check value: FNV-1a of 32 bits over the user's name,
// the ID and the scenario's auth text, joined by line feeds.
int32_t unlockValue(const std::string& user, int32_t id, const std::string& auth) {
  const std::string text = user + "\n" + std::to_string(id) + "\n" + auth;
  uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

// A vehicle's place as noted: x and the pixel the camera showed it at.
struct NotedPlace {
  bool found = false;
  float x = 0;
  int px = -1, py = -1;
};

NotedPlace notedPlace(const qvtest::GameRunResult& run, const std::string& when, int team) {
  NotedPlace place;
  for (const std::string& line : reportedAfter(run, when + " team " + std::to_string(team) + " at ")) {
    std::istringstream words(line);
    float y = 0, z = 0;
    std::string pixel;
    if (words >> place.x >> y >> z >> pixel >> place.px >> place.py) place.found = true;
  }
  return place;
}

// Pixels of the square around the point that differ from the other shot
// by more than the tolerance in some channel.
int differingAround(const ScreenshotPixels& shot, const ScreenshotPixels& other, int x, int y, int half) {
  int differing = 0;
  for (int py = std::max(0, y - half); py < std::min(GameRun::kHeight, y + half); ++py) {
    for (int px = std::max(0, x - half); px < std::min(GameRun::kWidth, x + half); ++px)
      differing += near(shot.at(px, py), other.at(px, py), 30) ? 0 : 1;
  }
  return differing;
}

class LaterStart : public ScreenRunTest {
protected:
  void expectReported(const std::string& fact) { EXPECT_TRUE(result().reported(fact)) << fact << "\n" << result().describe(); }
};

class SecondStart : public LaterStart {
protected:
  const qvtest::GameRunResult& result() override { return *starts().second; }
};

class ThirdStart : public LaterStart {
protected:
  const qvtest::GameRunResult& result() override { return *starts().third; }
};

}  // namespace

TEST_F(Playthrough, SevenTheSprintIsWonWithTheCompiledVehicle) {
  expectReported("sprint name Sprint");
  expectReported("sprint world scenario Scenarios/s_Sprint.vmf");
  expectReported("sprint slot 1_1 empty");
  expectReported("sprint slot 2_1 loaded Scenarios/Vehicles/SprintPacer.vmf");
  EXPECT_EQ(reportedAfter(result(), "sprint slot ").size(), 3u) << "two slots, then the player's loaded";
  // The vehicle compiled for the Brawl is in the bin, in a row of its own
  // that the pick row's list picks.
  bool listed = false;
  for (const std::string& row : reportedAfter(result(), "vehicleHB row "))
    listed = listed || row.find(std::string("[") + kCompiledVehicleBrick + "]") != std::string::npos;
  EXPECT_TRUE(listed) << result().describe();
  // In the row of the Brawl's category, which its class names (not "Misc"
  // for a class without a group), and as the go button compiled it.
  expectReported(std::string("vehicleHB row 1 Battle: [") + kCompiledVehicleBrick + "]");
  expectReported("bin brick lists DriveUnit Timer");
  expectReported(std::string("bin shows ") + kCompiledVehicleBrick);
  expectReported(std::string("sprint slot 1_1 holds Ada_WheelM kind 0 class ") + kPlayerVehicle + ".vmf");
  // The totals are those of the drive and the timer of the wiring
  // document: the drive's as placed on the component screen.
  const std::vector<std::string> parts = reportedAfter(result(), "sprint part ");
  ASSERT_EQ(parts.size(), 2u) << result().describe();
  int points = 0, weight = 0;
  std::vector<std::string> classes;
  for (const std::string& part : parts) {
    std::istringstream words(part);
    std::string name;
    int p = 0, w = 0;
    ASSERT_TRUE(words >> name >> p >> w) << part;
    classes.push_back(name);
    points += p;
    weight += w;
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"DriveUnit", "Timer"}));
  const int driveCost = reportedNumber(result(), "drive costs ");
  const int driveWeight = reportedNumber(result(), "drive costs " + std::to_string(driveCost) + " weighs ");
  EXPECT_EQ(parts[0], "DriveUnit " + std::to_string(driveCost) + " " + std::to_string(driveWeight));
  EXPECT_GT(points, driveCost) << "the timer costs its points";
  expectReported("sprint totals 1_1 " + std::to_string(points) + " " + std::to_string(weight));
  expectReported("sprint VS_SlotPointWeight_1_1 reads P:" + std::to_string(points) + " W:" + std::to_string(weight));
  // The Brawl's teammate is not left in the Sprint's empty slot.
  expectReported("sprint VS_SlotName_1_2 reads []");
  const ScreenshotPixels& vehicles = shot("sprint_vehicle_shown");
  ASSERT_FALSE(vehicles.empty());
  const auto darkGreen = [&](const std::string& slot) {
    const Box at = boxOf(result(), slot);
    return count(vehicles, at.x0, at.y0, at.x1, at.y1, [](const Rgb& p) { return near(p, Rgb{0, 128, 0}, 16); });
  };
  EXPECT_GT(darkGreen("VS_Slot_2_1"), 20) << "the pacer's official slot";
  EXPECT_LT(darkGreen("VS_Slot_1_2"), 20) << "no official vehicle in slot 1_2";
  // No weapon on the component screen: the Sprint leaves out the launcher.
  const std::vector<std::string> bins = reportedAfter(result(), "physHB row ");
  ASSERT_FALSE(bins.empty()) << result().describe();
  for (const std::string& row : bins) EXPECT_EQ(row.find("RocketLauncher"), std::string::npos) << row;
  for (const std::string& row : reportedAfter(result(), "parts pick row ")) EXPECT_NE(row, "Weapon");
  // Both vehicles on the track; halfway down it the player's leads, and
  // both show against the empty track from the race's camera.
  expectReported("sprint vehicles 2");
  const NotedPlace player = notedPlace(result(), "sprint middle", 1);
  const NotedPlace pacer = notedPlace(result(), "sprint middle", 2);
  ASSERT_TRUE(player.found && pacer.found) << result().describe();
  EXPECT_GT(player.x, pacer.x) << "the player's vehicle ahead of the pacer";
  const ScreenshotPixels& middle = shot("sprint_middle");
  const ScreenshotPixels& empty = shot("track_empty");
  ASSERT_FALSE(middle.empty() || empty.empty());
  for (const NotedPlace& place : {player, pacer}) {
    EXPECT_GT(differingAround(middle, empty, place.px, place.py, 12), 40)
        << "a vehicle at pixel " << place.px << "," << place.py;
  }
  EXPECT_NE(result().log.find("Scenario s_Sprint: result: Team 1 wins"), std::string::npos) << result().describe();
  EXPECT_EQ(result().log.find("Scenario s_Sprint: result: Team 2 wins"), std::string::npos);
  expectReported("user file holds the Sprint's completion");
  // The results screen shows the Sprint's result alone, not the Brawl's
  // before it.
  const std::vector<std::string> results = reportedAfter(result(), "sprint results read ");
  ASSERT_EQ(results.size(), 1u) << result().describe();
  EXPECT_NE(results[0].find("Team 1 wins the Sprint"), std::string::npos) << results[0];
  EXPECT_EQ(results[0].find("Brawl"), std::string::npos) << results[0];
  EXPECT_FALSE(shot("sprint_result").empty());
  expectReported(std::string("RaceRadioMenu row [ ") + char(20) + " Sprint]");
}

TEST_F(Playthrough, EightTheFinalShowdownIsUnlockedOnLevelTwo) {
  const std::vector<std::string> rows = reportedAfter(result(), "BattleRadioMenu row ");
  const std::vector<std::string> wanted = {"[Level 1]", std::string("[ ") + char(20) + " The Brawl]", "[Level 2]",
                                           "[   Final Showdown]"};
  EXPECT_EQ(rows, wanted) << result().describe();
  // The screenshot shows the two new rows' text in the menu.
  const ScreenshotPixels& menu = shot("final_listed");
  const Box box = boxOf(result(), "BattleRadioMenu");
  ASSERT_FALSE(menu.empty());
  ASSERT_TRUE(box.found);
  for (int row : {2, 3}) {
    const int y = reportedNumber(result(), "battle row " + std::to_string(row) + " at ");
    ASSERT_GT(y, 0) << result().describe();
    const int lit = count(menu, box.x0, y - 4, box.x1, y + 4, [](const Rgb& p) { return p.r + p.g + p.b > 100; });
    EXPECT_GT(lit, 20) << "text in row " << row;
  }
  expectReported("final name Final Showdown");
  expectReported("final world scenario Scenarios/S_FinalShowdown.vmf");
  EXPECT_EQ(reportedAfter(result(), "final slot "),
            (std::vector<std::string>{"1_1 empty type 1 ", "2_1 loaded type 2 Scenarios/Vehicles/BrawlHover.vmf",
                                      "2_2 loaded type 2 Scenarios/Vehicles/BrawlWheel.vmf"}))
      << result().describe();
  expectReported("final go button disabled");
  const ScreenshotPixels& slots = shot("final_slots");
  ASSERT_FALSE(slots.empty());
  const auto colour = [&](const std::string& slot, const Rgb& want) {
    const Box at = boxOf(result(), slot);
    return count(slots, at.x0, at.y0, at.x1, at.y1, [&](const Rgb& p) { return near(p, want, 16); });
  };
  EXPECT_GT(colour("VS_Slot_1_1", Rgb{255, 255, 0}), 20) << "the player's empty slot";
  EXPECT_GT(colour("VS_Slot_2_1", Rgb{0, 128, 0}), 20);
  EXPECT_GT(colour("VS_Slot_2_2", Rgb{0, 128, 0}), 20);
  EXPECT_LT(colour("VS_Slot_1_2", Rgb{0, 128, 0}), 20);
}

TEST_F(Playthrough, NineTheUserRecordHoldsTheResults) {
  const LeftBehind& left = starts().left;
  ASSERT_FALSE(left.record.empty()) << result().describe();
  UserRecord record;
  ASSERT_TRUE(record.loadCurrent(left.record)) << left.record;
  const auto names = [](const auto& records) {
    std::vector<std::string> all;
    for (const auto& [name, value] : records) all.push_back(name);
    return all;
  };
  EXPECT_EQ(names(record.intRecords()),
            (std::vector<std::string>{"ID", "ScenarioUnlock-Scenarios/S_FinalShowdown.vmf", "ver"}));
  // Read as a file, not as a logged-in user's: straight from the maps.
  const auto& ints = record.intRecords();
  ASSERT_EQ(ints.size(), 3u);
  EXPECT_EQ(ints.at("ScenarioUnlock-Scenarios/S_FinalShowdown.vmf"),
            unlockValue("Ada", ints.at("ID"), "Quintaver final showdown"));
  EXPECT_EQ(ints.at("ver"), 2);
  EXPECT_EQ(names(record.boolRecords()),
            (std::vector<std::string>{"ScenarioCompleted-Scenarios/s_Brawl.vmf", "ScenarioCompleted-Scenarios/s_Sprint.vmf",
                                      "ScenarioCompleted-Scenarios/s_TestingGround.vmf",
                                      "ScenarioCompleted-Scenarios/s_TestingGround2.vmf"}));
  for (const auto& [name, value] : record.boolRecords()) EXPECT_TRUE(value) << name;
  const std::map<std::string, std::string> strings(record.stringRecords().begin(), record.stringRecords().end());
  const std::map<std::string, std::string> wanted = {
      {"chas1", "Vehicles/HoverS"}, {"chas2", "Vehicles/HoverM"}, {"chas3", "Vehicles/HoverL"},
      {"chas4", "Vehicles/WheelS"}, {"chas5", "Vehicles/WheelM"}, {"chas6", "Vehicles/WheelL"},
      {"chas7", "Vehicles/TreadS"}, {"chas8", "Vehicles/TreadM"}, {"chas9", "Vehicles/TreadL"},
      {"lastScenario", "Scenarios/S_FinalShowdown.vmf"}, {"scen1", "Scenarios/s_Brawl.vmf"},
      {"scen2", "Scenarios/s_Sprint.vmf"}};
  EXPECT_EQ(strings, wanted);
  // The file lists each section's records in name order, ignoring case.
  std::istringstream lines(left.record);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "UserRecord");
  for (int section = 0; section < 4; ++section) {
    int records = -1;
    ASSERT_TRUE(std::getline(lines, line)) << "section " << section;
    std::istringstream(line) >> records;
    ASSERT_GE(records, 0) << line;
    std::string previous;
    for (int each = 0; each < records; ++each) {
      ASSERT_TRUE(std::getline(lines, line));
      const std::string name = line.substr(0, line.find(' '));
      if (each > 0) {
        EXPECT_LT(strcasecmp(previous.c_str(), name.c_str()), 0) << previous << " before " << name;
      }
      previous = name;
    }
  }
  EXPECT_EQ(left.usersFolder, std::vector<std::string>{"Ada.usr"}) << "no copy of a damaged file";
  // The vehicle's wiring document names its drive, its timer and the wire.
  for (const char* part : {"DriveUnit1", "Timer1", "Wire1"})
    EXPECT_NE(left.wiring.find(part), std::string::npos) << part << " in\n" << left.wiring;
}

TEST_F(SecondStart, TheListOffersAdaAndHerLoginFilesTheFinalShowdownOnce) {
  expectCompleteRun("quit");
  expectReported("user row Ada");
  expectReported("user list selects Ada");
  expectReported("logged in Ada");
  EXPECT_NE(result().log.find("Adding Event to queue: [Event: LoginButtonClicked"), std::string::npos);
  const std::vector<std::string> battle = reportedAfter(result(), "BattleRadioMenu row ");
  EXPECT_EQ(std::count(battle.begin(), battle.end(), "[   Final Showdown]"), 1) << result().describe();
  const std::vector<std::string> wanted = {"[Level 1]", std::string("[ ") + char(20) + " The Brawl]", "[Level 2]",
                                           "[   Final Showdown]"};
  EXPECT_EQ(battle, wanted);
  EXPECT_EQ(reportedAfter(result(), "RaceRadioMenu row "),
            (std::vector<std::string>{"[Level 1]", std::string("[ ") + char(20) + " Sprint]"}));
  EXPECT_FALSE(shot("battle_menu").empty());
  EXPECT_FALSE(shot("race_menu").empty());
  // Her vehicle is in the bin again.
  bool listed = false;
  for (const std::string& row : reportedAfter(result(), "vehicleHB row "))
    listed = listed || row.find(std::string("[") + kCompiledVehicleBrick + "]") != std::string::npos;
  EXPECT_TRUE(listed) << result().describe();
  expectCleanLog(result());
}

TEST_F(ThirdStart, ANewPlayerWhoLogsInFirstIsOfferedNoFinalShowdown) {
  expectCompleteRun("quit");
  expectReported("user list selects Bob");
  expectReported("logged in Bob");
  int rows = 0;
  for (const char* menu : kScenarioMenus) {
    for (const std::string& row : reportedAfter(result(), std::string(menu) + " row ")) {
      ++rows;
      EXPECT_EQ(row.find(kFinalTitle), std::string::npos) << menu << " " << row;
      EXPECT_EQ(row.find(char(20)), std::string::npos) << "Bob has completed nothing: " << row;
    }
  }
  EXPECT_GT(rows, 0) << result().describe();
  EXPECT_FALSE(shot("battle_menu").empty());
  // Nor Ada's vehicle: the bin holds the chassis alone.
  const std::vector<std::string> bin = reportedAfter(result(), "vehicleHB row ");
  ASSERT_FALSE(bin.empty()) << result().describe();
  for (const std::string& row : bin) EXPECT_EQ(row.find("Vehicles/Ada/"), std::string::npos) << row;
  expectCleanLog(result());
}

TEST_F(Playthrough, TheLogHoldsNoForbiddenLine) { expectCleanLog(result()); }
