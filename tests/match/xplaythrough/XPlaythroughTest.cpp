// The garage and two matches played through the X server, as a person's
// mouse and keyboard play them: every motion, press and key stroke is made
// by the server (XTest), so the game reads them from its own X connection,
// presses come in the same frame as the motion before them, and the game
// puts the pointer back itself after a pan. Positions come from the
// component tree; a new player "Ada" logs in, builds a HoverL with a drive,
// a radar and a rocket launcher for the Brawl, wires the radar to the
// launcher on the wiring screen as it opens, pans it once, wires a timer to
// the drive so that the vehicle drives, wins the Brawl, leaves its results
// by their Scenarios button, takes the launcher off (the Sprint allows no
// weapon), and takes the same vehicle from the bin for the Sprint in the
// same run.
// After every drag and pan the game's pointer is checked against the
// server's.
#include "PlaythroughSteps.h"
#include "app/GameState.h"
#include "consoleqv/run/ScreenRun.h"
#include "construction/VehiclePreview.h"
#include "screens/wiring/WiringPanel.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "gui/ListBox.h"
#include "gui/RadioMenu.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "support/XInput.h"
#include "wiring/LogicalWire.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WiringState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qvtest::GameRun;
using namespace screenrun;
using namespace playthrough;

constexpr const char* kHoverBrick = "Brick: Vehicles/HoverL.vmf";
constexpr const char* kCompiledBrick = "Brick: Vehicles/Ada/Ada_HoverL.vmf";
constexpr const char* kPanel = "WiringPanel";
constexpr int kMatchPasses = 2200;  // the Brawl's time limit is 100 s of play

// The tile of the placed component of that class, as the panel names it.
std::string tileOfClass(const std::string& className) {
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  for (int k = 0; state != nullptr && k < state->getPlacedComponentCount(); ++k) {
    const PhysicalProxy* part = state->getPlacedComponent(k);
    if (part->getClassName() == className) return WiringPanel::tileName(part->getID());
  }
  return std::string();
}

bool findTileOf(const std::string& className, int& x, int& y) {
  const std::string tile = tileOfClass(className);
  return !tile.empty() && findByHit(kPanel, tile, x, y);
}

// The tile of the vehicle's first logic component, the timer.
bool findTimerTile(int& x, int& y) {
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  if (state == nullptr || state->getLogicComponentCount() == 0) return false;
  return findByHit(kPanel, WiringPanel::tileName(state->getLogicProxy(0)->getID()), x, y);
}

// Notes "wire from <source> to <destination> event <event>" for each wire.
bool noteWires(GameRun& r, int atLeast) {
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  const int wires = state == nullptr ? 0 : state->getWireCount();
  if (wires < atLeast && r.passesInStep() <= 20) return false;
  for (int k = 0; k < wires; ++k) {
    const LogicalWire& wire = state->getWire(k);
    r.fact("wire from " + wire.getSourceName() + " to " + wire.getDestName() + " event " + wire.getSourceEvent());
  }
  return true;
}

// A pixel of the chassis as the preview draws it, at fractions of its
// width and height.
bool chassisPoint(float across, float down, int& x, int& y) {
  auto* preview = dynamic_cast<VehiclePreview*>(component("VehiclePreview"));
  VehiclePreview::Area area;
  if (preview == nullptr || !preview->drawnArea(area)) return false;
  float px = area.x0 + (area.x1 - area.x0) * across;
  float py = area.z0 + (area.z1 - area.z0) * down;
  guiUnitsToPixels(px, py);
  x = static_cast<int>(px);
  y = static_cast<int>(py);
  return true;
}

int placedCount() {
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  return state == nullptr ? -1 : state->getPlacedComponentCount();
}

// A component from the parts bin onto the chassis, its row of the bin
// picked first.
void addPart(GameRun& run, const std::string& className, float across, float down) {
  addRowPick(run, "row_" + className, "physHB", "PhysicalBrick." + className);
  addDrag(run, "placed_" + className, [className](int& x, int& y) { return findByHit("physHB", "PhysicalBrick." + className, x, y); },
          [across, down](int& x, int& y) { return chassisPoint(across, down, x, y); },
          [className](GameRun& r) {
            if (tileOfClass(className).empty() && r.passesInStep() <= 20) return false;
            r.fact("placed " + className + " " + (tileOfClass(className).empty() ? "no" : "yes") + ", grid holds " +
                   std::to_string(placedCount()));
            r.pointAtPixel(kPointerParkX, kPointerParkY);
            return true;
          });
}

