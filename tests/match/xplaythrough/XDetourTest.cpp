// A curious player's detour through the X server, beside the playthrough's
// path: a player name refused and then mended, the player's file refused
// by the disk and the line that says so, the console keys pressed in the
// menus (with `help` typed and Return after them), the Brawl's own
// vehicles dragged out of their slots and given back, F12 and the back
// quote pressed during the Brawl, the result screen put away with Escape
// and brought back with Resume, the three buttons of the result screens
// (Replay, Restart: the screen checked clean of the last result, by the GUI
// tree and by pixels; Scenarios), and the match left through Escape,
// Escape and Leave match before the Sprint, and a part held at the chassis
// grid's edge and let go there (its footprint against the drop's answer).
// Every motion, press and key stroke is made by the server (XTest); every
// step's screenshot is kept.
#include "PlaythroughSteps.h"
#include "app/Countdown.h"
#include "app/GameState.h"
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleToggler.h"
#include "consoleqv/run/ScreenRun.h"
#include "construction/VehiclePreview.h"
#include "construction/VisibleGrid.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/GuiMode.h"
#include "gui/QuickHelp.h"
#include "gui/TextBoxUI.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "util/linux/vesk_paths.h"
#include "wiring/APGrid.h"
#include "wiring/APGridList.h"
#include "wiring/WiringState.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using qvtest::GameRun;
using namespace screenrun;
using namespace playthrough;

constexpr const char* kHoverBrick = "Brick: Vehicles/HoverL.vmf";
constexpr const char* kResultText = "EndGameScenarioMessageText";
constexpr int kMatchPasses = 2200;  // the Brawl's time limit is 100 s of play
constexpr int kBackQuote = '`';
// Long enough for the console to close and its "close" to end, were the
// key to close it.
constexpr int kSettlePasses = 40;

// The line the console shows under every screen while it is closed.
std::string consoleLine() {
  auto* console = dynamic_cast<CommandConsole*>(component("CommandConsole"));
  return console != nullptr ? console->commandField()->getText() : std::string("<no console>");
}

std::string resultText() {
  auto* box = dynamic_cast<TextBoxUI*>(component(kResultText));
  return box != nullptr ? box->getText() : std::string("<no result box>");
}

