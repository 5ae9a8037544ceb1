// The steps of docs/garage.md, played through the X server as a player's
// mouse and keyboard play them: a chassis dropped on the player's slot, a
// drive placed on it, picked with a press and release and taken off
// again; a timer on the wiring panel, a wire from its tile to the drive's,
// the tile moved and the wire deleted. The page's pictures are the
// screenshots of these steps (scripts/garage-pictures copies them), so a
// picture the page shows names a step of this run. The game folder holds a
// loose text/wiredefaults.txt from the start, whose rule the wire follows.
#include "PlaythroughSteps.h"
#include "ScreenRun.h"

#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "screens/wiring/WiringPanel.h"
#include "support/TestHome.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

using qvtest::GameRun;
using namespace screenrun;
using namespace playthrough;

// The names findByHit looks for: the two bricks in the bins vehicleHB and physHB, and the panel in
// which tiles, wires and empty background are searched.
constexpr const char* kChassisBrick = "Brick: Vehicles/HoverL.vmf";
constexpr const char* kDriveBrick = "PhysicalBrick.DriveUnit";
constexpr const char* kPanel = "WiringPanel";
// The shipped rule gives a timer-to-drive wire the drive's "go"; this one,
// in a loose file, its "power".
constexpr const char* kLooseRules = "' A loose copy, in the game folder before the game starts.\nTimer/DriveUnit Tick power\n";

// Asked anew at each use and never kept between steps, because the state can be absent or replaced
// as the run goes on; callers check it for null.
WiringState* wiring() { return MatchMaker::getInstance()->getCurrentWiringState(); }

// The first placed component stands for the drive, which holds because the run places just one
// part. Null means no wiring state or nothing placed yet, and the part_placed step waits on that.
PhysicalProxy* placedDrive() {
  WiringState* state = wiring();
  return state != nullptr && state->getPlacedComponentCount() > 0 ? state->getPlacedComponent(0) : nullptr;
}

// True asks for the first logic component, the timer, and false for the placed drive. The tile
// name is built from the component's ID, so it still finds the tile after it has moved. An empty
// string means there is no such component yet.
std::string tileOf(bool logic) {
  WiringState* state = wiring();
  if (state == nullptr) return std::string();
  if (logic) return state->getLogicComponentCount() > 0 ? WiringPanel::tileName(state->getLogicProxy(0)->getID()) : "";
  PhysicalProxy* drive = placedDrive();
  return drive != nullptr ? WiringPanel::tileName(drive->getID()) : "";
}

// An empty tile name ends the test before findByHit runs, so x and y are then left as the caller
// had them.
bool findTile(bool logic, int& x, int& y) {
  const std::string tile = tileOf(logic);
  return !tile.empty() && findByHit(kPanel, tile, x, y);
}

// The middle of the chassis picture, where the drive is placed.
bool previewPixel(int& x, int& y) { return GameRun::componentCentre("VehiclePreview", x, y); }

// The comparison is strict: settled(3) first holds when passesInStep() reaches 4, and then only if
// the step's input has been played out.
GameRun::Condition settled(int passes) {
  return [passes](GameRun& r) { return r.inputDone() && r.passesInStep() > passes; };
}

// The targets are captured by value because the action runs after the statement that built the
// list has ended. The pointer is parked once the last click is queued.
GameRun::Action clicks(std::vector<std::string> targets) {
  return [targets](GameRun& r) {
    for (const std::string& target : targets) r.click(target);
    r.pointAtPixel(kPointerParkX, kPointerParkY);
  };
}

// Keeps only the pointer to the mode name, so pass a string literal or something else that
// outlives the run.
GameRun::Condition inMode(const char* mode) {
  return [mode](GameRun& r) { return r.inputDone() && modeActive(mode) && r.passesInStep() > 3; };
}

