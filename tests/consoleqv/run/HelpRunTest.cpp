// The help screen and the tutorial as a player meets them, in one run of
// the real program: help opened with the console's Help button, a topic
// picked in its list, a page turned, help closed with Escape; then the
// tutorial's first balloon switched on, coloured and off again from the
// command console.
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/DropdownList.h"
#include "gui/GuiMode.h"
#include "support/TestHome.h"
#include "ScreenRun.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using namespace screenrun;

const Rgb kHelpBackdrop{16, 16, 40};
const Rgb kConsoleBackdrop{0, 20, 40};
// Between the help screen's widgets, inside its backdrop.
constexpr int kBetweenX = 110;
constexpr int kBetweenY = 300;
// The first balloon of the tutorial's Start state, in GUI units: its anchor
// and the point its pointer names (text/tutorial.tsm).
constexpr int kBalloonX = 2150;
constexpr int kBalloonY = 1850;
constexpr int kBalloonPointX = 3100;
constexpr int kBalloonPointY = 1800;

// The colour texgen gives a solid texture of textures.txt.
Rgb solidColour(const std::string& texture) {
  std::ifstream in(qvtest::sourceDir() + "/data/textures/textures.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, kind;
    int width = 0, height = 0;
    Rgb colour;
    if (words >> name >> kind >> width >> height >> colour.r >> colour.g >> colour.b && name == texture && kind == "solid")
      return colour;
  }
  return Rgb{-100, -100, -100};
}

// A page longer than the help box's twenty rows.
std::string longPage() {
  std::string page = "VehicleMode\nhelp_vehicle_icon.tga\nhelp_none.tga\n";
  for (int i = 1; i <= 40; ++i) page += "Paragraph " + std::to_string(i) + " of the vehicle screen's page.\n\n";
  return page;
}

void noteCentre(GameRun& run, const std::string& name) {
  int x = 0, y = 0;
  if (GameRun::componentCentre(name, x, y)) run.fact("centre " + name + " " + std::to_string(x) + " " + std::to_string(y));
}

// Which component of the top root holds the keys, as "focus <when> <name>".
void noteFocus(GameRun& run, const std::string& when) {
  ConsoleComponent* focused = ComponentTree::getInstance()->focusedComponent();
  run.fact("focus " + when + " " + (focused != nullptr ? focused->getName() : std::string("none")));
}

// A condition that holds once the step's input has all gone in and the
// game has drawn that many more frames (a typed line has run and shows).
GameRun::Condition settledAfterInput(int passes) {
  return [passes, waited = 0](GameRun& r) mutable {
    if (!r.inputDone()) {
      waited = 0;
      return false;
    }
    return ++waited > passes;
  };
}

// Down presses from the list's selected row to the topic's row, then Return.
void pickTopic(GameRun& run, const std::string& key) {
  auto* list = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent("HelpLayoutComponentName"));
  if (list == nullptr) return;
  int target = -1;
  for (int i = 0; i < list->itemCount(); ++i) {
    if (list->itemKey(i) == key) target = i;
  }
  run.fact("topic row " + std::to_string(target) + " from " + std::to_string(list->selectedIndex()));
  for (int i = list->selectedIndex(); i < target; ++i) run.pressKey(SDLK_DOWN);
  run.pressKey(SDLK_RETURN, '\r');
}

