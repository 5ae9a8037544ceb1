// A new player's way through the console, with the pointer, the buttons and
// the keys made by the X server (XTest) as a person's mouse and keyboard make
// them: names the login screen refuses, Go while no scenario is chosen, help
// turned a page, and the game started a second time in the 800 x 600 window
// its profile keeps, on a screen that offers full screen at 1024 x 768 only.
#include "ScreenRun.h"

#include "app/GLDisplayManager.h"
#include "app/GameState.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/TextBoxUI.h"
#include "support/XInput.h"
#include "util/linux/vesk_paths.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

namespace {

using qvtest::GameRun;
using qvtest::XInput;
using namespace screenrun;

constexpr const char* kWindowTitle = "Quintaver: The Tyvena Project";

// What the X server is to make, one thing a frame pass, so that a press
// never comes in the pass of the motion that led to it.
struct XStep {
  enum Kind { kPointAt, kPointAtPixel, kDown, kUp, kKey, kText, kRestoreKeys } kind;
  std::string text;  // component, or text to type
  unsigned long keysym = 0;
  int x = 0;
  int y = 0;
};

std::deque<XStep>& xSteps() {
  static std::deque<XStep> steps;
  return steps;
}

// The server's input, bound to the game's window once it is there.
XInput& xInput(GameRun& run) {
  static XInput input;
  static bool bound = false;
  if (!bound && input.usable() && input.findWindow(kWindowTitle)) {
    bound = true;
    input.focus();
    run.fact("x window found");
  }
  return input;
}

bool xDone() { return xSteps().empty(); }

// Fed from the run's watch: the next X step, made at once.
void feedX(GameRun& run) {
  if (xSteps().empty()) return;
  XInput& input = xInput(run);
  const XStep step = xSteps().front();
  xSteps().pop_front();
  int x = step.x;
  int y = step.y;
  switch (step.kind) {
    case XStep::kPointAt:
      if (!GameRun::componentCentre(step.text, x, y)) {
        run.fact("no component " + step.text);
        return;
      }
      input.glideTo(x, y, 6);
      break;
    case XStep::kPointAtPixel:
      input.glideTo(x, y, 6);
      break;
    case XStep::kDown:
      input.button(XInput::kLeft, true);
      break;
    case XStep::kUp:
      input.button(XInput::kLeft, false);
      break;
    case XStep::kKey:
      if (!input.typeKey(step.keysym)) run.fact("no key " + std::to_string(step.keysym));
      break;
    case XStep::kText:
      input.typeText(step.text);
      break;
    case XStep::kRestoreKeys:
      input.restoreKeys();
      break;
  }
  input.flush();
}

void xPark() { xSteps().push_back({XStep::kPointAtPixel, "", 0, kPointerParkX, kPointerParkY}); }

void xClick(const std::string& component) {
  xSteps().push_back({XStep::kPointAt, component});
  xSteps().push_back({XStep::kDown, ""});
  xSteps().push_back({XStep::kUp, ""});
}

void xKey(unsigned long keysym, int times = 1) {
  for (int i = 0; i < times; ++i) xSteps().push_back({XStep::kKey, "", keysym});
}

// One character a pass, as typed.
void xType(const std::string& text) {
  for (const char c : text) xSteps().push_back({XStep::kText, std::string(1, c)});
}

// Clicks the name field, empties it and types the name.
void xName(const std::string& name) {
  xClick("NewUserEditField");
  xKey(XK_End);
  xKey(XK_BackSpace, 45);
  xType(name);
}

ConsoleComponent* component(const std::string& name) { return ComponentTree::getInstance()->findComponent(name); }

std::string consoleLine() {
  auto* console = dynamic_cast<CommandConsole*>(component("CommandConsole"));
  return console != nullptr ? console->lastLine() : "<no console>";
}

bool folderExists(const std::string& relative) {
  struct stat info {};
  return ::stat((std::string(vesk_getprefsdir()) + "/" + relative).c_str(), &info) == 0;
}

// Once the X steps are made and the game has drawn a few frames after them.
GameRun::Condition settled(int passes) {
  return [passes, waited = 0](GameRun&) mutable {
    if (!xDone()) {
      waited = 0;
      return false;
    }
    return ++waited > passes;
  };
}

// The name step: the name typed and New player pressed (unless the field
// refused keys as they were typed: then the name is left as it stands),
// then what the screen said and what is on disk.
void addNameStep(GameRun& run, const std::string& stepName, const std::string& name, const std::string& folder,
                 bool pressNewPlayer = true) {
  run.step(stepName,
           [name, pressNewPlayer](GameRun&) {
             xName(name);
             if (pressNewPlayer) xClick("NewUserButton");
             xPark();
           },
           [stepName, folder, wait = settled(6)](GameRun& r) mutable {
             if (!wait(r)) return false;
             r.fact(stepName + " says " + consoleLine());
             r.fact(stepName + std::string(" mode ") +
                    (ComponentTree::getInstance()->isModeActive("OptionsQuit") ? "login" : "moved on"));
             r.fact(stepName + std::string(" folder ") + (folderExists(folder) ? "made" : "none"));
             if (auto* field = dynamic_cast<EditField*>(component("NewUserEditField")))
               r.fact(stepName + " field [" + field->getText() + "]");
             return true;
           });
}

const qvtest::GameRunResult& secondStart();

// Both starts, run by the first test that asks: the second plays in the
// home and game folder the first left, which last only as long as that test.
const qvtest::GameRunResult& firstStart() {
  static GameRun run("player_flow_x");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");  // the player is made at the login screen
  startProfile(run);
  run.profileLine("windowed=1");
  run.watch(feedX);
  run.step("shown", [](GameRun& r) { xInput(r); },
           [](GameRun& r) { return GameRun::consoleShown(r) && r.passesInStep() > 2; });
  addNameStep(run, "empty_name", "", "Vehicles");
  // Keys a name cannot hold, refused as they are typed.
  addNameStep(run, "dotted_name", "../../etc", "Vehicles/etc", false);
  addNameStep(run, "long_name", std::string(40, 'a'), "Vehicles/" + std::string(32, 'a'), false);
  // Typed on a keyboard with a "ü" and a "€" key (bound to spare keycodes
  // for the step): keys the fonts cannot show.
  run.step("unshown_keys",
           [](GameRun& r) {
             if (!xInput(r).bindSpareKeys({XK_udiaeresis, XK_EuroSign})) r.fact("no spare keycodes");
             xName("J");
             xKey(XK_udiaeresis);
             xType("rgen");
             xKey(XK_EuroSign);
             xSteps().push_back({XStep::kRestoreKeys, ""});
             xPark();
           },
           [wait = settled(6)](GameRun& r) mutable {
             if (!wait(r)) return false;
             r.fact("unshown_keys says " + consoleLine());
             r.fact(std::string("unshown_keys mode ") +
                    (ComponentTree::getInstance()->isModeActive("OptionsQuit") ? "login" : "moved on"));
             const bool made = folderExists("Vehicles/Jrgen") || folderExists("Vehicles/J_rgen") ||
                               folderExists("Vehicles/J\xc3\xbcrgen") || folderExists("Vehicles/J\xfcrgen");
             r.fact(std::string("unshown_keys folder ") + (made ? "made" : "none"));
             if (auto* field = dynamic_cast<EditField*>(component("NewUserEditField")))
               r.fact("unshown_keys field [" + field->getText() + "]");
             return true;
           });
  addNameStep(run, "spaced_name", "Ada Lee", "Vehicles/Ada_Lee");
  // Pressed again, the name shown as kept is made.
  run.step("player_made",
           [](GameRun&) {
             xClick("NewUserButton");
             xPark();
           },
           [wait = settled(6)](GameRun& r) mutable {
             if (!wait(r)) return false;
             r.fact(std::string("player_made folder ") + (folderExists("Vehicles/Ada_Lee") ? "made" : "none"));
             r.fact("player_made says " + consoleLine());
             return true;
           });
  run.step("logged_in",
           [](GameRun&) {
             xClick("LoginButton");
             xPark();
           },
           [wait = settled(6)](GameRun& r) mutable {
             if (!wait(r)) return false;
             r.fact(std::string("logged_in mode ") +
                    (ComponentTree::getInstance()->isModeActive("ScenarioMode") ? "scenarios" : "other"));
             return true;
           });
  // The Tutorial category lists nothing: Go stays off and starts nothing.
  run.step("empty_category",
           [](GameRun&) {
             xClick("NavTutorial");
             xClick("GoButton");
             xPark();
           },
           [wait = settled(30)](GameRun& r) mutable {
             if (!wait(r)) return false;
             ConsoleComponent* go = component("GoButton");
             r.fact(std::string("go ") + (go != nullptr && go->isEnabled() ? "enabled" : "disabled"));
             r.fact(std::string("after go ") + (GameState::getMode() == GameState::kInGame ? "in a match" : "console"));
             r.fact(std::string("after go console ") + (GameRun::consoleShown(r) ? "shown" : "gone"));
             return true;
           });
  run.step("help_open",
           [](GameRun&) {
             xClick("NavHelp");
             xPark();
           },
           [wait = settled(4)](GameRun& r) mutable { return wait(r) && GameRun::rootActive("HelpLayout"); });
  // The page of the Vehicles screen, picked in the topic list with the keys.
  run.step("help_topic",
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(component("HelpLayoutComponentName"));
             if (list == nullptr) return;
             int target = -1;
             for (int i = 0; i < list->itemCount(); ++i) {
               if (list->itemKey(i) == "vehiclemode") target = i;
             }
             const int from = list->selectedIndex();
             r.fact("topic row " + std::to_string(target) + " from " + std::to_string(from));
             // The list's field along its top.
             int x = 0, y = 0;
             GameRun::componentCentre("HelpLayoutComponentName", x, y);
             float top = list->getPosition().point().z + 150;
             float ignored = 0;
             guiUnitsToPixels(ignored, top);
             xSteps().push_back({XStep::kPointAtPixel, "", 0, x, static_cast<int>(top)});
             xSteps().push_back({XStep::kDown, ""});
             xSteps().push_back({XStep::kUp, ""});
             if (target > from) xKey(XK_Down, target - from);
             if (target < from) xKey(XK_Up, from - target);
             xKey(XK_Return);
             xPark();
           },
           [wait = settled(4)](GameRun& r) mutable {
             if (!wait(r)) return false;
             auto* list = dynamic_cast<DropdownList*>(component("HelpLayoutComponentName"));
             r.fact("topic shown " + (list != nullptr ? list->selectedText() : std::string("<none>")));
             return true;
           });
  run.step("help_next_page",
           [](GameRun&) {
             xClick("HelpLayoutNextPageButton");
             xPark();
           },
           [wait = settled(4)](GameRun& r) mutable {
             if (!wait(r)) return false;
             if (auto* page = dynamic_cast<TextBoxUI*>(component("HelpLayoutTextField"))) {
               r.fact("page rows " + std::to_string(page->getPeer().rowCount()) + " view " +
                      std::to_string(page->getPeer().getHeight()) + " from " +
                      std::to_string(page->getPeer().scrollRow()));
             }
             return true;
           });
  run.step("help_closed",
           [](GameRun&) {
             xClick("HelpLayoutCloseButton");
             xPark();
           },
           [wait = settled(4)](GameRun& r) mutable {
             if (!wait(r) || GameRun::rootActive("HelpLayout")) return false;
             auto* tab = dynamic_cast<Button*>(component("NavHelp"));
             r.fact(std::string("help tab ") + (tab != nullptr && tab->isHovered() ? "lit" : "dark"));
             return true;
           });
  run.step("quit", [](GameRun&) { xClick("NavQuit"); });
  const qvtest::GameRunResult& first = run.run();
  secondStart();
  return first;
}