bool slotLoaded(GameRun& r, const std::string& what) {
  MatchMaker* maker = MatchMaker::getInstance();
  const MatchSlot* slot = maker->findSlot(1, 1);
  if (slot == nullptr || !slot->loaded) return r.passesInStep() > 20;
  maker->selectSlot(1, 1);
  r.fact(what + " slot 1_1 holds " + maker->getCurrentVehicleName() + " class " + slot->vmfPath);
  r.pointAtPixel(kPointerParkX, kPointerParkY);
  return true;
}

GameRun::Action clickThen(std::vector<std::string> targets) {
  return [targets](GameRun& r) {
    for (const std::string& target : targets) r.click(target);
    r.pointAtPixel(kPointerParkX, kPointerParkY);
  };
}

GameRun::Condition inMode(const char* mode) {
  return [mode](GameRun& r) { return r.inputDone() && modeActive(mode) && r.passesInStep() > 3; };
}

// Notes "<who> battle row [<text>]" for every row of the Battle menu.
void noteBattleRows(GameRun& r, const std::string& who) {
  auto* menu = dynamic_cast<RadioMenu*>(component("BattleRadioMenu"));
  for (int row = 0; menu != nullptr && row < menu->itemCount(); ++row) {
    // Without the indent that shows the row's level.
    const std::string text = menu->itemText(row);
    r.fact(who + " battle row [" + text.substr(std::min(text.find_first_not_of(' '), text.size())) + "]");
  }
}