const qvtest::GameRunResult& helpRun() {
  static GameRun run("help");
  static bool scripted = false;
  if (!scripted) {
    scripted = true;
    run.gameFile("text/vehiclemode.qvh", longPage());
    startProfile(run);
    run.step("shown", [](GameRun& r) { r.pointAtPixel(kPointerParkX, kPointerParkY); }, GameRun::consoleShown);
    run.step("help_open", [](GameRun& r) {
      r.click("NavHelp");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, [](GameRun& r) {
      if (!GameRun::rootActive("HelpLayout") || r.passesInStep() < 3) return false;
      for (const char* name : {"HelpLayoutIcon", "HelpLayoutTextField"}) noteCentre(r, name);
      return true;
    });
    run.step("list_open", [](GameRun& r) {
      int x = 0, y = 0;
      ConsoleComponent* list = ComponentTree::getInstance()->findComponent("HelpLayoutComponentName");
      if (list == nullptr || !GameRun::componentCentre("HelpLayoutComponentName", x, y)) return;
      // The list's field along its top.
      float top = list->getPosition().point().z + 150;
      float ignored = 0;
      guiUnitsToPixels(ignored, top);
      r.clickPixel(x, static_cast<int>(top));
    }, [](GameRun& r) { return r.passesInStep() > 2; });
    run.step("topic_picked", [](GameRun& r) {
      pickTopic(r, "vehiclemode");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, [](GameRun& r) { return r.passesInStep() > 3; });
    run.step("next_page", [](GameRun& r) {
      r.click("HelpLayoutNextPageButton");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, [](GameRun& r) { return r.passesInStep() > 3; });
    // The page turn left the text field with the focus: Escape closes help
    // all the same.
    run.step("help_closed", [](GameRun& r) {
      noteFocus(r, "before escape");
      r.pressKey(SDLK_ESCAPE, 27);
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    },
             [](GameRun& r) { return !GameRun::rootActive("HelpLayout") && r.passesInStep() > 2; });
    // The command line keeps the keys after the tutorial is switched on.
    run.step("tutorial_on", [](GameRun& r) {
      r.click("CommandConsole");
      r.typeLine("toggletutorial");
      r.typeLine("settutorialcolor 0xFF0000FF 0xFF00FF00");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, [settled = settledAfterInput(4)](GameRun& r) mutable {
      if (!settled(r)) return false;
      noteFocus(r, "tutorial on");
      return true;
    });
    run.step("tutorial_off", [](GameRun& r) {
      r.typeLine("toggletutorial");
      r.pointAtPixel(kPointerParkX, kPointerParkY);
    }, settledAfterInput(4));
  }
  return run.run();
}

class HelpRunTest : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return helpRun(); }
  // A centre the run noted.
  bool centre(const std::string& name, int& x, int& y) {
    for (const std::string& line : result().report) {
      std::istringstream words(line);
      std::string word, named;
      if (words >> word >> named >> x >> y && word == "centre" && named == name) return true;
    }
    ADD_FAILURE() << "no centre of " << name << "\n" << result().describe();
    return false;
  }
};


}  // namespace

TEST_F(HelpRunTest, TheGameRunsEveryStepAndEndsCleanly) { expectCompleteRun("tutorial_off"); }

TEST_F(HelpRunTest, TheHelpButtonOpensTheWelcomePage) {
  const ScreenshotPixels& open = shot("help_open");
  int x = 0, y = 0;
  if (open.empty() || !centre("HelpLayoutIcon", x, y)) return;
  EXPECT_TRUE(near(open.at(x, y), solidColour("help_start_icon.tga"), 6)) << text(open.at(x, y));
  EXPECT_TRUE(near(open.at(kBetweenX, kBetweenY), kHelpBackdrop, 6)) << text(open.at(kBetweenX, kBetweenY));
  int tx = 0, ty = 0;
  if (!centre("HelpLayoutTextField", tx, ty)) return;
  // Light text in the field's top rows.
  EXPECT_GT(count(open, tx - 200, 150, tx + 200, 200, [](const Rgb& p) { return p.g > 150; }), 20);
}

TEST_F(HelpRunTest, ATopicPickedInTheListShowsItsPageAndTheNextPageButtonTurnsIt) {
  const ScreenshotPixels& open = shot("help_open");
  const ScreenshotPixels& picked = shot("topic_picked");
  const ScreenshotPixels& turned = shot("next_page");
  int x = 0, y = 0, tx = 0, ty = 0;
  if (open.empty() || picked.empty() || turned.empty() || !centre("HelpLayoutIcon", x, y) ||
      !centre("HelpLayoutTextField", tx, ty))
    return;
  EXPECT_TRUE(near(picked.at(x, y), solidColour("help_vehicle_icon.tga"), 6)) << text(picked.at(x, y));
  // The field's rows below the list's reach change.
  int differing = 0;
  for (int row = 250; row < 470; row += 10) {
    for (int col = 125; col < 525; col += 5) differing += near(picked.at(col, row), turned.at(col, row), 30) ? 0 : 1;
  }
  EXPECT_GT(differing, 10);
}

TEST_F(HelpRunTest, EscapeClosesHelpAndTheConsoleShowsAgainAlsoWithTheTextFieldFocused) {
  EXPECT_TRUE(result().reported("focus before escape HelpLayoutTextField")) << result().describe();
  const ScreenshotPixels& closed = shot("help_closed");
  if (closed.empty()) return;
  EXPECT_TRUE(near(closed.at(kBetweenX + 100, kBetweenY), kConsoleBackdrop, 6)) << text(closed.at(kBetweenX + 100, kBetweenY));
  EXPECT_FALSE(near(closed.at(kBetweenX, kBetweenY), kHelpBackdrop, 3)) << text(closed.at(kBetweenX, kBetweenY));
}

TEST_F(HelpRunTest, TheTutorialsFirstBalloonShowsInItsColoursAndGoesAway) {
  // Both lines were typed without a click between them: the command line
  // kept the keys.
  EXPECT_TRUE(result().reported("focus tutorial on CommandConsole")) << result().describe();
  const ScreenshotPixels& on = shot("tutorial_on");
  const ScreenshotPixels& off = shot("tutorial_off");
  const ScreenshotPixels& before = shot("help_closed");
  if (on.empty() || off.empty() || before.empty()) return;
  // The balloon stands above its anchor, centred on it.
  const int ax = kBalloonX / 10, ay = kBalloonY / 10;
  const int x0 = ax - 130, y0 = ay - 70, x1 = ax + 130, y1 = ay + 5;
  auto green = [](const Rgb& p) { return p.g > 200 && p.r < 60 && p.b < 60; };
  auto red = [](const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  EXPECT_GT(count(on, x0, y0, x1, y1, green), 200);
  EXPECT_GT(count(on, x0, y0, x1, y1, red), 50);
  // The pointer line ends at the named point.
  const int px = kBalloonPointX / 10, py = kBalloonPointY / 10;
  EXPECT_GT(count(on, px - 3, py - 3, px + 4, py + 4, green), 0);
  // Off again: what the console showed before (its green title lies there).
  EXPECT_EQ(count(off, x0, y0, x1, y1, green), count(before, x0, y0, x1, y1, green));
  EXPECT_EQ(count(off, x0, y0, x1, y1, red), 0);
}
