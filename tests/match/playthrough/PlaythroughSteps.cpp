/*
 * Building blocks for scripted playthroughs of the game through its own screens. The add functions
 * append steps to a GameRun, each pairing an action that queues input with a condition that is
 * polled until the step is done. Targets are looked up when a step runs, by asking the component
 * tree which name it reports at a pixel, so layout is measured rather than assumed. The note
 * functions write what is observed as facts of the run, and the remaining helpers read match,
 * camera, vehicle and user file state for conditions and checks.
 */
#include "PlaythroughSteps.h"

#include "app/Countdown.h"
#include "app/GameState.h"
#include "consoleqv/ConsoleToggler.h"
#include "consoleqv/holobox/HoloBox.h"
#include "consoleqv/run/ScreenRun.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/GuiMode.h"
#include "gui/RadioMenu.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "util/linux/vesk_paths.h"
#include "wiring/LogicalProxy.h"
#include "wiring/WiringState.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"
#include "world/Vehicle.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace playthrough {

using qvtest::GameRun;
using namespace screenrun;

bool modeActive(const char* mode) { return ComponentTree::getInstance()->isModeActive(mode); }

ConsoleComponent* component(const std::string& name) { return ComponentTree::getInstance()->findComponent(name); }

// The middle of the pixels inside the parent's box whose hit, by the tree's
// own hit test, names the wanted component or brick.
bool findByHit(const std::string& parent, const std::string& wanted, int& x, int& y) {
  // x and y are written only on success, so a caller's starting values survive a miss. The scan
  // visits every second pixel both ways, a quarter of the box, which is enough for an average.
  ConsoleComponent* box = component(parent);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (box == nullptr || !pixelBox(*box, x0, y0, x1, y1)) return false;
  long sumX = 0, sumY = 0, hits = 0;
  for (int py = y0; py < y1; py += 2) {
    for (int px = x0; px < x1; px += 2) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      // The hit test works in GUI units, while the scan and the pointer work in pixels, so each
      // sample is converted in place and px, py stay untouched for the sums.
      pixelsToGuiUnits(gx, gy);
      if (componentNameAtGuiPoint(gx, gy) != wanted) continue;
      sumX += px;
      sumY += py;
      ++hits;
    }
  }
  // Also keeps the averages below from dividing by zero.
  if (hits == 0) return false;
  x = static_cast<int>(sumX / hits);
  y = static_cast<int>(sumY / hits);
  return true;
}