// The console's whole last line and its results.
std::string consoleWholeLine() {
  auto* console = dynamic_cast<CommandConsole*>(component("CommandConsole"));
  return console != nullptr ? console->lastLine() : std::string("<no console>");
}
std::string consoleResults() {
  auto* console = dynamic_cast<CommandConsole*>(component("CommandConsole"));
  std::string text = console != nullptr ? console->results()->getText() : std::string();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Ada's file stands in the way as a folder with a file in it, so that her
// saves fail whoever runs the game (root writes to read-only folders).
std::string adaFile() { return std::string(vesk_getprefsdir()) + "/Users/Ada.usr"; }
void blockAdasFile() {
  ::mkdir((std::string(vesk_getprefsdir()) + "/Users").c_str(), 0755);
  ::mkdir(adaFile().c_str(), 0755);
  std::ofstream(adaFile() + "/in-the-way") << "x";
}
void unblockAdasFile() {
  ::unlink((adaFile() + "/in-the-way").c_str());
  ::rmdir(adaFile().c_str());
}

// Notes "<when>: slot <team>_<n> loaded|empty type <t>" for the Brawl's
// slots, with the console line.
void noteBrawlSlots(GameRun& r, const std::string& when) {
  for (const MatchSlot& slot : MatchMaker::getInstance()->getSlots()) {
    r.fact(when + ": slot " + std::to_string(slot.team) + "_" + std::to_string(slot.slotNumber) +
           (slot.loaded ? " loaded" : " empty") + " type " + std::to_string(slot.type));
  }
  r.fact(when + ": console line " + consoleLine());
}

// A pixel of the vehicle screen right of the slots that takes no drop.
bool emptySpace(int& x, int& y) {
  x = 650;
  y = 470;
  float gx = static_cast<float>(x);
  float gy = static_cast<float>(y);
  pixelsToGuiUnits(gx, gy);
  return componentNameAtGuiPoint(gx, gy).rfind("VS_Slot_", 0) != 0;
}

// How many times the text holds the part.
int occurrences(const std::string& text, const std::string& part) {
  int found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
  return found;
}

// Notes "<when>: game mode <m>, running <yes|no>, console <shown|fade f>,
// layout <on|off>, scenario screen <yes|no>".
void noteState(GameRun& r, const std::string& when) {
  const bool running = World::getInstance()->isScenarioRunning();
  const int fade = GameRun::fadeState();
  r.fact(when + ": game mode " + std::to_string(GameState::getMode()) + ", running " + (running ? "yes" : "no") +
         ", console " + (fade == ConsoleToggler::Shown ? std::string("shown") : "fade " + std::to_string(fade)) +
         ", layout " + (GameRun::rootActive(ConsoleToggler::kLayoutRoot) ? "on" : "off") + ", scenario screen " +
         (ComponentTree::getInstance()->hasActiveRegions() && modeActive("ScenarioMode") ? "yes" : "no"));
}

// The console at rest, closed: the toggler done with its choreography.
bool consoleClosed() {
  return Console::getInstance()->getToggler().getModelState() == ConsoleToggler::ModelClosed &&
         GameRun::fadeState() == ConsoleToggler::Hidden;
}

// F12 opens the console over the match; once it is shown, the back quote
// closes it and the match goes on.
void addConsoleInMatch(GameRun& run, const std::string& match) {
  run.step(match + "_f12", [](GameRun& r) { r.pressKey(SDLK_F12); },
           [match](GameRun& r) {
             if (!r.inputDone() || (!GameRun::consoleShown(r) && r.passesInStep() <= 60)) return false;
             noteState(r, "F12 in the " + match);
             r.fact(std::string("world ") + (World::getInstance()->isPaused() ? "paused" : "running") +
                    " under the console in the " + match);
             return true;
           });
  run.step(match + "_backquote", [](GameRun& r) { r.pressKey(kBackQuote, kBackQuote); },
           [match](GameRun& r) {
             if (!r.inputDone() || (!consoleClosed() && r.passesInStep() <= 60)) return false;
             noteState(r, "the back quote in the " + match);
             return true;
           });
}

// Notes "<button> lit <yes|no>" with the pointer on it.
void addHover(GameRun& run, const std::string& name, const std::string& button) {
  run.step(name, [button](GameRun& r) { r.pointAt(button); },
           [button](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 3) return false;
             auto* shown = dynamic_cast<Button*>(component(button));
             r.fact(button + " lit " + (shown != nullptr && shown->isHovered() ? "yes" : "no"));
             return true;
           });
}

// A result screen's button clicked that starts the match again: noted once
// the new match's first frame after the count is drawn. The pointer stays
// on the button: moved in the match, it would turn the camera away from
// the arena the screenshot shows.
void addAgain(GameRun& run, const std::string& name, const std::string& button) {
  run.step(name, [button](GameRun& r) { r.click(button); },
           [name, counted = false](GameRun& r) mutable {
             // The new match's count first, then its first frame after it.
             counted = counted || Countdown::getInstance()->isCounting();
             if (!r.inputDone() || ((!counted || !matchStarted()) && r.passesInStep() <= 200)) return false;
             r.fact(name + ": match " + (matchStarted() ? "started" : "not started") + ", result screen " +
                    (GameRun::rootActive("EndGameLayout") ? "shown" : "gone") + ", results text [" + resultText() +
                    "]");
             return true;
           });
}

void addResult(GameRun& run, const std::string& name) {
  run.step(name, nullptr,
           [name](GameRun& r) {
             if (!GameRun::rootActive("EndGameLayout") || r.passesInStep() < 3) return false;
             const std::string text = resultText();
             const int lines = occurrences(text, "wins the Brawl") + occurrences(text, "ends in a draw");
             r.fact(name + " lines " + std::to_string(lines));
             return true;
           },
           kMatchPasses);
}

// Notes "<when>: results <shown|hidden>, menu <shown|hidden>".
void noteScreens(GameRun& r, const std::string& when) {
  r.fact(when + ": results " + (GameRun::rootActive("EndGameLayout") ? "shown" : "hidden") + ", menu " +
         (GameRun::rootActive("InGameLayout") ? "shown" : "hidden"));
}

