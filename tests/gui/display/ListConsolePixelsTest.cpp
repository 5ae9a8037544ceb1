// Widgets drawn for real into an 800 by 600 window at opacity 1 (Xvfb
// under ctest, Mesa's software renderer): a list box's selected row, a
// dropdown opened and closed with its button, and the command console
// opened with its arrow, running a typed line. Skips when no X server
// answers.

#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/DropdownList.h"
#include "gui/ListBox.h"
#include "gui/MouseCursor.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <SDL_keysym.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

using Rgb = std::array<int, 3>;
const Rgb kWhite = {255, 255, 255};
const Rgb kYellow = {255, 255, 0};
const Rgb kGreen = {0, 255, 0};

// The window read back, with counts of colours in boxes.
struct Pixels {
  ScreenPixels screen;
  // Pixels of that colour, within a tolerance for the glyphs' blended
  // edges, in x0..x1 by y0..y1, edges included.
  int count(const Rgb& color, int x0, int y0, int x1, int y1) const {
    constexpr int kTolerance = 40;
    return matching(x0, y0, x1, y1, [&](const Rgb& p) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - color[c]) > kTolerance) return false;
      }
      return true;
    });
  }
  // Pixels darker than a quarter in every channel.
  int dark(int x0, int y0, int x1, int y1) const {
    return matching(x0, y0, x1, y1, [](const Rgb& p) { return p[0] < 64 && p[1] < 64 && p[2] < 64; });
  }
  template <class Test>
  int matching(int x0, int y0, int x1, int y1, Test test) const {
    int found = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) found += test(screen.at(x, y)) ? 1 : 0;
    }
    return found;
  }
};

math::Position at(float x, float y) {
  return math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

class ListConsolePixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    if (!skip.empty()) GTEST_SKIP() << skip;
    util::RegistryMap::lookup(MouseCursor::kSettingKey).setString("models/no_such_cursor.cob");
    MouseCursor::resetInstance();
    DragHelper::getInstance();
    DragHelper::getInstance()->reset();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Screen", true);
    tree->setRootActiveState("Screen", true);
    mode = tree->regionWithName("Screen")->getOrCreateMode("Main").get();
    tree->setActiveMode("Main");
    // The cursor's triangle stays out of the way.
    SDLMouse::getInstance()->setPosition(790, 10);
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    MouseCursor::resetInstance();
    DragHelper::getInstance()->reset();
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }

  template <class T>
  T* add(T* component, const std::string& name, float x, float y, float width, float height) {
    component->setName(name);
    component->setPosition(at(x, y));
    component->setSize(width, height);
    mode->addComponent(RCPtr<ConsoleComponent>(component));
    tree->setAlpha(1.0f);
    deliver();
    return component;
  }
  static void deliver() {
    while (EventDispatcher::processQueue()) {
    }
  }
  // A left click at a window pixel, as the mouse reader reports one.
  static void click(int x, int y) {
    deliverMouse(EvMouseMove, x, y);
    deliverMouse(EvMouseDownLeft, x, y);
    deliverMouse(EvMouseUpLeft, x, y);
  }
  static void typeKey(int symbol, const std::string& text) {
    Event press(EvKeyPress);
    press.i = symbol;
    press.s = text;
    EventDispatcher::addEvent(press);
    deliver();
  }
  static Pixels frame(const std::string& name) { return Pixels{drawTreeFrame(kWidth, kHeight, name)}; }

  FakeDisplay display;
  ComponentTree* tree = nullptr;
  RegionMode* mode = nullptr;
};

}  // namespace

TEST_F(ListConsolePixels, TheSelectedListRowIsWhiteAndTheOthersYellow) {
  // Pixels 100 to 340 by 100 to 250.
  ListBox* list = add(new ListBox(2400.0f, 1500.0f, 20, 5), "List", 1000.0f, 1000.0f, 2400.0f, 1500.0f);
  for (const char* text : {"alpha", "beta", "gamma"}) list->addItem(text);
  const int rowHeight = static_cast<int>(Alphabet::getInstance()->cellHeight(list->getFontSize()) / 10.0f);
  // Inside the border, one band of pixels per row.
  auto band = [&](const Pixels& screen, const Rgb& color, int row) {
    return screen.count(color, 102, 100 + row * rowHeight + 2, 338, 100 + (row + 1) * rowHeight - 1);
  };
  const Pixels first = frame("list_first.tga");
  EXPECT_GT(band(first, kWhite, 0), 20);
  EXPECT_EQ(band(first, kYellow, 0), 0);
  for (int row : {1, 2}) {
    EXPECT_GT(band(first, kYellow, row), 20) << row;
    EXPECT_EQ(band(first, kWhite, row), 0) << row;
  }
  Event select(EvDoSelectItem, "", "List");
  select.x = 1;
  EventDispatcher::addEvent(select);
  deliver();
  const Pixels second = frame("list_second.tga");
  EXPECT_EQ(band(second, kWhite, 0), 0);
  EXPECT_GT(band(second, kWhite, 1), 20);
  EXPECT_GT(band(second, kYellow, 0), 20);
}

