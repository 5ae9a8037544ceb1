/*
 * Tests how the translator turns raw mouse events into events for components. translate() changes
 * the event it is given, posts further events to the queue, and returns true when nothing is left
 * for others to handle. posted() drains that queue, so each check sees just what came since the
 * last one. Most tests use the two boxes of the Translator fixture; the last builds its own tree.
 */
#include "TreeFixture.h"
#include "gui/Ornamentation.h"
#include "gui/TestRectangle.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::OrderedProbe;
using qvtest::TreeTest;

// Boxes A (pixels 0 to 100 across) and B (200 to 300) in the top 100
// pixels of a mouse root; the translator is tried alone.
struct Translator : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    tree->createRoot("Screen", true);
    a = place(modeOf("Screen", "M"), new OrderedProbe("A"), 0, 0, 1000, 1000);
    b = place(modeOf("Screen", "M"), new OrderedProbe("B"), 2000, 0, 1000, 1000);
    // Drops what building the tree posted, so a test's first posted() starts from an empty queue.
    queuedOnly();
  }
  bool translate(Event& event) { return tree->getTranslator().translate(event); }
  // Works on a temporary event, so changes to it are lost; tests that check the target or s use
  // the other overload.
  bool translate(int32_t type, int x, int y) {
    Event event = mouse(type, x, y);
    return translate(event);
  }
  // (type, target, s) of each queued event.
  std::vector<std::string> posted() {
    std::vector<std::string> seen;
    for (const Event& event : queuedOnly()) {
      seen.push_back(std::string(eventTypeName(event.type)) + " " + event.target + " " + event.s);
    }
    return seen;
  }
  OrderedProbe* a = nullptr;
  OrderedProbe* b = nullptr;
};

}  // namespace

TEST_F(Translator, MovesReportThePointerEnteringBeforeLeaving) {
  Event move = mouse(EvMouseMove, 50, 50);
  EXPECT_FALSE(translate(move));
  EXPECT_EQ(move.s, "A");
  EXPECT_EQ(move.x, 50) << "the point stays in pixels";
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseMoveFlyover A "}));
  translate(EvMouseMove, 250, 50);
  // The new component hears of the pointer before the old one loses it, so for a moment both count
  // as flown over.
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseMoveFlyover B ", "MouseMoveFlyoff A "}));
  translate(EvMouseMove, 260, 60);
  EXPECT_TRUE(posted().empty());
  // The boxes end at pixel 100 downwards, so this point is over nothing: B gets its flyoff, and
  // the next move there posts nothing.
  translate(EvMouseMove, 500, 500);
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseMoveFlyoff B "}));
  EXPECT_EQ(tree->getTranslator().getCurrentFlyover(), "");
  translate(EvMouseMove, 600, 500);
  EXPECT_TRUE(posted().empty());
}

TEST_F(Translator, AButtonOverNothingTakesTheFocusAwayAndIsHandled) {
  EXPECT_TRUE(translate(EvMouseDownLeft, 500, 500));
  // Both target and s are empty, hence the two blanks at the end of each line.
  EXPECT_EQ(posted(), (std::vector<std::string>{"DoLoseFocus  ", "MouseDownLeftNotify  "}));
  // A whole click: the press, the release and the click derived from them.
  for (int32_t type : {EvMouseDownLeft, EvMouseUpLeft, EvMouseClickLeft}) EXPECT_TRUE(translate(type, 500, 500));
  // Each of the three events takes the focus away by itself, so one click over nothing posts
  // DoLoseFocus three times.
  int lost = 0;
  for (const std::string& line : posted()) lost += line == "DoLoseFocus  ";
  EXPECT_EQ(lost, 3);
}

TEST_F(Translator, APressOnAComponentIsAddressedToItAndNotified) {
  Event press = mouse(EvMouseDownRight, 260, 10);
  EXPECT_FALSE(translate(press));
  EXPECT_EQ(press.target, "B");
  // The notification has no target and names the pressed component in s.
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseDownRightNotify  B"}));
}

TEST_F(Translator, ClicksAreReaddressedWhileDropsKeepTheirTargets) {
  // The point lies in A, while the event arrives addressed to B.
  Event click = mouse(EvMouseClickLeft, 10, 10);
  click.target = "B";
  translate(click);
  EXPECT_EQ(click.target, "A");
  for (int32_t type : {EvMouseDragLeftComplete, EvMouseDragLeftCancel}) {
    Event drop = mouse(type, 10, 10);
    drop.target = "B";
    EXPECT_FALSE(translate(drop));
    EXPECT_EQ(drop.target, "B") << eventTypeName(type);
  }
}

TEST_F(Translator, EventLoggingLeavesOutMoves) {
  namedFlags().set("logEvents", true);
  qvtest::LogCapture log("e");
  translate(EvMouseMove, 10, 10);
  Event key(EvKeyPress);
  key.i = 97;
  translate(key);
  // Put back before the check, so the flag does not stay on for later tests.
  namedFlags().set("logEvents", false);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{Event(key).toString()}));
}

TEST_F(TreeTest, APressOnOrnamentationReachesWhatLiesBeneath) {
  tree->createRoot("Screen", true);
  Ornamentation* frame = place(modeOf("Screen", "M"), new Ornamentation, 0, 0, 8000, 6000);
  frame->setName("Frame");
  place(modeOf("Screen", "M"), new TestRectangle, 100, 100, 1000, 1000)->setName("Rect");
  // Pixel 50 is 500 GUI units, inside both the full-screen frame and the rectangle, which spans
  // 100 to 1100.
  Event press = mouse(EvMouseDownLeft, 50, 50);
  EXPECT_FALSE(tree->getTranslator().translate(press));
  EXPECT_EQ(press.target, "Rect");
}