void addEscape(GameRun& run, const std::string& name) {
  run.step(name, [](GameRun& r) { r.pressKey(SDLK_ESCAPE, 27); },
           [name](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 5) return false;
             noteScreens(r, name);
             return true;
           });
}

// The pixel of a point of the current vehicle's first chassis grid, as the
// component screen's grid shows it.
bool gridPixel(float gx, float gy, int& x, int& y) {
  auto* preview = dynamic_cast<VehiclePreview*>(component("VehiclePreview"));
  if (preview == nullptr) return false;
  const construction::VisibleGrid& grid = preview->getGrid();
  float px = grid.getPosition().point().x - gy * grid.getScale();
  float py = grid.getPosition().point().z - gx * grid.getScale();
  guiUnitsToPixels(px, py);
  x = static_cast<int>(px);
  y = static_cast<int>(py);
  return true;
}

// The middle of a free cell of the grid's front column: a rocket launcher,
// eight cells long, held there reaches past the grid's front edge.
bool gridEdgePoint(float& gx, float& gy) {
  WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
  const APGrid* grid = state == nullptr ? nullptr : state->getGridList().getGrid(0);
  if (grid == nullptr) return false;
  const float cell = AttachPointSet::gridCellSize();
  const int column = grid->getArrayWidth() - 1;
  for (int row = grid->getArrayHeight() / 2; row < grid->getArrayHeight(); ++row) {
    if (grid->valueAtCell(column, row) != 0) continue;
    gx = grid->getLeft() + (static_cast<float>(column) + 0.5f) * cell;
    gy = grid->getBottom() + (static_cast<float>(row) + 0.5f) * cell;
    return true;
  }
  return false;
}

// A rocket launcher from the parts bin dragged to the grid's front edge and
// held there (the footprint noted as "edge footprint box x0 y0 x1 y1", the
// pixels around the pointer that the launcher's cells may cover), then let
// go: the console line says what the drop did.
void addEdgeDrop(GameRun& run) {
  run.step("component_screen",
           [](GameRun& r) {
             r.click("ComponentButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("ComponentMode") && r.passesInStep() > 3; });
  addRowPick(run, "row_RocketLauncher", "physHB", "PhysicalBrick.RocketLauncher");
  auto from = std::make_shared<std::pair<int, int>>(-1, -1);
  run.step("edge_grab",
           [from](GameRun& r) {
             if (!findByHit("physHB", "PhysicalBrick.RocketLauncher", from->first, from->second)) {
               r.fact("no rocket launcher in the bin");
               return;
             }
             r.pointAtPixel(from->first, from->second);
           },
           [from](GameRun& r) { return from->first >= 0 && r.inputDone() && r.passesInStep() > 1; });
  run.step("edge_press", [](GameRun& r) { r.press(); }, [](GameRun& r) { return r.inputDone() && r.passesInStep() >= 2; });
  run.step("edge_held",
           [from](GameRun& r) {
             float gx = 0.0f, gy = 0.0f;
             int toX = 0, toY = 0;
             if (!gridEdgePoint(gx, gy) || !gridPixel(gx, gy, toX, toY)) {
               r.fact("no free cell on the grid's front edge");
               return;
             }
             // The footprint's reach: four cells each way along the
             // vehicle, two across.
             const float cell = AttachPointSet::gridCellSize();
             int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             gridPixel(gx + 4.0f * cell, gy + 2.0f * cell, x0, y0);
             gridPixel(gx - 4.0f * cell, gy - 2.0f * cell, x1, y1);
             std::ostringstream box;
             box << "edge footprint box " << x0 << " " << y0 << " " << x1 << " " << y1;
             r.fact(box.str());
             for (int step = 1; step <= 8; ++step)
               r.pointAtPixel(from->first + (toX - from->first) * step / 8, from->second + (toY - from->second) * step / 8);
           },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 4; });
  run.step("edge_dropped", [](GameRun& r) { r.release(); },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 3) return false;
             WiringState* state = MatchMaker::getInstance()->getCurrentWiringState();
             r.fact("console line after the edge drop: " + consoleLine());
             r.fact("parts on the chassis after the edge drop: " +
                    std::to_string(state == nullptr ? -1 : state->getPlacedComponentCount()));
             r.pointAtPixel(kPointerParkX, kPointerParkY);
             return true;
           });
  run.step("edge_back_to_vehicles",
           [](GameRun& r) {
             r.click("NavVehicles");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("VehicleMode") && r.passesInStep() > 3; });
}

