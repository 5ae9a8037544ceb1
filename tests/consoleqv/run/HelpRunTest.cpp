// The help screen and the tutorial as a player meets them, in one run of
// the real program: help opened with the console's Help button, a topic
// picked in its list, a page turned, help closed with Escape; then the
// tutorial's first balloon switched on, coloured and off again from the
// command console. Two more runs, at 800 x 600 and at 640 x 480, open
// every page the game ships and turn it to its end.
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/DropdownList.h"
#include "gui/GuiMode.h"
#include "gui/ListBox.h"
#include "gui/TextBoxUI.h"
#include "support/TestHome.h"
#include "ScreenRun.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// Up or Down presses from the list's selected row to the topic's row, then
// Return.
void pickTopic(GameRun& run, const std::string& key) {
  auto* list = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent("HelpLayoutComponentName"));
  if (list == nullptr) return;
  int target = -1;
  for (int i = 0; i < list->itemCount(); ++i) {
    if (list->itemKey(i) == key) target = i;
  }
  if (target < 0) {
    run.fact("no topic row " + key);
    return;
  }
  run.fact("topic row " + std::to_string(target) + " from " + std::to_string(list->selectedIndex()));
  for (int i = list->selectedIndex(); i < target; ++i) run.pressKey(SDLK_DOWN);
  for (int i = list->selectedIndex(); i > target; --i) run.pressKey(SDLK_UP);
  run.pressKey(SDLK_RETURN, '\r');
}

// A click on the topic list's field, along its top.
void openTopicList(GameRun& run) {
  int x = 0, y = 0;
  ConsoleComponent* list = ComponentTree::getInstance()->findComponent("HelpLayoutComponentName");
  if (list == nullptr || !GameRun::componentCentre("HelpLayoutComponentName", x, y)) return;
  float top = list->getPosition().point().z + 150;
  float ignored = 0;
  guiUnitsToPixels(ignored, top);
  run.clickPixel(x, static_cast<int>(top));
}

// A click on the topic list's arrow button, at the top row's right end.
void clickTopicArrow(GameRun& run) {
  ConsoleComponent* list = ComponentTree::getInstance()->findComponent("HelpLayoutComponentName");
  if (list == nullptr) return;
  float x = list->getPosition().point().x + list->getWidth() - 150;
  float y = list->getPosition().point().z + 150;
  guiUnitsToPixels(x, y);
  run.clickPixel(static_cast<int>(x), static_cast<int>(y));
}

// In the game: "box TopicRows x0 y0 x1 y1", the open list's box in window
// pixels, and "topic cell <pixels>", the height of one of its rows.
void noteTopicRows(GameRun& run) {
  auto* dropdown = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent("HelpLayoutComponentName"));
  if (dropdown == nullptr || dropdown->listBox()->isHidden()) {
    run.fact("topic list not open");
    return;
  }
  const ListBox& rows = *dropdown->listBox();
  float x0 = dropdown->getPosition().point().x + rows.getPosition().point().x;
  float y0 = dropdown->getPosition().point().z + rows.getPosition().point().z;
  float x1 = x0 + rows.getWidth();
  float y1 = y0 + rows.getHeight();
  guiUnitsToPixels(x0, y0);
  guiUnitsToPixels(x1, y1);
  float ignored = 0, cell = Alphabet::getInstance()->cellHeight(rows.getFontSize());
  guiUnitsToPixels(ignored, cell);
  std::ostringstream line;
  line << "box TopicRows " << static_cast<int>(x0) << " " << static_cast<int>(y0) << " " << static_cast<int>(x1) << " "
       << static_cast<int>(y1);
  run.fact(line.str());
  run.fact("topic cell " + std::to_string(static_cast<int>(cell)));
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
    run.step("list_open", [](GameRun& r) { openTopicList(r); }, [](GameRun& r) { return r.passesInStep() > 2; });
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

// The topics of the pages the game ships, by their file names.
std::vector<std::string> shippedTopics() {
  std::vector<std::string> topics;
  for (const auto& entry : std::filesystem::directory_iterator(qvtest::sourceDir() + "/data/text")) {
    if (entry.path().extension() == ".qvh") topics.push_back(entry.path().stem().string());
  }
  std::sort(topics.begin(), topics.end());
  return topics;
}

// Next page presses a topic may take: the longest page is under two boxes.
constexpr int kPageTurns = 2;

TextBoxUI* helpText() {
  return dynamic_cast<TextBoxUI*>(ComponentTree::getInstance()->findComponent("HelpLayoutTextField"));
}

// Rows of the page below the view.
int rowsBelow() {
  TextBoxUI* box = helpText();
  if (box == nullptr) return 0;
  const TextBoxPeer& peer = box->getPeer();
  return peer.rowCount() - peer.scrollRow() - peer.getHeight();
}

