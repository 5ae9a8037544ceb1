// A curious player's detour through the X server, beside the playthrough's
// path: a player name refused and then mended, the console keys pressed in
// the menus (with `help` typed and Return after them), F12 and the back
// quote pressed during the Brawl, and the three buttons of the result
// screens: Replay, Restart (the screen checked clean of the last result, by
// the GUI tree and by pixels) and Scenarios. Every motion, press and key
// stroke is made by the server (XTest); every step's screenshot is kept.
#include "PlaythroughSteps.h"
#include "app/Countdown.h"
#include "app/GameState.h"
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleToggler.h"
#include "consoleqv/run/ScreenRun.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/TextBoxUI.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

const qvtest::GameRunResult& detour() {
  static GameRun run("xdetour");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  run.throughXServer();
  run.passLimit(9000);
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
           [](GameRun& r) { return r.inputDone() && modeActive("ScenarioMode") && r.passesInStep() > 2; });

  // The Brawl chosen, then the console keys in the menus, and `help` typed.
  addCategory(run, "battle_scenarios", "Battle");
  run.step("brawl_chosen", clickMenuRow("BattleRadioMenu", "The Brawl"),
           [](GameRun& r) {
             auto* name = dynamic_cast<EditField*>(component("ScenarioName"));
             return r.inputDone() && name != nullptr && name->getText() == "The Brawl" && r.passesInStep() >= 3;
           });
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
  run.step("brawl_go", [](GameRun& r) { r.click("GoButton"); },
           [](GameRun& r) { return r.inputDone() && GameState::getMode() == GameState::kInGame; });
  run.step("brawl_start", nullptr, [](GameRun&) { return matchStarted(); });
  addConsoleInMatch(run, "brawl");
  addResult(run, "first_result");
  addHover(run, "replay_pointed", "EndGameLayoutReplayButton");
  addAgain(run, "replayed", "EndGameLayoutReplayButton");
  addConsoleInMatch(run, "replay");
  addResult(run, "second_result");
  addHover(run, "restart_pointed", "EndGameLayoutRestartButton");
  addAgain(run, "restarted", "EndGameLayoutRestartButton");
  addResult(run, "third_result");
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

// The result screen's buttons in their row, in window pixels: the layout's
// text buttons are green on the match.
int buttonRowGreen(const qvtest::ScreenshotPixels& shot) {
  return count(shot, 100, 450, 700, 500, [](const Rgb& pixel) { return pixel.g > 200 && pixel.r < 80 && pixel.b < 80; });
}

}  // namespace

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