const qvtest::GameRunResult& detour() {
  static GameRun run("xdetour");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  run.throughXServer();
  run.passLimit(14000);
  run.profileLine("fullscreen=0");
  run.profileLine("errorLevel=ewi");
  run.profileLine("randomseed=1");
  run.profileLine("clearColorR=0");
  run.profileLine("clearColorG=0");
  run.profileLine("clearColorB=0");

  // A key a name cannot hold refused as it is typed, and the name as it
  // stands taken.
  run.step("login_screen", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) { return GameRun::consoleShown(r) && modeActive("OptionsQuit") && r.inputDone(); });
  run.step("name_refused",
           [](GameRun& r) {
             typePlayerName(r, "Ada!");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 3) return false;
             r.fact("console line after the refused name: " + consoleLine());
             if (auto* field = dynamic_cast<EditField*>(component("NewUserEditField")))
               r.fact("name field holds [" + field->getText() + "]");
             return true;
           });
  run.step("name_taken",
           [](GameRun& r) {
             blockAdasFile();
             r.click("NewUserButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("UserList"));
             if (!r.inputDone() || r.passesInStep() < 3 || list == nullptr) return false;
             r.fact("user list selects " + list->selectedText());
             r.fact("console line after the taken name: " + consoleLine());
             return true;
           });
  run.step("logged_in", [](GameRun& r) { r.pressKey(SDLK_RETURN, '\r'); },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("ScenarioMode") || r.passesInStep() <= 2) return false;
             r.fact("console line at login: " + consoleLine());
             r.fact("whole line at login: " + consoleWholeLine());
             r.fact(std::string("results at login ") +
                    (consoleResults().find("Logged in as Ada.") != std::string::npos ? "hold" : "lack") +
                    " the login");
             r.fact(std::string("results at login ") +
                    (consoleResults().find(consoleWholeLine()) != std::string::npos ? "hold" : "lack") +
                    " the whole line");
             std::string menus;
             for (const char* category : {"Battle", "Race", "Sports", "Misc", "Tutorial"}) {
               if (modeActive((std::string(category) + "ScenarioMode").c_str())) menus += std::string(" ") + category;
             }
             r.fact("category menus shown at login:" + (menus.empty() ? std::string(" none") : menus));
             r.fact(std::string("Vehicles at login ") +
                    (dynamic_cast<Button*>(component("NavVehicles"))->isEnabled() ? "on" : "off"));
             return true;
           });

  // The Brawl chosen, then the console keys in the menus, and `help` typed.
  // The disk takes Ada's file again; the failure goes with the next press.
  run.step("battle_scenarios",
           [](GameRun& r) {
             unblockAdasFile();
             r.click("NavScenarios");
             r.click("NavBattle");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("BattleScenarioMode") || r.passesInStep() <= 2) return false;
             r.fact("console line after the next press: " + consoleLine());
             return true;
           });
  run.step("brawl_chosen", clickMenuRow("BattleRadioMenu", "The Brawl"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             return r.inputDone() && name != nullptr && name->getText() == "The Brawl" && r.passesInStep() >= 3;
           });
  // Go is off while the player's slot is empty: the pointer resting on it
  // brings up why, inside the window.
  run.step("go_off_hover", [](GameRun& r) { r.pointAt("GoButton"); },
           [](GameRun& r) {
             QuickHelp& help = ComponentTree::getInstance()->getQuickHelp();
             if (!r.inputDone() || !help.isHelpShown() || help.getHoveredName() != "GoButton") return false;
             r.fact("help over the off Go: " + component("GoButton")->getQuickHelp());
             return true;
           });
  run.step("go_off_hover_away", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  run.step("menu_backquote", [](GameRun& r) { r.pressKey(kBackQuote, kBackQuote); },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < kSettlePasses) return false;
             noteState(r, "the back quote in the menus");
             r.fact("console line after the back quote: " + consoleLine());
             return true;
           });
  run.step("menu_f12", [](GameRun& r) { r.pressKey(SDLK_F12); },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < kSettlePasses) return false;
             noteState(r, "F12 in the menus");
             return true;
           });
  run.step("menu_help", [](GameRun& r) { r.typeLine("help"); },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < kSettlePasses) return false;
             noteState(r, "help and Return in the menus");
             return true;
           });

  // A bare HoverL in the player's slot, and the Brawl started with Go.
  run.step("vehicle_screen",
           [](GameRun& r) {
             r.click("VehicleButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("VehicleMode") && r.passesInStep() > 3; });
  addDrag(run, "hover_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kHoverBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
            if ((slot == nullptr || !slot->loaded) && r.passesInStep() <= 20) return false;
            r.fact(std::string("slot 1_1 ") + (slot != nullptr && slot->loaded ? "loaded" : "empty"));
            return true;
          });
  // A part held at the grid's edge of the player's own vehicle, before the
  // Brawl's vehicles are moved.
  addEdgeDrop(run);
  // The Brawl's own hovercraft dragged out onto empty space, then given
  // back by choosing the Brawl again.
  addDrag(run, "brawlhover_out", [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_2", x, y); },
          emptySpace, [](GameRun& r) {
            const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 2);
            if (slot != nullptr && slot->loaded && r.passesInStep() <= 20) return false;
            if (r.passesInStep() < 5) return false;
            noteBrawlSlots(r, "hover out");
            return true;
          });
  addCategory(run, "battle_again", "Battle");
  run.step("brawl_again", clickMenuRow("BattleRadioMenu", "The Brawl"),
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 5) return false;
             noteBrawlSlots(r, "Brawl again");
             return true;
           });
  run.step("brawl_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) { return r.inputDone() && GameState::getMode() == GameState::kInGame; });
  run.step("brawl_start", nullptr, [](GameRun&) { return matchStarted(); });
  addConsoleInMatch(run, "brawl");
  addResult(run, "first_result");
  addEscape(run, "result_escaped");
  addEscape(run, "menu_opened");
  run.step("resumed", [](GameRun& r) { r.click("Resume"); },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 5) return false;
             noteScreens(r, "Resume");
             r.fact(std::string("world ") + (World::getInstance()->isPaused() ? "paused" : "running") +
                    " under the results");
             return true;
           });
  addHover(run, "replay_pointed", "EndGameLayoutReplayButton");
  addAgain(run, "replayed", "EndGameLayoutReplayButton");
  addConsoleInMatch(run, "replay");
  addResult(run, "second_result");
  addHover(run, "restart_pointed", "EndGameLayoutRestartButton");
  addAgain(run, "restarted", "EndGameLayoutRestartButton");
  addResult(run, "third_result");
  addEscape(run, "third_escaped");
  addEscape(run, "third_menu");
  run.step("left_match", [](GameRun& r) { r.click("Quit"); },
           [](GameRun& r) {
             if (!backInConsole(r)) return false;
             noteState(r, "Leave match");
             return true;
           });
  addCategory(run, "race_scenarios", "Race");
  run.step("sprint_chosen", clickMenuRow("RaceRadioMenu", "Sprint"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             return r.inputDone() && name != nullptr && name->getText() == "Sprint" && r.passesInStep() >= 3;
           });
  run.step("sprint_vehicles",
           [](GameRun& r) {
             r.click("VehicleButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) { return r.inputDone() && modeActive("VehicleMode") && r.passesInStep() > 3; });
  addDrag(run, "sprint_hover", [](int& x, int& y) { return findByHit("vehicleHB", kHoverBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
            return (slot != nullptr && slot->loaded) || r.passesInStep() > 20;
          });
  run.step("sprint_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) {
             if (!r.inputDone() || !matchStarted()) return false;
             r.fact("the Sprint starts with results text [" + resultText() + "]");
             return true;
           });
  run.step("sprint_result", nullptr,
           [](GameRun& r) {
             if (!GameRun::rootActive("EndGameLayout") || r.passesInStep() < 3) return false;
             const std::string text = resultText();
             r.fact("sprint_result lines " + std::to_string(occurrences(text, "wins the Sprint") +
                                                            occurrences(text, "Sprint ends")) +
                    ", Brawl lines " + std::to_string(occurrences(text, "Brawl")));
             return true;
           },
           kMatchPasses);
  addHover(run, "scenarios_pointed", "EndGameLayoutBackToScenarioButton");
  run.step("scenarios", leaveResults,
           [](GameRun& r) {
             if (!backInConsole(r)) return false;
             noteState(r, "Scenarios on the result screen");
             return true;
           });
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
  return run.run();
}

class XDetour : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return detour(); }
  void expectReported(const std::string& fact) { EXPECT_TRUE(result().reported(fact)) << fact << "\n" << result().describe(); }
};

