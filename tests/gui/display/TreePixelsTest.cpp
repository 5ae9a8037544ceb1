// The component tree drawn for real into an 800 by 600 window (Xvfb under
// ctest, Mesa's software renderer): a mouse root holding the test
// rectangle "Probe" over pixels 80 to 240 by 60 to 180, the pointer's
// flyover turning it cyan, the mouse cursor's triangle without a model,
// and the hover help's callout. Skips when no X server answers.

#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/FontLayout.h"
#include "gui/MouseCursor.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/TestRectangle.h"
#include "support/TestHome.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The probe's tests compare colours exactly, without a tolerance, so their sample points must lie
// on solid fills and not on blended edges.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

using Pixels = ScreenPixels;


// Each test gets a fresh tree with one probe, and a help clock that moves only when the test
// changes ticks. Tree coordinates run ten to a pixel: position 800, 600 and size 1600 by 1200 put
// the probe at pixels 80 to 240 by 60 to 180.
class TreePixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    // The skip returns from SetUp with tree and probe still null. TearDown runs even then, so it
    // must not use either pointer.
    if (!skip.empty()) GTEST_SKIP() << skip;
    util::RegistryMap::lookup(MouseCursor::kSettingKey).setString("models/no_such_cursor.cob");
    MouseCursor::resetInstance();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    clock.resetClocks();
    // The help gets a pointer to a member of this fixture, so the tree has to be reset in
    // TearDown, before the clock is destroyed.
    tree->getQuickHelp().setClock(&clock);
    tree->createRoot("Screen", true);
    probe = new TestRectangle;
    probe->setName("Probe");
    probe->setQuickHelp("Probe help");
    probe->setPosition(math::Position(math::Point(800, 0, 600), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    probe->setSize(1600, 1200);
    tree->regionWithName("Screen")->getOrCreateMode("Main")->addComponent(RCPtr<ConsoleComponent>(probe));
    tree->setAlpha(1.0f);
    SDLMouse::getInstance()->setPosition(700, 500);
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    MouseCursor::resetInstance();
    EventDispatcher::reset();
    Alphabet::resetInstance();
    qvgl::clearGLFunctions();
  }

  // Lets the tree hear a move and the events it causes; the cursor stays
  // where the mouse reader has it.
  static void moveTo(int x, int y) { deliverMouse(EvMouseMove, x, y); }
  static Pixels frame(const std::string& name) { return drawTreeFrame(kWidth, kHeight, name); }

  FakeDisplay display;
  uint32_t ticks = 0;
  // The lambda reads ticks at each call, so assigning to ticks is enough to move time on. ticks is
  // declared first and is therefore initialised before the clock.
  SlowableClock clock{[this] { return ticks; }};
  ComponentTree* tree = nullptr;
  TestRectangle* probe = nullptr;
};

using Rgb = std::array<int, 3>;
const Rgb kGreen = {0, 255, 0};
const Rgb kCyan = {0, 255, 255};
const Rgb kRed = {255, 0, 0};

}  // namespace

TEST_F(TreePixels, TheRectangleShowsThePointerAndTheCursorFollowsIt) {
  EXPECT_EQ(frame("tree_rest.tga").at(160, 120), kGreen);
  // Only the event is delivered here. The drawn cursor stays at 700, 500, so one frame can show
  // the probe's flyover and the cursor apart.
  moveTo(160, 120);
  const Pixels over = frame("tree_flyover.tga");
  EXPECT_EQ(over.at(160, 120), kCyan);
  EXPECT_EQ(over.at(700, 500), kRed) << "the cursor's tip, where the mouse reader has the pointer";
  SDLMouse::getInstance()->setPosition(160, 120);
  EXPECT_EQ(frame("tree_cursor.tga").at(165, 125), kRed) << "the cursor's triangle";
  // Back to the earlier frame for the edges: 80 + 160 = 240, so 239 is still inside and 241 is
  // outside, with the boundary pixel itself left untested.
  EXPECT_EQ(over.at(79, 59), (Rgb{0, 0, 0}));
  EXPECT_EQ(over.at(80, 60), kCyan);
  EXPECT_EQ(over.at(239, 179), kCyan);
  EXPECT_EQ(over.at(241, 181), (Rgb{0, 0, 0}));
  moveTo(600, 500);
  // Sampled at 200, 150 because the cursor is still drawn at 160, 120 and its red would hide the
  // probe there.
  EXPECT_EQ(frame("tree_flyoff.tga").at(200, 150), kGreen);
}

TEST_F(TreePixels, AfterARestTheHelpShowsLightTextOnABlackBox) {
  SDLMouse::getInstance()->setPosition(160, 120);
  moveTo(160, 120);
  // The pointer came to rest at tick 0, so this jump makes the rest 700 ticks long without
  // waiting.
  ticks = 700;
  const Pixels help = frame("tree_help.tga");
  int black = 0;
  int light = 0;
  int other = 0;
  // Inside the outline.
  for (int y = 85; y <= 98; ++y) {
    // The scan takes 79 columns by 14 rows, 1106 pixels. Uncovered cyan would fall into other, as
    // do greys of 120 or less.
    for (int x = 121; x <= 199; ++x) {
      const Rgb p = help.at(x, y);
      if (p == Rgb{0, 0, 0}) {
        ++black;
      } else if (p[0] > 120 && p[0] == p[1] && p[1] == p[2]) {
        ++light;
      } else {
        ++other;
      }
    }
  }
  EXPECT_GT(black, 500) << "the box covers the cyan rectangle";
  EXPECT_GT(light, 40) << "the text";
  EXPECT_LT(other, light) << "only the text's edges blend (light " << light << ")";
  EXPECT_EQ(help.at(160, 110), kCyan) << "below the box";
  EXPECT_EQ(help.at(160, 80), kCyan) << "above the box";
}
