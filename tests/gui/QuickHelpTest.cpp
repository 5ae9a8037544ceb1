/*
 * Moves a hand-turned clock and sends events to a component tree to check when the quick help
 * appears and goes. An event offered to the tree starts, keeps or ends the wait, but the outcome
 * is read from the next drawAt, which sets the time, draws and collects the help notifications.
 * Emptying the queue with queuedOnly after an offer leaves the draw's own notifications to be
 * compared.
 */
#include "TreeFixture.h"
#include "util/SlowableClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using qvtest::OrderedProbe;
using qvtest::TreeTest;

// A mouse root with "Probe" over pixels 80 to 240 by 60 to 180, on a clock
// the test turns by hand.
struct Help : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    clock.resetClocks();
    // The help gets the test's clock before any event arrives, so each wait is measured in the
    // ticks set by at().
    tree->getQuickHelp().setClock(&clock);
    tree->createRoot("Screen", true);
    probe = place(modeOf("Screen", "M"), new OrderedProbe("Probe"), 800, 600, 1600, 1200);
    probe->setQuickHelp("Probe help");
    tree->setAlpha(1.0f);
    // Drops the events that building the tree has queued.
    queuedOnly();
  }
  void TearDown() override {
    // The flag lives outside the fixture, so it is put back here or the box text of later tests
    // would change.
    namedFlags().set("showComponentInfo", false);
    TreeTest::TearDown();
  }
  void at(uint32_t milliseconds) { ticks = milliseconds; }
  void offer(Event event) { tree->handleEvent(event); }
  // Draws the help at the time and gives the notifications it sent and
  // whether a box was drawn.
  std::vector<std::string> drawAt(uint32_t milliseconds, bool& boxDrawn) {
    at(milliseconds);
    gl.clear();
    tree->getQuickHelp().draw();
    const std::vector<std::string> begins = gl.callsNamed({"glBegin"});
    boxDrawn = std::count(begins.begin(), begins.end(), glCall("glBegin", GL_QUADS)) > 0;
    std::vector<std::string> sent;
    // Reading the queue also empties it, so a later call does not see these notifications again.
    for (const Event& event : queuedOnly()) {
      if (event.type == EvMouseMoveHelpStartNotify || event.type == EvMouseMoveHelpStopNotify) {
        sent.push_back(std::string(eventTypeName(event.type)) + " " + event.s);
      }
    }
    return sent;
  }
  // The box's left edge: the first vertex of the first quad.
  float boxLeft() const {
    for (const std::string& call : gl.callsNamed({"glVertex3f"})) {
      float x, y, z;
      if (sscanf(call.c_str(), "glVertex3f(%f, %f, %f)", &x, &y, &z) == 3) return x;
    }
    return -1.0f;
  }

  // Declared before the clock, whose lambda reads it: members are initialised in the order of
  // their declaration.
  uint32_t ticks = 0;
  SlowableClock clock{[this] { return ticks; }};
  OrderedProbe* probe = nullptr;
};

const std::vector<std::string> kNothing;

}  // namespace

TEST_F(Help, NothingShowsBeforeTheFirstActivity) {
  // Starts as true so that the check below proves drawAt has written false.
  bool box = true;
  EXPECT_EQ(drawAt(5000, box), kNothing);
  EXPECT_FALSE(box);
  EXPECT_TRUE(gl.calls().empty());
}

TEST_F(Help, TheHelpComesUpAfterMoreThanTheDelayAndGoesWithTheNextMouseEvent) {
  // 350 ms and 1000 ms on the clock are exactly 0.65 s apart in floats.
  at(350);
  const float moved = clock.getRealTimeMinusSlip();
  at(1000);
  ASSERT_EQ(clock.getRealTimeMinusSlip() - moved, 0.65f);
  // The clock goes back so that the move counts from 350; from 1000, the draw at 1001 would come
  // after a wait of 1 ms.
  at(350);
  offer(mouse(EvMouseMove, 160, 120));
  queuedOnly();
  bool box = true;
  EXPECT_EQ(drawAt(1000, box), kNothing) << "exactly the delay";
  EXPECT_FALSE(box);
  EXPECT_EQ(drawAt(1001, box), (std::vector<std::string>{"MouseMoveHelpStartNotify Probe"}));
  EXPECT_TRUE(box);
  EXPECT_EQ(drawAt(3000, box), kNothing) << "started once";
  EXPECT_TRUE(box);
  // The press lands on the probe itself and still ends the help. The queue is emptied after it, so
  // the stop notification found next was sent by the draw.
  offer(mouse(EvMouseDownLeft, 161, 120));
  queuedOnly();
  EXPECT_EQ(drawAt(3001, box), (std::vector<std::string>{"MouseMoveHelpStopNotify Probe"}));
  EXPECT_FALSE(box);
}

TEST_F(Help, RestingOverNothingShowsNothing) {
  offer(mouse(EvMouseMove, 700, 500));
  queuedOnly();
  bool box = true;
  EXPECT_EQ(drawAt(5000, box), kNothing);
  EXPECT_FALSE(box);
}

TEST_F(Help, KeysLeaveTheTimerAndChangesRestartIt) {
  offer(mouse(EvMouseMove, 160, 120));
  at(600);
  offer(Event(EvKeyPress));
  queuedOnly();
  bool box = false;
  // 651 ms have passed since the move but 51 ms since the key. The help is up, so the key did not
  // restart the wait.
  EXPECT_EQ(drawAt(651, box).size(), 1u);
  EXPECT_TRUE(box);
  offer(Event(EvMajorChange));
  queuedOnly();
  EXPECT_EQ(drawAt(700, box).size(), 1u) << "the change takes the help down";
  EXPECT_FALSE(box);
}

TEST_F(Help, ComponentInfoShowsNamePlaceAndSize) {
  offer(mouse(EvMouseMove, 160, 120));
  queuedOnly();
  bool box = false;
  drawAt(2000, box);
  // "Probe help": ten characters, a box 820 units wide centred on x 1600.
  EXPECT_EQ(boxLeft(), 1190.0f);
  namedFlags().set("showComponentInfo", true);
  // The pointer has not moved since the last draw; the flag alone changes the text and with it the
  // width of the box. The centre stays at 800 + 1600 / 2 = 1600.
  drawAt(2001, box);
  const std::string info = "Probe@(800,600), siz=(1600,1200)";
  const float width = Alphabet::getInstance()->textWidth(static_cast<int>(info.size()), 1) + 100.0f;
  EXPECT_EQ(boxLeft(), 1600.0f - width * 0.5f);
}