// Writes two facts whose exact wording the tests compare. The caller's text brings its own comma:
// "removed," gives "removed, no drive" and "removed, selected nothing". Change the wording here
// and in the tests together.
void noteDrive(GameRun& r, const std::string& when) {
  PhysicalProxy* drive = placedDrive();
  WiringState* state = wiring();
  const PhysicalProxy* selected = state != nullptr ? state->getSelectedComponent() : nullptr;
  r.fact(when + (drive == nullptr ? " no drive" : " drive at " + std::to_string(drive->getX()) + " " +
                                                      std::to_string(drive->getY())));
  r.fact(when + " selected " + (selected != nullptr ? selected->getClassName() : std::string("nothing")));
}

// The casts drop fractions, so a position of 40.7 is reported as 40 and only a shift that changes
// a whole number shows up as a move.
void noteTimerTile(GameRun& r, const std::string& when) {
  WiringState* state = wiring();
  const ComponentProxy* timer = state != nullptr && state->getLogicComponentCount() > 0 ? state->getLogicProxy(0) : nullptr;
  if (timer == nullptr) {
    r.fact(when + " no timer");
    return;
  }
  r.fact(when + " timer tile at " + std::to_string(static_cast<int>(timer->getPanelX())) + " " +
         std::to_string(static_cast<int>(timer->getPanelY())));
}

// A missing wiring state counts as zero wires, which also keeps the loop from touching a null
// state. One line gives the count, then one line for each wire gives its ends, event and property.
void noteWires(GameRun& r, const std::string& when) {
  WiringState* state = wiring();
  const int wires = state == nullptr ? 0 : state->getWireCount();
  r.fact(when + " wires " + std::to_string(wires));
  for (int index = 0; index < wires; ++index) {
    const LogicalWire& wire = state->getWire(index);
    r.fact(when + " wire from " + wire.getSourceName() + " to " + wire.getDestName() + " event " +
           wire.getSourceEvent() + " property " + wire.getDestProp());
  }
}