// In the game: "page <topic> <turn> rows <count> from <first row in view>
// of <rows in view> last <last row with text> next <on|off>".
void notePage(GameRun& r, const std::string& topic, int turn) {
  TextBoxUI* box = helpText();
  ConsoleComponent* next = ComponentTree::getInstance()->findComponent("HelpLayoutNextPageButton");
  if (box == nullptr || next == nullptr) {
    r.fact("page " + topic + " unreadable: no text box or button");
    return;
  }
  const TextBoxPeer& peer = box->getPeer();
  int last = peer.rowCount() - 1;
  while (last > 0 && peer.rowLength(last) == 0) --last;
  std::ostringstream line;
  line << "page " << topic << " " << turn << " rows " << peer.rowCount() << " from " << peer.scrollRow() << " of "
       << peer.getHeight() << " last " << last << " next " << (next->isEnabled() ? "on" : "off");
  r.fact(line.str());
}

// Every shipped page opened from the topic list and turned to its end, in
// a window of the given size.
void scriptEveryPage(GameRun& run, const std::string& resolution) {
  run.profileLine("resolution=" + resolution);
  startProfile(run);
  run.passLimit(3000);
  run.step("shown", [](GameRun& r) { r.pointAtPixel(kPointerParkX / 2, kPointerParkY); }, GameRun::consoleShown);
  run.step("help_open", [](GameRun& r) {
    r.click("NavHelp");
    r.pointAtPixel(kPointerParkX / 2, 5);
  }, [](GameRun& r) {
    if (!GameRun::rootActive("HelpLayout") || r.passesInStep() < 3) return false;
    for (const char* name : {"HelpLayoutTextField", "HelpLayoutComponentName", "HelpLayoutBackdrop"}) noteBox(r, name);
    return true;
  });
  for (const std::string& topic : shippedTopics()) {
    run.step("list_" + topic, [](GameRun& r) { openTopicList(r); }, [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
    run.step("topic_" + topic, [topic](GameRun& r) {
      pickTopic(r, topic);
      r.pointAtPixel(kPointerParkX / 2, 5);
    }, [topic](GameRun& r) {
      if (!r.inputDone() || r.passesInStep() < 4) return false;
      notePage(r, topic, 0);
      return true;
    });
    for (int turn = 1; turn <= kPageTurns; ++turn) {
      run.step("turn_" + topic + "_" + std::to_string(turn), [](GameRun& r) {
        if (rowsBelow() > 0) r.click("HelpLayoutNextPageButton");
        r.pointAtPixel(kPointerParkX / 2, 5);
      }, [topic, turn](GameRun& r) {
        if (!r.inputDone() || r.passesInStep() < 4) return false;
        notePage(r, topic, turn);
        return true;
      });
    }
  }
  // The list opened by its arrow button, then closed by choosing the row
  // it shows chosen.
  run.step("list_by_arrow", [](GameRun& r) {
    clickTopicArrow(r);
    r.pointAtPixel(kPointerParkX / 2, 5);
  }, [](GameRun& r) {
    if (!r.inputDone() || r.passesInStep() < 4) return false;
    noteTopicRows(r);
    return true;
  });
  run.step("list_by_arrow_chosen", [](GameRun& r) { r.pressKey(SDLK_RETURN, '\r'); },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  run.step("help_closed", [](GameRun& r) { r.pressKey(SDLK_ESCAPE, 27); },
           [](GameRun& r) { return !GameRun::rootActive("HelpLayout") && r.passesInStep() > 2; });
}

const qvtest::GameRunResult& everyPageRun(const std::string& resolution) {
  static std::map<std::string, std::unique_ptr<GameRun>> runs;
  std::unique_ptr<GameRun>& run = runs[resolution];
  if (!run) {
    run = std::make_unique<GameRun>("help_pages_" + resolution);
    scriptEveryPage(*run, resolution);
  }
  return run->run();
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

namespace {

// A page as the run noted it.
struct NotedPage {
  int rows = 0, from = 0, height = 0, last = 0;
  bool next = false;
  bool found = false;
};

NotedPage notedPage(const qvtest::GameRunResult& run, const std::string& topic, int turn) {
  NotedPage page;
  const std::string prefix = "page " + topic + " " + std::to_string(turn) + " ";
  for (const std::string& line : run.report) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream words(line.substr(prefix.size()));
    std::string rows, from, of, last, next, on;
    if (words >> rows >> page.rows >> from >> page.from >> of >> page.height >> last >> page.last >> next >> on) {
      page.next = on == "on";
      page.found = true;
    }
  }
  return page;
}

bool isHelpText(const Rgb& p) { return p.g > 150; }

class HelpPagesRun : public ScreenRunTest, public ::testing::WithParamInterface<const char*> {
protected:
  const qvtest::GameRunResult& result() override { return everyPageRun(GetParam()); }
};

}  // namespace

// Every page's text is whole in the box: its last line is reached by Next
// page and drawn inside the box, nothing of it beside or below the box,
// Next page is off where the box shows the page whole, and the closed
// topic list leaves the page's first rows alone.
TEST_P(HelpPagesRun, EveryPageIsWholeAndInsideItsBox) {
  const qvtest::GameRunResult& run = result();
  expectCompleteRun("help_closed");
  const Box box = boxOf(run, "HelpLayoutTextField");
  const Box backdrop = boxOf(run, "HelpLayoutBackdrop");
  ASSERT_TRUE(box.found && backdrop.found) << run.describe();
  for (const std::string& topic : shippedTopics()) {
    SCOPED_TRACE(topic);
    const NotedPage first = notedPage(run, topic, 0);
    ASSERT_TRUE(first.found) << run.describe();
    EXPECT_EQ(first.from, 0);
    EXPECT_EQ(first.next, first.rows > first.height) << "Next page is on only for a page longer than the box";
    const ScreenshotPixels& opened = shot("topic_" + topic);
    if (opened.empty()) continue;
    const float rowHeight = static_cast<float>(box.y1 - box.y0) / static_cast<float>(first.height);
    // The first row holds text, and no black of a closed list covers it.
    const int firstRowBottom = box.y0 + static_cast<int>(rowHeight);
    EXPECT_GT(count(opened, box.x0, box.y0, box.x1, firstRowBottom, isHelpText), 10) << "the first row's text";
    EXPECT_EQ(count(opened, box.x0, box.y0, box.x1, firstRowBottom,
                    [](const Rgb& p) { return p.r == 0 && p.g == 0 && p.b == 0; }),
              0)
        << "the closed topic list draws over the page";
    // The end of the page: the last turn noted.
    NotedPage end = first;
    std::string endShot = "topic_" + topic;
    for (int turn = 1; turn <= kPageTurns; ++turn) {
      const NotedPage turned = notedPage(run, topic, turn);
      ASSERT_TRUE(turned.found) << run.describe();
      if (turned.from != end.from) endShot = "turn_" + topic + "_" + std::to_string(turn);
      end = turned;
    }
    const int lastInView = end.last - end.from;
    ASSERT_GE(lastInView, 0);
    EXPECT_LT(lastInView, end.height) << "the last line is out of the box after every Next page";
    const ScreenshotPixels& shown = shot(endShot);
    if (shown.empty()) continue;
    const int top = box.y0 + static_cast<int>(rowHeight * static_cast<float>(lastInView));
    const int bottom = box.y0 + static_cast<int>(rowHeight * static_cast<float>(lastInView + 1));
    EXPECT_GT(count(shown, box.x0, top, box.x1, bottom, isHelpText), 10) << "the last line's text, rows " << top;
    // Nothing of the text beside the box or below it, past the box's
    // border and inside the backdrop.
    EXPECT_EQ(count(shown, box.x1 + 3, box.y0, std::min(box.x1 + 14, backdrop.x1), box.y1, isHelpText), 0);
    EXPECT_EQ(count(shown, box.x0, box.y1 + 3, box.x1, std::min(box.y1 + 14, backdrop.y1), isHelpText), 0);
  }
}

// The topic list opened by its arrow: its first row's glyphs lie whole
// inside the list's box, no border line running through them, and nothing
// of the page under the list shows through it.
TEST_P(HelpPagesRun, TheOpenTopicListIsWholeAndOverThePage) {
  const qvtest::GameRunResult& run = result();
  const Box rows = boxOf(run, "TopicRows");
  ASSERT_TRUE(rows.found) << run.describe();
  int cell = 0;
  for (const std::string& line : run.report) {
    if (line.rfind("topic cell ", 0) == 0) cell = std::stoi(line.substr(11));
  }
  ASSERT_GT(cell, 0) << run.describe();
  const ScreenshotPixels& open = shot("list_by_arrow");
  if (open.empty()) return;
  auto lit = [](const Rgb& p) { return p.r > 100 || p.g > 100 || p.b > 100; };
  const int x0 = rows.x0 + 4, x1 = rows.x1 - 20;  // clear of the sides and the scroll bar
  EXPECT_GT(count(open, x0, rows.y0, x1, rows.y0 + cell, lit), 10) << "the first row's text";
  for (int y = rows.y0; y < rows.y0 + cell; ++y) {
    EXPECT_LT(count(open, x0, y, x1, y + 1, lit), (x1 - x0) / 2) << "a line across the first row at y " << y;
  }
  // The rows are yellow and white; the page's text is green.
  EXPECT_EQ(count(open, x0, rows.y0, x1, rows.y1, [](const Rgb& p) { return p.g > 150 && p.r < 100; }), 0)
      << "the page's text over the open list";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HelpPagesRun, ::testing::Values("800x600", "640x480"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).replace(3, 1, "by");
                         });