// Finds the empty spot of the parent that lies farthest from anything else in its box, so that a
// dropped tile doesn't land on an existing component. The first pass collects the sampled pixels
// where the hit test names something other than the parent; the second tries a coarser grid and
// keeps the candidate whose nearest taken pixel is farthest away.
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
  // Stays -1 when no candidate is background, or when the box is 80 pixels or less in either
  // direction and the margins leave nothing to scan; the result is then false.
  long best = -1;
  const int margin = 40;  // the dropped tile, centred on the pointer, stays inside
  for (int py = y0 + margin; py < y1 - margin; py += 8) {
    for (int px = x0 + margin; px < x1 - margin; px += 8) {
      float gx = static_cast<float>(px);
      float gy = static_cast<float>(py);
      pixelsToGuiUnits(gx, gy);
      if (componentNameAtGuiPoint(gx, gy) != parent) continue;
      // Larger than any squared distance on a screen. With nothing taken, every candidate keeps
      // this value, and the first one wins because the comparison below is strict.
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


// Splits a drag into four steps, grab, press, move and release, each waiting for its input to be
// consumed and for some passes, so the GUI sees the pointer arrive before the button goes down and
// the motion before it goes up. Only the last step carries the plain name, and only it asks the
// caller's done condition.
void addDrag(GameRun& run, const std::string& name, PixelLookup source, PixelLookup target,
             GameRun::Condition done) {
  // Shared between the grab and move actions, which run long after this function has returned. The
  // -1 marks a source not yet found, and the grab step can't finish while it stands.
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
  run.step(name + "_press", [](GameRun& r) { r.press(); }, [](GameRun& r) { return r.inputDone() && r.passesInStep() >= 2; });
  run.step(name + "_move",
           [target, from](GameRun& r) {
             int toX = 0, toY = 0;
             if (!target(toX, toY)) {
               r.fact("drag target not found");
               return;
             }
             // Eight evenly spaced moves instead of one jump. Multiplying before dividing keeps
             // the integer steps accurate and makes the last land exactly on the target: from 100
             // to 180 gives 110, 120 and so on to 180.
             for (int step = 1; step <= 8; ++step)
               r.pointAtPixel(from->first + (toX - from->first) * step / 8, from->second + (toY - from->second) * step / 8);
           },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  run.step(name, [](GameRun& r) { r.release(); },
           [done, name](GameRun& r) {
             // The caller's condition comes last, so it is asked only once the release has been
             // processed; it may record facts, as the one in addTimerDrop does.
             if (!r.inputDone() || r.passesInStep() < 2 || !done(r)) return false;
             r.notePointers("after " + name);
             return true;
           });
}

// Waits for the console's opening screen with the pointer parked, then types the name and clicks
// the button for a new user. The second step ends once the user list has an entry and at least
// settlePasses passes have gone by, and notes the rows and the selection.
void addNewPlayer(GameRun& run, const std::string& name, int settlePasses) {
  run.step("login_screen", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) { return GameRun::consoleShown(r) && modeActive("OptionsQuit") && r.inputDone(); });
  run.step("user_made",
           [name](GameRun& r) {
             typePlayerName(r, name);
             r.click("NewUserButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [settlePasses](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("UserList"));
             if (!r.inputDone() || list == nullptr || list->itemCount() == 0 || r.passesInStep() < settlePasses) {
               return false;
             }
             for (int row = 0; row < list->itemCount(); ++row) r.fact("user row " + list->itemText(row));
             r.fact("user list selects " + list->selectedText());
             return true;
           });
}

void addTimerDrop(GameRun& run, const std::string& name) {
  addDrag(run, name, [](int& x, int& y) { return findByHit("logHB", "LogicalBrick.Timer", x, y); },
          [](int& x, int& y) { return findBackground("WiringPanel", x, y); },
          [](GameRun& r) {
            WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
            const int logic = state == nullptr ? 0 : state->getLogicComponentCount();
            // Waits up to 20 passes for a component to appear. From pass 21 the step ends
            // regardless, so a failed drop shows as an absence of "logic component" facts instead
            // of holding up the run here.
            if (logic < 1 && r.passesInStep() <= 20) return false;
            for (int index = 0; index < logic; ++index) {
              const LogicalProxy* proxy = state->getLogicProxy(index);
              r.fact("logic component " + proxy->getName() + " of " + proxy->getClassName());
            }
            return true;
          });
}

void noteSlots(GameRun& r) {
  for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
    r.fact("slot " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) +
           (slot.loaded ? " loaded" : " empty") + " type " + std::to_string(slot.type) + " points " +
           std::to_string(slot.pointTotal) + " " + slot.vmfPath);
  }
}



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

// Starts a new counter on each call, so totals don't build up from one call to the next.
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


// Points at the row of the menu whose text holds the title and clicks it,
// at the pixel the menu itself maps to that row.
GameRun::Action clickMenuRow(const std::string& menuName, const std::string& title) {
  // The strings are captured by value because the action outlives this call, and the menu is
  // looked up only when the action runs, when its rows are current.
  return [menuName, title](GameRun& r) {
    auto* menu = dynamic_cast<RadioMenu*>(component(menuName));
    int row = -1;
    // A null menu skips the loop and leaves row at -1, which the test below relies on before it
    // dereferences the menu. The first matching row ends the search.
    for (int each = 0; menu != nullptr && each < menu->itemCount() && row < 0; ++each) {
      if (menu->itemText(each).find(title) != std::string::npos) row = each;
    }
    int x = 0, y = 0;
    if (row < 0 || !rowPixel(*menu, row, x, y)) {
      r.fact("no row " + title + " in " + menuName);
      return;
    }
    r.clickPixel(x, y);
    r.pointAtPixel(kPointerParkX, kPointerParkY);
  };
}

// Notes "<menu> row [<text>]" for every row of the menu.
void noteMenuRows(GameRun& r, const std::string& menuName) {
  auto* menu = dynamic_cast<RadioMenu*>(component(menuName));
  for (int row = 0; menu != nullptr && row < menu->itemCount(); ++row)
    r.fact(menuName + " row [" + menu->itemText(row) + "]");
}

// Notes "<box> row <i> <category>:" and " [<brick>]" for each brick of
// every row the holo box shows.
void noteBinRows(GameRun& r, const std::string& boxName) {
  auto* box = dynamic_cast<HoloBox*>(component(boxName));
  if (box == nullptr) {
    r.fact("no holo box " + boxName);
    return;
  }
  int row = 0;
  for (auto each = box->rowsBegin(); each != box->rowsEnd(); ++each, ++row) {
    std::string line = boxName + " row " + std::to_string(row) + " " + each.getName() + ":";
    // The row's length isn't asked for: an empty name marks the end of the row.
    for (int column = 0;; ++column) {
      const std::string brick = box->getNameForIndex(column, row);
      if (brick.empty()) break;
      line += " [" + brick + "]";
    }
    r.fact(line);
  }
}

// The row of the holo box's shown rows that holds the brick, -1 when none.
int binRowOf(const std::string& boxName, const std::string& brick) {
  auto* box = dynamic_cast<HoloBox*>(component(boxName));
  int column = -1, row = -1;
  // The row counts only when the lookup succeeds; the column is needed just for the call.
  return box != nullptr && box->getIndexForName(brick, column, row) ? row : -1;
}

// The middle of a row of the open drop-down's list: its pixels by the
// tree's hit test, their rows as the list maps them (from the drop-down's
// own corner, where the list's position is counted from).
bool listRowPixel(const std::string& dropdown, int wanted, int& x, int& y) {
  auto* list = dynamic_cast<DropdownList*>(component(dropdown));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (list == nullptr || !pixelBox(*list, x0, y0, x1, y1)) return false;
  const std::string listName = list->listBox()->getName();
  int first = -1, last = -1;
  // A fixed column 40 pixels in from the left edge; only the height is searched. x is set even
  // when the row is then not found.
  x = x0 + 40;
  for (int py = y0; py < y1; ++py) {
    float gx = static_cast<float>(x);
    float gy = static_cast<float>(py);
    pixelsToGuiUnits(gx, gy);
    // Skips pixels where something other than the list is hit, such as the closed part of the
    // drop-down or a component lying over it.
    if (componentNameAtGuiPoint(gx, gy) != listName) continue;
    int row = -1, column = -1;
    list->listBox()->cellAt(row, column, x - x0, py - y0);
    if (row != wanted) continue;
    if (first < 0) first = py;
    last = py;
  }
  if (first < 0) return false;
  // Halfway between the first and last pixel that map to the row: 210 to 229 gives 219.
  y = (first + last) / 2;
  return true;
}



// Brings a brick into view through the box's drop-down: the first step opens the list, the second
// clicks the entry for the brick's row. The row number found in the box is used directly as the
// list's row, so both must list their rows in the same order.
void addRowPick(GameRun& run, const std::string& name, const std::string& box, const std::string& brick) {
  const std::string pickRow = box + "PickRow";
  run.step(name + "_listed",
           [pickRow](GameRun& r) {
             int x = 0, y = 0;
             if (!findByHit(pickRow, pickRow + ".button", x, y)) {
               r.fact("no pick row button in " + pickRow);
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [pickRow](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component(pickRow));
             // The list must be open before the next step, which finds its rows by hit test.
             return r.inputDone() && list != nullptr && !list->listBox()->isHidden() && r.passesInStep() >= 2;
           });
  run.step(name,
           [box, pickRow, brick](GameRun& r) {
             const int row = binRowOf(box, brick);
             int x = 0, y = 0;
             if (row < 0 || !listRowPixel(pickRow, row, x, y)) {
               r.fact("no row of " + box + " holds " + brick);
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [box, brick](GameRun& r) {
             // The box scrolls to the row for a few frames.
             ConsoleComponent* bin = component(box);
             int x = 0, y = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             // Finished when the brick's middle is within 3 pixels of the box's middle in height:
             // for a box from 100 to 500, between 297 and 303. Until then the box may still be
             // scrolling.
             if (!r.inputDone() || bin == nullptr || !pixelBox(*bin, x0, y0, x1, y1) || !findByHit(box, brick, x, y) ||
                 std::abs(y - (y0 + y1) / 2) > 3)
               return false;
             r.fact(box + " shows " + brick);
             return true;
           });
}

std::vector<VehiclePlace> vehiclePlaces() {
  VehiclePlaces found;
  ObjectPool::forEachVisible(found);
  return found.places;
}

// The pixel the camera shows the point at; false behind it.
bool projected(const Camera& camera, const math::Point& point, int& x, int& y) {
  // The camera's axes: its forward and up need not be of unit length nor
  // square to each other.
  const math::Vector towards = point - camera.point();
  math::Vector forward = camera.forward();
  forward = forward * (1.0f / forward.length());
  // Crossing forward with up gives a right axis square to both; crossing back gives an up axis
  // square to the view, whatever tilt the camera's own up had.
  math::Vector right = math::cross(forward, camera.up());
  right = right * (1.0f / right.length());
  const math::Vector up = math::cross(right, forward);
  const float depth = math::dot(towards, forward);
  // Also keeps the divisions below away from a zero depth.
  if (depth <= 0.0f) return false;
  // The field of view is a full vertical angle in degrees, so dividing by 360 instead of 180
  // halves it as well: 90 degrees gives the tangent of 45, which is 1.
  const float tanY = std::tan(camera.getFovY() * 3.14159265f / 360.0f);
  const float tanX = tanY * camera.getAspectRatio();
  // sx and sy run from -1 to 1 across the picture. A point in front of the camera but outside the
  // view goes beyond that range and still returns true, with a pixel outside the window.
  const float sx = math::dot(towards, right) / (depth * tanX);
  const float sy = math::dot(towards, up) / (depth * tanY);
  x = static_cast<int>(GameRun::kWidth / 2 * (1.0f + sx));
  // Pixel rows count downwards, hence the minus: sy of 1 is the top row, 0 the middle.
  y = static_cast<int>(GameRun::kHeight / 2 * (1.0f - sy));
  return true;
}

// Notes "<when> team <t> at <x> <y> <z> pixel <px> <py>" for each vehicle,
// the pixel as the world's camera shows it.
void noteVehiclePlaces(GameRun& r, const std::string& when) {
  const Camera& camera = World::getInstance()->getCamera();
  for (const VehiclePlace& place : vehiclePlaces()) {
    // Stays -1 -1 in the note for a vehicle behind the camera, since projected then writes
    // nothing.
    int px = -1, py = -1;
    projected(camera, place.at, px, py);
    std::ostringstream line;
    line << when << " team " << place.team << " at " << place.at.x << " " << place.at.y << " " << place.at.z
         << " pixel " << px << " " << py;
    r.fact(line.str());
  }
  std::ostringstream line;
  line << when << " camera " << camera.point().x << " " << camera.point().y << " " << camera.point().z << " forward "
       << camera.forward().x << " " << camera.forward().y << " " << camera.forward().z << " up " << camera.up().x << " "
       << camera.up().y << " " << camera.up().z << " fov " << camera.getFovY() << " aspect " << camera.getAspectRatio();
  r.fact(line.str());
}

// The x of the team's first vehicle, or the fallback without one.
float teamX(int team, float fallback) {
  for (const VehiclePlace& place : vehiclePlaces()) {
    if (place.team == team) return place.at.x;
  }
  return fallback;
}

float finishX() {
  math::Box line;
  Arena* arena = World::getInstance()->getArena();
  // Without an arena or a finish, the result is a position far beyond any ordinary track.
  if (arena == nullptr || !arena->findSpecial("SprintFinish", line)) return 1.0e9f;
  return line.center.x;
}

// The camera of the race's first frame, for the empty track after it.
Camera* raceCamera() {
  // One camera for the whole process, so a step can store it and a later one read it back; it
  // keeps its value until overwritten.
  static Camera camera;
  return &camera;
}

// Where the player's vehicle stood in the race's first frame.
float& sprintStartX() {
  static float x = 0.0f;
  return x;
}

// In the game: what the user file on disk holds.
std::string userFileText(const std::string& user) {
  std::ifstream in(std::string(vesk_getprefsdir()) + "/Users/" + user + ".usr");
  std::ostringstream text;
  // A file that can't be opened yields an empty string, so completionOnDisk reports it as "lacks".
  text << in.rdbuf();
  return text.str();
}

// "user file holds the <what>'s completion" (or "lacks"): the completion
// record of the scenario in the user file on disk.
std::string completionOnDisk(const std::string& scenario, const std::string& what) {
  // Looks for the whole record including its value, so a scenario listed with 0 counts as not
  // completed.
  const bool held = userFileText("Ada").find("ScenarioCompleted-Scenarios/" + scenario + ".vmf 1") != std::string::npos;
  return std::string("user file ") + (held ? "holds" : "lacks") + " the " + what + "'s completion";
}

// The results screen's way back, and the console shown again after it.
void leaveResults(GameRun& r) {
  r.click("EndGameLayoutBackToScenarioButton");
  r.pointAtPixel(kPointerParkX, kPointerParkY);
}

bool backInConsole(GameRun& r) {
  return r.inputDone() && GameState::getMode() == GameState::kInConsole && GameRun::consoleShown(r) &&
         r.passesInStep() >= 5;
}

// The match's first frame after the count, with the console gone.
bool matchStarted() {
  // All four must hold: the mode alone may already be in game while the count runs, its layout is
  // up or the console is still fading.
  return GameState::getMode() == GameState::kInGame && !Countdown::getInstance()->isCounting() &&
         !GameRun::rootActive(Countdown::kLayoutName) && GameRun::fadeState() == ConsoleToggler::Hidden;
}


// The scenario category's menu shown through the console's controls.
void addCategory(GameRun& run, const std::string& name, const std::string& category) {
  // The category's name forms both the button and the awaited mode: "Race" would click NavRace and
  // wait for RaceScenarioMode.
  run.step(name,
           [category](GameRun& r) {
             r.click("NavScenarios");
             r.click("Nav" + category);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [category](GameRun& r) {
             return r.inputDone() && modeActive((category + "ScenarioMode").c_str()) && r.passesInStep() > 2;
           });
}

std::vector<std::string> errorLines(const std::string& log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    // Matches only at the start of a line; a line shorter than the prefix compares unequal.
    if (line.compare(0, 7, "Error: ") == 0) found.push_back(line);
  }
  return found;
}

}  // namespace playthrough