// The numbers after the start of a reported line.
std::vector<int> reportedNumbers(const qvtest::GameRunResult& result, const std::string& start) {
  std::vector<int> numbers;
  for (const std::string& line : result.report) {
    if (line.rfind(start, 0) != 0) continue;
    std::istringstream rest(line.substr(start.size()));
    for (int n = 0; rest >> n;) numbers.push_back(n);
  }
  return numbers;
}

// The result screen's buttons in their row, in window pixels: the layout's
// text buttons are green on the match.
int buttonRowGreen(const qvtest::ScreenshotPixels& shot) {
  return count(shot, 100, 450, 700, 500, [](const Rgb& pixel) { return pixel.g > 200 && pixel.r < 80 && pixel.b < 80; });
}

}  // namespace

TEST_F(XDetour, TheOffGoSaysWhyUnderThePointerAndTheCalloutStaysInTheWindow) {
  expectReported("help over the off Go: Go is off. Match is not ready to be started. Team 1, slot 1 of the scenario "
                 "s_Brawl");
  // The callout's box is drawn in white on black: its frame lies inside
  // the window, and it spans several rows of text.
  const qvtest::ScreenshotPixels& hover = shot("go_off_hover");
  ASSERT_GT(hover.width(), 0);
  EXPECT_EQ(count(hover, hover.width() - 2, 0, hover.width(), hover.height(),
                  [](const Rgb& pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }),
            0)
      << "nothing white at the window's right edge";
}