// The run and its flag are static, so the tests share one script: the first call adds the steps,
// and later calls go straight to run.run() without adding them twice. Each step builds on the
// screen, selection and parts the earlier ones left, so their order matters, and the step names
// are also the names of the pictures.
const qvtest::GameRunResult& garageRun() {
  static GameRun run("garage");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  startProfile(run);
  run.arguments({"--windowed"});
  // Given before the run starts, since the game does not see a loose file added to text/ later
  // until its next start.
  run.gameFile("text/wiredefaults.txt", kLooseRules);
  run.throughXServer();
  run.passLimit(3000);
  run.step("shown", nullptr, [](GameRun& r) { return GameRun::consoleShown(r) && r.passesInStep() > 2; });
  addNewPlayer(run, "Gus", 3);
  run.step("logged_in", clicks({"LoginButton"}), inMode("ScenarioMode"));
  addCategory(run, "battle", "Battle");
  run.step("brawl", clickMenuRow("BattleRadioMenu", "The Brawl"), settled(3));

  // The Vehicles screen: a chassis from the bin onto the player's slot.
  run.step("vehicles", clicks({"VehicleButton"}), [](GameRun& r) {
    // The condition is asked again while it returns false, so the bin rows are noted only in the
    // pass that ends the step.
    if (!inMode("VehicleMode")(r)) return false;
    noteBinRows(r, "vehicleHB");
    return true;
  });
  addDrag(run, "chassis_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kChassisBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            // Waits for the slot to load, but no longer than 20 passes: at pass 21 the step goes
            // on and reports "slot 1_1 empty", so a failed drop shows up as a missing fact in the
            // test.
            const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
            if ((slot == nullptr || !slot->loaded) && r.passesInStep() <= 20) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            r.fact(std::string("slot 1_1 ") + (slot != nullptr && slot->loaded ? "holds " + slot->vmfPath : "empty"));
            return true;
          });

  // The Components screen: a drive placed, picked, moved.
  run.step("components", clicks({"ComponentButton"}), [](GameRun& r) {
    if (!inMode("ComponentMode")(r)) return false;
    noteBinRows(r, "physHB");
    return true;
  });
  addDrag(run, "part_placed", [](int& x, int& y) { return findByHit("physHB", kDriveBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VehiclePreview", x, y); },
          [](GameRun& r) {
            // The same limit as for the chassis: without a drive the step ends at pass 21 and
            // noteDrive reports "placed, no drive".
            if (placedDrive() == nullptr && r.passesInStep() <= 20) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            noteDrive(r, "placed,");
            return true;
          });
  // A press and release on the placed drive, as slowly as a player's.
  run.step("part_pick_press",
           [](GameRun& r) {
             int x = 0, y = 0;
             // Without a preview to aim at, no press is sent.
             if (!previewPixel(x, y)) return;
             r.pointAtPixel(x, y);
             r.press();
           },
           settled(3));
  // The release is a step of its own, so the button stays down until the step before has settled,
  // and the selection is noted only after the release has been handled.
  run.step("part_picked", [](GameRun& r) { r.release(); }, [](GameRun& r) {
    if (!settled(3)(r)) return false;
    noteDrive(r, "picked,");
    return true;
  });

  // The Wiring screen: a timer, a wire from its tile to the drive's, the
  // tile moved, the wire deleted.
  run.step("back_to_vehicles", clicks({"NavVehicles"}), inMode("VehicleMode"));
  run.step("wiring", clicks({"WiringButton"}), inMode("WiringMode"));
  addTimerDrop(run, "timer_dropped");
  // This drag and the next one both start on the timer's tile; the drop decides the result. On the
  // drive's tile it makes a wire, on empty background it moves the tile.
  addDrag(run, "wire_made", [](int& x, int& y) { return findTile(true, x, y); },
          [](int& x, int& y) { return findTile(false, x, y); },
          [](GameRun& r) {
            WiringState* state = wiring();
            if ((state == nullptr || state->getWireCount() < 1) && r.passesInStep() <= 20) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            noteWires(r, "made,");
            // The position before the move, which the test compares with the one noted in
            // tile_moved.
            noteTimerTile(r, "made,");
            return true;
          });
  addDrag(run, "tile_moved", [](int& x, int& y) { return findTile(true, x, y); },
          [](int& x, int& y) { return findBackground(kPanel, x, y); },
          [](GameRun& r) {
            // Nothing in the state is waited for here; the position is read at the fourth pass,
            // whatever it is by then.
            if (r.passesInStep() < 4) return false;
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            noteTimerTile(r, "moved,");
            return true;
          });
  run.step("wire_picked",
           [](GameRun& r) {
             WiringState* state = wiring();
             int x = 0, y = 0;
             // A wire is found in the panel through tileName and its own ID, just as a component's
             // tile is. The count is checked first because getWire(0) needs a wire to exist.
             if (state == nullptr || state->getWireCount() < 1 ||
                 !findByHit(kPanel, WiringPanel::tileName(state->getWire(0).getID()), x, y)) {
               r.fact("no wire to pick");
               return;
             }
             r.pointAtPixel(x, y);
             r.press();
           },
           settled(3));
  run.step("wire_inspected", [](GameRun& r) { r.release(); }, settled(4));
  // The key acts on the wire picked by the two steps before, so no click elsewhere may come
  // between them.
  run.step("wire_deleted", [](GameRun& r) { r.pressKey(SDLK_DELETE); }, [](GameRun& r) {
    if (!settled(4)(r)) return false;
    noteWires(r, "deleted,");
    return true;
  });

  // Back on the Components screen, the drive picked and taken off.
  run.step("back_again", clicks({"NavVehicles"}), inMode("VehicleMode"));
  run.step("components_again", clicks({"ComponentButton"}), inMode("ComponentMode"));
  run.step("part_repick_press",
           [](GameRun& r) {
             int x = 0, y = 0;
             if (!previewPixel(x, y)) return;
             r.pointAtPixel(x, y);
             r.press();
           },
           settled(3));
  run.step("part_repicked", [](GameRun& r) { r.release(); }, settled(3));
  // The button removes the selected part, which is why the drive is picked again first. This is
  // the last step, and the test of the complete run names it.
  run.step("part_removed", clicks({"DeleteComponent"}), [](GameRun& r) {
    if (!settled(4)(r)) return false;
    noteDrive(r, "removed,");
    return true;
  });
  return run.run();
}

// The pictures docs/garage.md shows: "garage/<step>.png".
std::set<std::string> pagePictures() {
  const std::string page = qvtest::readFile(std::string(QV_DOCS_DIR) + "/garage.md");
  // Matches only lower-case letters and underscores, so "(garage/part_placed.png)" gives
  // part_placed. A step whose picture the page shows must keep to such a name.
  static const std::regex kPicture(R"(\(garage/([a-z_]+)\.png\))");
  std::set<std::string> steps;
  for (std::sregex_iterator it(page.begin(), page.end(), kPicture), end; it != end; ++it) steps.insert((*it)[1]);
  return steps;
}

class GarageSteps : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return garageRun(); }
};

}  // namespace