TEST_F(ListConsolePixels, TheDropdownsButtonShowsAndHidesItsList) {
  // Closed: pixels 100 to 400 by 100 to 130; open down to 300.
  DropdownList* dropdown = add(new DropdownList(3000.0f, 2000.0f, 300.0f, 300.0f, 20, 5), "Choice", 1000.0f,
                               1000.0f, 3000.0f, 300.0f);
  for (const char* text : {"first", "second", "third"}) dropdown->addItem(text);
  // The list's rows lie below the field, x 104 to 396, y 134 to 296.
  const Pixels closed = frame("dropdown_closed.tga");
  EXPECT_EQ(closed.count(kYellow, 104, 134, 380, 296) + closed.count(kWhite, 104, 134, 380, 296), 0);
  click(385, 115);
  ASSERT_EQ(dropdown->getHeight(), 2000.0f);
  const Pixels open = frame("dropdown_open.tga");
  EXPECT_GT(open.count(kWhite, 104, 134, 380, 160), 20) << "the selected first item";
  EXPECT_GT(open.count(kYellow, 104, 134, 380, 296), 40) << "the other items";
  click(385, 115);
  const Pixels again = frame("dropdown_again.tga");
  EXPECT_EQ(again.count(kYellow, 104, 134, 380, 296) + again.count(kWhite, 104, 134, 380, 296), 0);
}

// The help screen's topic list, open: the borders of the field and the list
// lie between the field and the first row, never across the first row's
// glyphs, so its text shows whole.
TEST_F(ListConsolePixels, TheOpenDropdownsFirstRowIsClearOfEveryBorder) {
  // Pixels 190 to 530 by 80 to 220 open, the top row down to 110.
  DropdownList* dropdown = add(new DropdownList(3400.0f, 1400.0f, 300.0f, 300.0f, 40, 10), "Topics", 1900.0f,
                               800.0f, 3400.0f, 1400.0f);
  for (const char* text : {"|[Wjgq]|", "Second", "Third"}) dropdown->addItem(text);
  dropdown->selectItem(0);
  click(515, 95);
  ASSERT_FALSE(dropdown->listBox()->isHidden());
  const Pixels open = frame("dropdown_first_row.tga");
  // A border is a lit line across the list's width; the first row is the
  // only white text.
  auto lit = [](const Rgb& p) { return p[0] > 100 || p[1] > 100 || p[2] > 100; };
  int firstWhite = -1, lastWhite = -1;
  std::vector<int> lines;
  for (int y = 80; y <= 220; ++y) {
    if (open.matching(200, y, 480, y, lit) > 200) lines.push_back(y);
    if (open.count(kWhite, 192, y, 480, y) > 0) {
      if (firstWhite < 0) firstWhite = y;
      lastWhite = y;
    }
  }
  ASSERT_GE(firstWhite, 0) << "the first row's text";
  const int cell = static_cast<int>(Alphabet::getInstance()->cellHeight(dropdown->listBox()->getFontSize()) / 10.0f);
  EXPECT_GE(lastWhite - firstWhite + 1, cell - 2) << "the first row's glyphs are drawn to their full height";
  EXPECT_GE(firstWhite, 110) << "the first row lies below the field";
  for (int y : lines) EXPECT_TRUE(y < firstWhite || y > lastWhite) << "a border runs through the first row at y " << y;
}

TEST_F(ListConsolePixels, TheConsoleRunsATypedLineAndShowsEchoAndReply) {
  // The command row at pixels y 570 to 600; the results above it from 300.
  CommandConsole* console = add(new CommandConsole(8000.0f, 3000.0f, 300.0f, 300.0f, 80, 20), "Console", 0.0f,
                                5700.0f, 8000.0f, 300.0f);
  click(785, 585);
  ASSERT_TRUE(console->isOpen());
  // One command's usage: a reply short enough that the echo above it stays
  // in the results, however many commands the program links.
  for (char c : std::string("help help")) typeKey(c, std::string(1, c));
  typeKey(SDLK_RETURN, "\r");
  const Pixels screen = frame("console_help.tga");
  EXPECT_GT(screen.count(kWhite, 0, 300, 799, 568), 20) << "the echo";
  EXPECT_GT(screen.count(kGreen, 0, 300, 799, 568), 100) << "the reply";
  EXPECT_GT(screen.dark(0, 300, 799, 568), 100000) << "the results' dark background";
}
