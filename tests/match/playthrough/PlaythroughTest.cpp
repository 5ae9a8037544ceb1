// The whole game as a new player plays it, in one run of the real program:
// the login of a new player "Ada", the Battle scenarios and the Brawl
// chosen through the console's controls, a WheelM dragged from the vehicle
// holo box onto the player's slot, the drive placed on its chassis grid, a
// timer wired to the drive, and the Brawl played from the go button to its
// result and back. Targets are found through the component tree's own hit
// test; the game's state is read only to decide where to point and to
// check the results. The run quits last: later steps go before "quit".
#include "app/Countdown.h"
#include "app/GameState.h"
#include "consoleqv/ConsoleToggler.h"
#include "consoleqv/HoloBox.h"
#include "consoleqv/HoloBrick.h"
#include "consoleqv/run/ScreenRun.h"
#include "construction/VehiclePreview.h"
#include "construction/WiringPanel.h"
#include "graphics/Camera.h"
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
#include "util/Random.h"
#include "util/linux/vesk_paths.h"
#include "wiring/APGrid.h"
#include "wiring/APGridList.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringState.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"
#include "world/UnaryObjectFunctorBase.h"
#include "world/Vehicle.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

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

constexpr const char* kTimerBrick = "LogicalBrick.Timer";
constexpr const char* kPanel = "WiringPanel";

// A pixel of the panel's own background as far from every tile as the
// panel's box allows, by the tree's hit test.
bool findBackground(const std::string& parent, int& x, int& y) {
  ConsoleComponent* box = component(parent);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (box == nullptr || !pixelBox(*box, x0, y0, x1, y1)) return false;
  std::vector<std::pair<int, int>> taken;
  for (int py = y0; py < y1; py += 2) {
    for (int px = x0; px < x1; px += 2) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      if (componentNameAtGuiPoint(gx, gy) != parent) taken.emplace_back(px, py);
    }
  }
  long best = -1;
  const int margin = 40;  // the dropped tile, centred on the pointer, stays inside
  for (int py = y0 + margin; py < y1 - margin; py += 8) {
    for (int px = x0 + margin; px < x1 - margin; px += 8) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      if (componentNameAtGuiPoint(gx, gy) != parent) continue;
      long nearest = 1L << 40;
      for (const auto& [tx, ty] : taken)
        nearest = std::min(nearest, long(tx - px) * (tx - px) + long(ty - py) * (ty - py));
      if (nearest > best) {
        best = nearest;
        x = px;
        y = py;
      }
    }
  }
  return best >= 0;
}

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

// Notes "box <what> x0 y0 x1 y1": the pixels whose hit names the tile.
void noteTileBox(GameRun& r, const std::string& what, bool logic) {
  const std::string tile = tileOf(logic);
  ConsoleComponent* panel = component(kPanel);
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

constexpr const char* kPlayerVehicle = "Vehicles/Ada/Ada_WheelM";
// A match of up to a minute of play, at 20 passes a second.
constexpr int kMatchPasses = 1500;

// The camera of the match's first frame, for the empty arena after it.
Camera* startCamera() {
  static Camera camera;
  return &camera;
}

class VehicleCounter : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    if (auto* vehicle = dynamic_cast<Vehicle*>(object)) {
      ++vehicles;
      const math::Point at = vehicle->getPosition().point();
      std::ostringstream line;
      line << "vehicle " << id << " at " << at.x << " " << at.y << " " << at.z;
      places.push_back(line.str());
    }
    if (dynamic_cast<SlowProjectile*>(object) != nullptr) ++rounds;
  }
  int vehicles = 0;
  int rounds = 0;
  std::vector<std::string> places;
};

void noteVehicles(GameRun& r) {
  VehicleCounter counter;
  ObjectPool::forEachVisible(counter);
  for (const std::string& line : counter.places) r.fact(line);
  const Camera& camera = World::getInstance()->getCamera();
  std::ostringstream line;
  line << "camera at " << camera.point().x << " " << camera.point().y << " " << camera.point().z << " fov "
       << camera.getFovY();
  r.fact(line.str());
}