// The same player starting the game again: the profile keeps the window's
// size, the screen offers full screen at 1024 x 768 alone.
const qvtest::GameRunResult& secondStart() {
  static GameRun run("player_flow_x_again");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  run.again(firstStart());
  run.watch(feedX);
  run.step("shown_again", [](GameRun& r) { xInput(r); },
           [](GameRun& r) {
             if (!GameRun::consoleShown(r) || r.passesInStep() < 3) return false;
             GLDisplayManager* display = GLDisplayManager::getInstance();
             r.fact("window " + std::to_string(display->getWidth()) + "x" + std::to_string(display->getHeight()));
             return true;
           });
  run.step("quit", [](GameRun&) { xClick("NavQuit"); });
  return run.run();
}

class PlayerFlowXRun : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return firstStart(); }
};

}  // namespace

TEST_F(PlayerFlowXRun, TheRunDrivesTheGameThroughTheXServerToTheEnd) {
  expectCompleteRun("help_closed");
  EXPECT_TRUE(result().reported("x window found")) << result().describe();
}

TEST_F(PlayerFlowXRun, ARefusedNameSaysWhyOnTheLoginScreenAndMakesNothing) {
  const struct {
    const char* step;
    const char* said;
  } cases[] = {
      {"empty_name", "Type a name for the new player first."},
      {"dotted_name", "A player name can hold only letters A to Z, digits, spaces and _."},
      {"long_name", "A player name can be at most 32 characters long."},
      {"spaced_name", "That name would be kept as \"Ada_Lee\". Press New player again to use it."},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(result().reported(std::string(c.step) + " says " + c.said)) << result().describe();
    EXPECT_TRUE(result().reported(std::string(c.step) + " mode login")) << result().describe();
    EXPECT_TRUE(result().reported(std::string(c.step) + " folder none")) << result().describe();
  }
  // The field stops at what a name can hold as the player types.
  EXPECT_TRUE(result().reported("dotted_name field [etc]")) << result().describe();
  EXPECT_TRUE(result().reported("long_name field [" + std::string(32, 'a') + "]")) << result().describe();
  // Each key the fonts cannot show is refused as it is typed, with the reason.
  EXPECT_FALSE(result().reported("no spare keycodes")) << result().describe();
  EXPECT_TRUE(result().reported(
      "unshown_keys says A player name can hold only letters A to Z, digits, spaces and _."))
      << result().describe();
  EXPECT_TRUE(result().reported("unshown_keys mode login")) << result().describe();
  EXPECT_TRUE(result().reported("unshown_keys folder none")) << result().describe();
  EXPECT_TRUE(result().reported("unshown_keys field [Jrgen]")) << result().describe();
  // Said (and logged) at the first refused key, not at every one after it.
  EXPECT_NE(result().log.find("the name \"J\xfc\" was refused: A player name can hold only"), std::string::npos);
  EXPECT_EQ(result().log.find("the name \"Jrgen\xe2\x82\xac\" was refused"), std::string::npos);
  EXPECT_TRUE(result().reported("spaced_name field [Ada_Lee]")) << result().describe();
  EXPECT_TRUE(result().reported("player_made folder made")) << result().describe();
  // The refusal the second press answered is no longer on the line.
  EXPECT_TRUE(result().reported("player_made says Player Ada_Lee is made")) << result().describe();
  EXPECT_TRUE(result().reported("logged_in mode scenarios")) << result().describe();
}