TEST_F(GarageSteps, TheRunPlaysEveryStepAndThePagesPicturesAreItsSteps) {
  // Must name the last step of garageRun, so change it when a step is added after that one.
  expectCompleteRun("part_removed");
  const std::set<std::string> pictures = pagePictures();
  // Counts different steps, since the set holds a picture shown twice only once.
  EXPECT_GE(pictures.size(), 8u) << "docs/garage.md shows the steps' pictures";
  for (const std::string& step : pictures) {
    EXPECT_FALSE(result().shot(step).empty()) << "docs/garage.md shows garage/" << step
                                              << ".png, which is no step of the run";
  }
}

TEST_F(GarageSteps, APartIsPlacedPickedAndTakenOff) {
  // Either path counts: the chassis file the game ships, or one in the folder of the player Gus.
  EXPECT_TRUE(result().reported("slot 1_1 holds Vehicles/HoverL.vmf") ||
              result().reported("slot 1_1 holds Vehicles/Gus/Gus_HoverL.vmf"))
      << result().describe();
  EXPECT_TRUE(result().reported("placed, selected DriveUnit")) << result().describe();
  EXPECT_TRUE(result().reported("picked, selected DriveUnit")) << result().describe();
  EXPECT_TRUE(result().reported("removed, selected nothing")) << result().describe();
  EXPECT_TRUE(result().reported("removed, no drive")) << result().describe();
}

TEST_F(GarageSteps, AWireFollowsTheLooseRulesTheTileMovesAndDeleteTakesTheWire) {
  EXPECT_TRUE(result().reported("made, wires 1")) << result().describe();
  // The names of the wire's ends are left open: the line need only start as a made wire and
  // contain the event and property of the loose rule. With the shipped rule the property would be
  // "go".
  bool followed = false;
  for (const std::string& line : result().report) {
    followed = followed || (line.rfind("made, wire from ", 0) == 0 && line.find("event Tick property power") != std::string::npos);
  }
  EXPECT_TRUE(followed) << "the loose text/wiredefaults.txt there at the start gives the rule\n" << result().describe();
  EXPECT_NE(result().logPosition("WiringPanel: wire defaults read from text/wiredefaults.txt"), std::string::npos)
      << result().log;
  // The offsets are the lengths of the two prefixes, 20 and 21 characters, so "made, timer tile at
  // 40 60" leaves "40 60" and the two positions can be compared as text.
  std::string madeAt, movedAt;
  for (const std::string& line : result().report) {
    if (line.rfind("made, timer tile at ", 0) == 0) madeAt = line.substr(20);
    if (line.rfind("moved, timer tile at ", 0) == 0) movedAt = line.substr(21);
  }
  EXPECT_FALSE(madeAt.empty()) << result().describe();
  EXPECT_NE(madeAt, movedAt) << "a drag from a tile onto the empty panel moves it";
  EXPECT_TRUE(result().reported("deleted, wires 0")) << result().describe();
}