int vehicleCount() {
  VehicleCounter counter;
  ObjectPool::forEachVisible(counter);
  return counter.vehicles;
}

int roundsInFlight() {
  VehicleCounter counter;
  ObjectPool::forEachVisible(counter);
  return counter.rounds;
}

void noteSlotTotals(GameRun& r) {
  for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
    r.fact("totals " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) + " " +
           std::to_string(slot.pointTotal) + " " + std::to_string(slot.weightTotal));
  }
}

// Notes "box preview x0 y0 x1 y1", the pixels near the preview's centre
// whose hit names the preview or its grid, and "box cells
// x0 y0 x1 y1", those of them over which the grid's own mapping finds an
// occupied cell.
void noteOccupiedCells(GameRun& r) {
  auto* preview = dynamic_cast<VehiclePreview*>(component("VehiclePreview"));
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  int cx = 0, cy = 0;
  if (preview == nullptr || state == nullptr || !GameRun::componentCentre("VehiclePreview", cx, cy)) {
    r.fact("no chassis grid");
    return;
  }
  const APGridList& grids = state->getGridList();
  const int reach = 160;
  int box[2][4] = {{cx + reach, cy + reach, cx - reach, cy - reach}, {cx + reach, cy + reach, cx - reach, cy - reach}};
  const auto widen = [](int* b, int px, int py) {
    b[0] = std::min(b[0], px);
    b[1] = std::min(b[1], py);
    b[2] = std::max(b[2], px + 1);
    b[3] = std::max(b[3], py + 1);
  };
  for (int py = std::max(0, cy - reach); py < std::min(GameRun::kHeight, cy + reach); ++py) {
    for (int px = std::max(0, cx - reach); px < std::min(GameRun::kWidth, cx + reach); ++px) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      const std::string hit = componentNameAtGuiPoint(gx, gy);
      if (hit != preview->getName() && hit != construction::VisibleGrid::kName) continue;
      widen(box[0], px, py);
      gx = static_cast<float>(px);
      gy = static_cast<float>(py);
      preview->getGrid().pixelsToGrid(gx, gy);
      bool occupied = false;
      for (int index = 0; index < grids.size() && !occupied; ++index) occupied = grids.getGrid(index)->isOccupied(gx, gy);
      if (occupied) widen(box[1], px, py);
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
  // The generator's seed (the setting "user/rodevedod/world/randomseed"; a
  // profile line names a setting by its last part), so the go button draws
  // the same match seed on every run.
  run.profileLine("randomseed=1");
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
  addDrag(run, "timer_dropped", [](int& x, int& y) { return findByHit("logHB", kTimerBrick, x, y); },
          [](int& x, int& y) { return findBackground(kPanel, x, y); },
          [](GameRun& r) {
            WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
            const int logic = state == nullptr ? 0 : state->getLogicComponentCount();
            if (logic < 1 && r.passesInStep() <= 20) return false;
            for (int index = 0; index < logic; ++index) {
              const LogicalProxy* proxy = state->getLogicProxy(index);
              r.fact("logic component " + proxy->getName() + " of " + proxy->getClassName());
            }
            return true;
          });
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
             const std::string user = std::string(vesk_getprefsdir()) + "/Users/Ada.usr";
             std::ifstream in(user);
             std::ostringstream text;
             text << in.rdbuf();
             r.fact(std::string("user file ") +
                    (text.str().find("ScenarioCompleted-Scenarios/s_Brawl.vmf 1") != std::string::npos ? "holds"
                                                                                                         : "lacks") +
                    " the Brawl's completion");
             return true;
           },
           kMatchPasses);
  run.step("back_to_scenarios",
           [](GameRun& r) {
             r.click("EndGameLayoutBackToScenarioButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || GameState::getMode() != GameState::kInConsole || !GameRun::consoleShown(r) ||
                 r.passesInStep() < 5)
               return false;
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