TEST_F(XDetour, AMendedNameIsTakenAndTheConsoleLineNoLongerRefusesIt) {
  expectReported("console line after the refused name: A player name can hold only");
  expectReported("name field holds [Ada]");
  expectReported("user list selects Ada");
  expectReported("console line after the taken name: ");
  for (const std::string& line : result().report) {
    if (line.rfind("console line after the taken name: ", 0) == 0) {
      EXPECT_EQ(line.find("can hold only"), std::string::npos) << line;
    }
  }
}

// With no match under way the console keys leave the menus as they are,
// and Return after `help` starts nothing.
TEST_F(XDetour, TheConsoleKeysInTheMenusStartNoMatch) {
  for (const char* when : {"the back quote in the menus", "F12 in the menus", "help and Return in the menus"}) {
    expectReported(std::string(when) + ": game mode 1, running no, console shown, layout on, scenario screen yes");
  }
  expectReported("console line after the back quote: There is no match to go back to");
  EXPECT_EQ(result().log.find("did not finish its animation"), std::string::npos);
  // The menus stay drawn: the scenario's name is still on the screen.
  EXPECT_FALSE(shot("menu_help").empty());
}

TEST_F(XDetour, TheConsoleKeysInAMatchOpenTheConsoleAndGoBackToTheMatch) {
  for (const char* match : {"brawl", "replay"}) {
    expectReported(std::string("F12 in the ") + match + ": game mode 0, running yes, console shown, layout on");
    expectReported(std::string("world paused under the console in the ") + match);
    expectReported(std::string("the back quote in the ") + match + ": game mode 0, running yes, console fade 2, layout off");
  }
}