TEST_F(PlayerFlowXRun, GoIsOffInAnEmptyCategoryAndStartsNothing) {
  EXPECT_TRUE(result().reported("go disabled")) << result().describe();
  EXPECT_TRUE(result().reported("after go console")) << result().describe();
  EXPECT_TRUE(result().reported("after go console shown")) << result().describe();
  EXPECT_EQ(result().log.find("can't load .vmf"), std::string::npos);
}

TEST_F(PlayerFlowXRun, NextPageTurnsAWholePageAndTheHelpTabGoesDarkOnceHelpCloses) {
  std::string page;
  for (const std::string& line : result().report) {
    if (line.rfind("page rows ", 0) == 0) page = line;
  }
  int rows = 0, view = 0, from = -1;
  ASSERT_EQ(std::sscanf(page.c_str(), "page rows %d view %d from %d", &rows, &view, &from), 3) << result().describe();
  EXPECT_TRUE(result().reported("topic shown The Vehicles screen")) << result().describe();
  EXPECT_GT(rows, view) << "the page is longer than the box";
  EXPECT_EQ(from, std::min(view, rows - view));
  EXPECT_TRUE(result().reported("help tab dark")) << result().describe();
}

TEST_F(PlayerFlowXRun, AStartAgainOpensTheWindowAtItsSizeAndTheFontsFit) {
  const qvtest::GameRunResult& again = secondStart();
  EXPECT_TRUE(again.child.exited && again.child.status == 0) << again.describe();
  EXPECT_NE(again.profile.find("resolution=800x600"), std::string::npos) << again.profile;
  EXPECT_TRUE(again.reported("window 800x600")) << again.describe();
  for (const qvtest::GameRunResult* run : {&result(), &again}) {
    EXPECT_EQ(run->log.find("can't put"), std::string::npos) << run->log.substr(run->log.find("can't put"), 300);
  }
}