// From any screen to the login screen, the name field emptied, the player
// made or picked with New player, and Log in pressed.
void addPlayerLogin(GameRun& run, const std::string& name) {
  run.step("to_login_" + name, clickThen({"NavLogin"}), inMode("OptionsQuit"));
  run.step(name + "_field_emptied",
           [](GameRun& r) {
             r.click("NewUserEditField");
             r.pressKey(SDLK_END);
             for (int i = 0; i < 20; ++i) r.pressKey(SDLK_BACKSPACE, '\b');
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  addNewPlayer(run, name, 3);
  run.step("logged_in_" + name, clickThen({"LoginButton"}), inMode("ScenarioMode"));
}

const qvtest::GameRunResult& xplaythrough() {
  static GameRun run("xplaythrough");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  run.throughXServer();
  run.passLimit(6000);
  // In a window: there the server's pointer is the system's. In full
  // screen SDL keeps a pointer of its own and puts the hidden server
  // pointer back in the middle whenever it nears an edge.
  run.profileLine("fullscreen=0");
  run.profileLine("errorLevel=ewiz");
  run.profileLine("randomseed=1");
  run.profileLine("clearColorR=0");
  run.profileLine("clearColorG=0");
  run.profileLine("clearColorB=0");

  // The login, typed and clicked.
  addNewPlayer(run, "Ada", 3);
  run.step("logged_in", [](GameRun& r) { r.pressKey(SDLK_RETURN, '\r'); },
           [](GameRun& r) { return r.inputDone() && modeActive("ScenarioMode") && r.passesInStep() > 2; });

  // The Brawl, and its vehicle built in the garage.
  addCategory(run, "battle_scenarios", "Battle");
  run.step("brawl_chosen", clickMenuRow("BattleRadioMenu", "The Brawl"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             if (!r.inputDone() || name == nullptr || name->getText().empty() || r.passesInStep() < 3) return false;
             r.fact("scenario name " + name->getText());
             return true;
           });
  run.step("vehicle_screen", clickThen({"VehicleButton"}), inMode("VehicleMode"));
  addDrag(run, "hover_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kHoverBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) { return slotLoaded(r, "brawl"); });
  run.step("component_screen", clickThen({"ComponentButton"}), inMode("ComponentMode"));
  addPart(run, "DriveUnit", 0.5f, 0.2f);
  addPart(run, "RadarScanner", 0.5f, 0.45f);
  addPart(run, "RocketLauncher", 0.25f, 0.72f);

  // The wiring screen as it opens: the radar's tile wired to the
  // launcher's, then one pan with the right button.
  run.step("wiring_screen", clickThen({"NavVehicles", "WiringButton"}),
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("WiringMode") || r.passesInStep() <= 3) return false;
             for (const char* part : {"DriveUnit", "RadarScanner", "RocketLauncher"}) {
               int x = 0, y = 0;
               r.fact(std::string("tile ") + part + (findTileOf(part, x, y) ? " shown" : " not shown"));
             }
             return true;
           });
  addDrag(run, "wire_made", [](int& x, int& y) { return findTileOf("RadarScanner", x, y); },
          [](int& x, int& y) { return findTileOf("RocketLauncher", x, y); },
          [](GameRun& r) { return noteWires(r, 1); });
  run.step("pan_grabbed",
           [](GameRun& r) {
             int x = 0, y = 0;
             ConsoleComponent* panel = component(kPanel);
             int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             if (panel == nullptr || !pixelBox(*panel, x0, y0, x1, y1)) return;
             x = x0 + 10;
             y = y1 - 10;
             r.pointAtPixel(x, y);
             r.press(qvtest::XInput::kRight);
             for (int step = 1; step <= 6; ++step) r.nudge(5, -2);
             r.release(qvtest::XInput::kRight);
           },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 3) return false;
             r.notePointers("after the pan");
             return true;
           });
  run.step("pan_moved_on", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 2) return false;
             r.notePointers("after a move past the pan");
             return true;
           });

  // A timer on the panel, wired to the drive: its tick starts the drive.
  addTimerDrop(run, "timer_dropped");
  addDrag(run, "drive_wired", findTimerTile, [](int& x, int& y) { return findTileOf("DriveUnit", x, y); },
          [](GameRun& r) { return noteWires(r, 2); });

  // The Brawl played to its result, and left by the result screen's
  // Scenarios button.
  run.step("brawl_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) { return r.inputDone() && GameState::getMode() == GameState::kInGame; });
  run.step("brawl_start", nullptr, [](GameRun&) { return matchStarted(); });
  run.step("brawl_result", nullptr,
           [](GameRun& r) { return GameRun::rootActive("EndGameLayout") && r.passesInStep() >= 3; }, kMatchPasses);
  run.step("brawl_back", leaveResults,
           [](GameRun& r) {
             if (!backInConsole(r)) return false;
             r.fact(std::string("results left for the ") +
                    (modeActive("ScenarioMode") && !modeActive("WiringMode") ? "scenario screen" : "wiring screen"));
             return true;
           });

  // The Sprint allows no weapon: the launcher comes off the vehicle on the
  // Brawl's component screen (picked on the chassis, then Remove), and the
  // vehicle screen saves and compiles it.
  run.step("brawl_vehicles_again", clickThen({"VehicleButton", "VS_Slot_1_1"}), inMode("VehicleMode"));
  run.step("brawl_components_again", clickThen({"ComponentButton"}), inMode("ComponentMode"));
  run.step("launcher_picked",
           [](GameRun& r) {
             int x = 0, y = 0;
             if (!chassisPoint(0.25f, 0.72f, x, y)) {
               r.fact("no chassis drawn");
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
             const PhysicalProxy* picked = state == nullptr ? nullptr : state->getSelectedComponent();
             if (!r.inputDone() || r.passesInStep() < 2 || (picked == nullptr && r.passesInStep() <= 20)) return false;
             r.fact("picked on the chassis " + (picked == nullptr ? std::string("nothing") : picked->getClassName()));
             return true;
           });
  run.step("launcher_removed", clickThen({"DeleteComponent"}),
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 2) return false;
             if (!tileOfClass("RocketLauncher").empty() && r.passesInStep() <= 20) return false;
             r.fact(std::string("launcher ") + (tileOfClass("RocketLauncher").empty() ? "removed" : "kept") +
                    ", grid holds " + std::to_string(placedCount()));
             return true;
           });
  run.step("brawl_vehicle_saved", clickThen({"NavVehicles"}), inMode("VehicleMode"));

  // The Sprint with the same vehicle, picked from the bin.
  addCategory(run, "race_scenarios", "Race");
  run.step("sprint_chosen", clickMenuRow("RaceRadioMenu", "Sprint"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             return r.inputDone() && name != nullptr && name->getText() == "Sprint" && r.passesInStep() >= 3;
           });
  run.step("sprint_vehicle_screen", clickThen({"VehicleButton"}),
           [](GameRun& r) {
             if (!inMode("VehicleMode")(r)) return false;
             noteBinRows(r, "vehicleHB");
             return true;
           });
  addRowPick(run, "sprint_bin_row", "vehicleHB", kCompiledBrick);
  addDrag(run, "sprint_vehicle_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kCompiledBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) { return slotLoaded(r, "sprint"); });
  run.step("sprint_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) { return r.inputDone() && GameState::getMode() == GameState::kInGame; });
  run.step("sprint_start", nullptr, [](GameRun&) { return matchStarted(); });
  run.step("sprint_result", nullptr,
           [](GameRun& r) { return GameRun::rootActive("EndGameLayout") && r.passesInStep() >= 3; }, kMatchPasses);
  run.step("sprint_back", leaveResults, backInConsole);

  // Bob logs in after Ada's wins: no slot of hers, no file in his folder,
  // no Final Showdown; then Ada again, her unlock back.
  addCategory(run, "ada_battle", "Battle");
  run.step("ada_battle_rows", nullptr, [](GameRun& r) {
    if (r.passesInStep() < 2) return false;
    noteBattleRows(r, "Ada");
    return true;
  });
  addPlayerLogin(run, "Bob");
  addCategory(run, "bob_battle", "Battle");
  run.step("bob_battle_rows", nullptr, [](GameRun& r) {
    if (r.passesInStep() < 2) return false;
    noteBattleRows(r, "Bob");
    const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
    r.fact(std::string("Bob's slot 1_1 ") + (slot != nullptr && slot->loaded ? "holds " + slot->vmfPath : "empty"));
    std::error_code failed;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("Vehicles/Bob", failed)) files += entry.is_regular_file();
    r.fact("Bob's folder holds " + std::to_string(files) + " files");
    return true;
  });
  addPlayerLogin(run, "Ada");
  addCategory(run, "ada_again_battle", "Battle");
  run.step("ada_again_battle_rows", nullptr, [](GameRun& r) {
    if (r.passesInStep() < 2) return false;
    noteBattleRows(r, "Ada again");
    return true;
  });
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
  return run.run();
}