// After F12 and the back quote in the match, the result screen's buttons
// light under the pointer and answer a click; Replay and Restart start a
// match with nothing of the last one on the screen.
TEST_F(XDetour, TheResultScreensButtonsAnswerAndLeaveNothingBehind) {
  for (const char* button : {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton", "EndGameLayoutBackToScenarioButton"})
    expectReported(std::string(button) + " lit yes");
  for (const char* again : {"replayed", "restarted"}) {
    expectReported(std::string(again) + ": match started, result screen gone, results text []");
  }
  // Each result screen shows its own match's line alone.
  for (const char* screen : {"first_result", "second_result", "third_result"}) expectReported(std::string(screen) + " lines 1");
  expectReported("Scenarios on the result screen: game mode 1, running no, console shown, layout on, scenario screen yes");
  // By pixels: the buttons' green text is on the result screen, and gone
  // once the match starts again.
  EXPECT_GT(buttonRowGreen(shot("first_result")), 50);
  EXPECT_LT(buttonRowGreen(shot("replayed")), 5);
  EXPECT_LT(buttonRowGreen(shot("restarted")), 5);
  expectCompleteRun("quit");
}

// Ada's file cannot be written: the failure is on the line at Log in (the
// success of the login only in the results), whole in the results, and
// gone at the next press.
TEST_F(XDetour, ARefusedSaveStaysOnTheLineUntilTheNextPress) {
  expectReported("console line at login: The progress of Ada could not be saved: ");
  expectReported("whole line at login: The progress of Ada could not be saved: ");
  expectReported("results at login hold the whole line");
  expectReported("results at login hold the login");
  for (const std::string& line : result().report) {
    if (line.rfind("console line at login: ", 0) == 0) {
      EXPECT_EQ(line.find("The progress of Ada"), std::string("console line at login: ").size()) << line;
    }
    if (line.rfind("console line after the next press:", 0) == 0) {
      EXPECT_EQ(line, "console line after the next press: ");
    }
  }
  expectReported("console line after the next press:");
}

// A new player starts on no scenario: no category's menu, no way on.
TEST_F(XDetour, ANewPlayerStartsOnNoScenarioAndNoCategory) {
  expectReported("category menus shown at login: none");
  expectReported("Vehicles at login off");
}

// The Brawl's own hovercraft dragged out of its slot leaves it empty with
// a word on the line, and choosing the Brawl again gives it back.
TEST_F(XDetour, TheBrawlsOwnVehicleComesBackWhenTheBrawlIsChosenAgain) {
  expectReported("hover out: slot 1_2 empty");
  expectReported("hover out: console line BrawlHover left its slot: choose The Brawl again to bring it back");
  for (const char* slot : {"1_1", "1_2", "2_1"}) expectReported(std::string("Brawl again: slot ") + slot + " loaded");
}

// Escape puts the results away, Escape opens the menu, and Resume brings
// the results back with the match still.
TEST_F(XDetour, ResumeBringsBackTheResultsEscapePutAway) {
  expectReported("result_escaped: results hidden, menu hidden");
  expectReported("menu_opened: results hidden, menu shown");
  expectReported("Resume: results shown, menu hidden");
  expectReported("world paused under the results");
}

// The Brawl left through Escape, Escape and Leave match: the Sprint's
// result box holds the Sprint's line alone.
TEST_F(XDetour, AMatchLeftThroughTheMenuLeavesNothingOnTheNextResults) {
  expectReported("third_menu: results hidden, menu shown");
  expectReported("Leave match: game mode 1, running no, console shown, layout on, scenario screen yes");
  expectReported("the Sprint starts with results text []");
  expectReported("sprint_result lines 1, Brawl lines 0");
}

// Held at the grid's front edge, a launcher's footprint shows in red the
// cells past the edge, and the drop there is refused, saying why.
TEST_F(XDetour, AFootprintAtTheGridsEdgeShowsTheRefusalTheDropGives) {
  expectReported("console line after the edge drop: RocketLauncher does not fit the chassis grid there");
  expectReported("parts on the chassis after the edge drop: 0");
  const std::vector<int> box = reportedNumbers(result(), "edge footprint box ");
  ASSERT_EQ(box.size(), 4u) << result().describe();
  const qvtest::ScreenshotPixels& held = shot("edge_held");
  ASSERT_FALSE(held.empty());
  const int x0 = std::max(0, std::min(box[0], box[2])), x1 = std::min(held.width(), std::max(box[0], box[2]));
  const int y0 = std::max(0, std::min(box[1], box[3])), y1 = std::min(held.height(), std::max(box[1], box[3]));
  const int red = count(held, x0, y0, x1, y1, [](const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; });
  const int yellow = count(held, x0, y0, x1, y1, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b < 60; });
  EXPECT_GT(red, 20) << "yellow " << yellow;
  expectCompleteRun("quit");
}