class XPlaythrough : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return xplaythrough(); }
  void expectReported(const std::string& fact) { EXPECT_TRUE(result().reported(fact)) << fact << "\n" << result().describe(); }
};

}  // namespace

TEST_F(XPlaythrough, TheGarageBuildsAndWiresTheHoverL) {
  expectReported("user list selects Ada");
  expectReported("scenario name The Brawl");
  expectReported("brawl slot 1_1 holds Ada_HoverL");
  for (const char* part : {"DriveUnit", "RadarScanner", "RocketLauncher"}) {
    expectReported(std::string("placed ") + part + " yes");
    // On the wiring screen as it opens, without a pan.
    expectReported(std::string("tile ") + part + " shown");
  }
  expectReported("wire from RadarScanner1 to RocketLauncher1");
  EXPECT_FALSE(shot("wire_made").empty());
}

TEST_F(XPlaythrough, TheGamesPointerIsTheServersAfterEveryDragAndPan) {
  int checked = 0;
  for (const std::string& line : result().report) {
    if (line.compare(0, 9, "pointers ") != 0) continue;
    ++checked;
    const size_t game = line.find(" game ");
    std::istringstream words(line.substr(game));
    std::string word, server;
    int gx = -1, gy = -1, sx = -2, sy = -2;
    words >> word >> gx >> gy >> server >> sx >> sy;
    EXPECT_EQ(gx, sx) << line;
    EXPECT_EQ(gy, sy) << line;
  }
  // The garage's four drops and the wire's, the pan and the move after it,
  // the timer's drop and its wire, and the Sprint's drop.
  EXPECT_GE(checked, 10) << result().describe();
  expectReported("pointers after the pan");
}

// The Sprint allows no weapon, so the vehicle races without its launcher,
// taken off between the two matches; the timer's wire makes it drive.
TEST_F(XPlaythrough, TheBrawlAndTheSprintAreWonWithTheVehicleBuiltInTheRun) {
  expectReported("wire from Timer1 to DriveUnit1 event Tick");
  EXPECT_NE(result().log.find("Scenario s_Brawl: result: Team 1 wins"), std::string::npos) << result().describe();
  // The result screen's Scenarios button, pressed through the server.
  expectReported("results left for the scenario screen");
  expectReported("picked on the chassis RocketLauncher");
  expectReported("launcher removed, grid holds 2");
  // Offered in the Sprint's bin, in the row its class names.
  expectReported(std::string("vehicleHB row 1 Battle: [") + kCompiledBrick + "]");
  expectReported(std::string("vehicleHB shows ") + kCompiledBrick);
  expectReported(std::string("sprint slot 1_1 holds Ada_HoverL class Vehicles/Ada/Ada_HoverL.vmf"));
  EXPECT_NE(result().log.find("Scenario s_Sprint: result: Team 1 wins"), std::string::npos) << result().describe();
  expectCompleteRun("quit");
}

TEST_F(XPlaythrough, TheLogHoldsNoErrorLine) {
  EXPECT_EQ(errorLines(result().log), std::vector<std::string>{}) << "in the log of " << result().outputDir;
}

// What is listed follows the logged-in player's own record: Bob, who won
// nothing, is offered no Final Showdown and finds nothing of Ada's; Ada,
// logged in again, has her unlock back.
TEST_F(XPlaythrough, TheNextPlayerFindsNothingOfTheWinnersAndTheWinnerHerUnlockAgain) {
  expectReported("Ada battle row [Final Showdown");
  expectReported("Bob battle row [The Brawl");
  EXPECT_FALSE(result().reported("Bob battle row [Final Showdown")) << result().describe();
  expectReported("Bob's slot 1_1 empty");
  expectReported("Bob's folder holds 0 files");
  expectReported("Ada again battle row [Final Showdown");
}
