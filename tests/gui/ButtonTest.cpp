/*
 * Drives a button directly with mouse, click and highlight events and checks its state, the
 * drawing calls it makes and the events it sends out. The fixture's listener records events in the
 * order they arrive, so one sent at once shows up before one that waits in the queue. Tests offer
 * events first and then drain the queue, and that order is what tells the two kinds of delivery
 * apart. Drawing is checked through recorded GL calls and the glyphs queued in the shared
 * alphabet.
 */
#include "GuiFixture.h"
#include "gui/Alphabet.h"
#include "gui/Button.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using qvtest::EventCollector;
using qvtest::GuiTest;

namespace {

const Color kGreen(0, 255, 0, 255);

// A layout's text button "Go" in green over GUI 1000..4000 by 500..900,
// opaque, with a listener for what is delivered at once.
struct ButtonTest : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    button = Button::createButton("Go", 1000, 500, 3000, 400, "first second", 0, 0, 255, 0);
    button->setEventTarget("Panel");
    button->setAlpha(1.0f);
    EventDispatcher::addHandler(&listener, EventDispatcher::kPriorityScreens);
  }
  void TearDown() override {
    // The dispatcher was given the address of a member, so the listener has to be taken out before
    // the fixture goes away.
    EventDispatcher::removeHandler(&listener);
    delete button;
    GuiTest::TearDown();
  }
  // Bypasses the queue and returns whether the button took the event. The default target "go"
  // differs in case from the name "Go", so the tests also rely on names matching without regard to
  // case.
  bool offer(int32_t type, const std::string& target = "go", const std::string& s = "") {
    Event event(type, "", target);
    event.s = s;
    return button->handleComponentEvent(event);
  }
  // Delivers the queue: the listener hears it after what came at once.
  std::vector<std::string> heard() {
    while (EventDispatcher::processQueue()) {
    }
    std::vector<std::string> names = typeNames(listener.events);
    // Emptied so that the next call reports only what came after this one.
    listener.events.clear();
    return names;
  }
  // The pixel corner of the first queued glyph of the button's font.
  std::pair<float, float> firstGlyph() {
    const float* v = Alphabet::getInstance()->glyphVertices(button->getFontSize());
    return {v[0], v[1]};
  }

  EventCollector listener;
  Button* button = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(ButtonTest, OneOfTheFourCompassLettersMakesAnArrow) {
  struct Case {
    const char* text;
    int arrow;
  };
  // Only a single capital letter counts: "w" and "WW" stay text and give 0.
  for (const Case& c : {Case{"N", 1}, Case{"S", 2}, Case{"E", 3}, Case{"W", 4}, Case{"w", 0}, Case{"WW", 0}}) {
    EXPECT_EQ(Button(c.text, 0, kGreen, kGreen, kGreen).getArrow(), c.arrow) << c.text;
  }
  qvtest::LogCapture log("e");
  Button arrow("W", 0, kGreen, kGreen, kGreen);
  arrow.setSize(400, 300);
  arrow.setSize(1, 1);
  EXPECT_EQ(log.text(), "") << "an arrow picks no font";
  // A west arrow in a 400 by 300 box has its tip at x 20 and half the height, 150. Its other
  // corners lie at x 400 - 20 = 380, with z 20 and 300 - 20 = 280.
  arrow.setSize(400, 300);
  gl.clear();
  arrow.setAlpha(1.0f);
  arrow.drawSelf();
  // Two pixels in from the edges at 800 by 600: 20 units.
  EXPECT_EQ(gl.callsNamed({"glBegin", "glVertex3f"}),
            (Names{glCall("glBegin", GL_TRIANGLES), glCall("glVertex3f", 20.0f, 0.0f, 150.0f),
                   glCall("glVertex3f", 380.0f, 0.0f, 20.0f), glCall("glVertex3f", 380.0f, 0.0f, 280.0f)}));
  Button text("w", 0, kGreen, kGreen, kGreen);
  text.setSize(1, 1);
  EXPECT_TRUE(log.contains("can't put 1x1 chars")) << "a text button too small logs and goes on";
  EXPECT_EQ(text.getFontSize(), Alphabet::kSmall);
}

TEST_F(ButtonTest, ATextButtonDrawnBeforeItsSizeUsesTheSmallFont) {
  Button fresh("Launch", 5, kGreen, kGreen, kGreen);
  fresh.setAlpha(1.0f);
  EXPECT_EQ(fresh.getFontSize(), Alphabet::kSmall);
  fresh.drawSelf();
  EXPECT_EQ(Alphabet::getInstance()->queuedGlyphs(Alphabet::kSmall), 6);
}

TEST_F(ButtonTest, LayoutButtonsLightYellowAndPressOrange) {
  EXPECT_EQ(Button::kLayoutHoverColor, Color(255, 240, 40, 255));
  EXPECT_EQ(Button::kLayoutPressedColor, Color(192, 128, 0, 255));
  EXPECT_EQ(button->getName(), "Go");
  EXPECT_EQ(button->getWidth(), 3000.0f);
}

TEST_F(ButtonTest, APressThatLeavesTheButtonIsNoClick) {
  EXPECT_TRUE(offer(EvMouseMoveFlyover));
  EXPECT_TRUE(offer(EvMouseDownLeft));
  EXPECT_TRUE(offer(EvMouseMoveFlyoff));
  // The release happened over another component. The button does not claim the notification, yet
  // it ends its press and queues UpUI without a MajorChange.
  EXPECT_FALSE(offer(EvMouseUpLeftNotify, "", "Elsewhere"));
  EXPECT_FALSE(button->isPressed());
  EXPECT_FALSE(button->isToggled());
  EXPECT_EQ(heard(), (Names{"ActivateUI", "DownUI", "DeactivateUI", "UpUI"}));
}

TEST_F(ButtonTest, AClickIsDeliveredBeforeTheQueuedRelease) {
  offer(EvMouseMoveFlyover);
  offer(EvMouseDownLeft);
  EXPECT_EQ(heard(), (Names{"ActivateUI", "DownUI"}));
  // Both setters are ignored during a press, so the toggle that the click flips below still starts
  // from false.
  button->setToggled(true);
  button->setArrow(Button::kNorth);
  EXPECT_FALSE(button->isToggled()) << "no change while pressed";
  EXPECT_EQ(button->getArrow(), Button::kText);
  EXPECT_TRUE(offer(EvMouseUpLeft));
  // Read before the queue is drained: MajorChange is already here while UpUI still waits. The list
  // is not cleared, so the next call to heard() returns both.
  EXPECT_EQ(typeNames(listener.events), (Names{"MajorChange"})) << "at once";
  EXPECT_EQ(listener.events[0].sender, "Go");
  EXPECT_EQ(listener.events[0].target, "Panel");
  EXPECT_EQ(heard(), (Names{"MajorChange", "UpUI"}));
  EXPECT_TRUE(button->isToggled());
  // The button's own release notification changes nothing more.
  EXPECT_FALSE(offer(EvMouseUpLeftNotify, "", "GO"));
  EXPECT_FALSE(offer(EvMouseUpLeft)) << "no press";
  EXPECT_EQ(heard(), Names{});
  EXPECT_TRUE(button->isToggled());
}

TEST_F(ButtonTest, AForcedClickFlipsTheToggleUnlessDisabled) {
  // A forced click needs no press before it and sends no DownUI or UpUI.
  EXPECT_TRUE(offer(EvDoForceClick));
  EXPECT_EQ(typeNames(listener.events), (Names{"MajorChange"}));
  EXPECT_EQ(heard(), (Names{"MajorChange"}));
  EXPECT_TRUE(button->isToggled());
  Event highlight(EvDoSetHighlight, "", "Go");
  highlight.i = 1;
  EXPECT_TRUE(button->handleComponentEvent(highlight));
  EXPECT_TRUE(button->isHighlighted());
  button->setEnabled(false);
  EXPECT_FALSE(offer(EvDoForceClick));
  EXPECT_FALSE(offer(EvMouseMoveFlyover));
  EXPECT_FALSE(offer(EvMouseDownLeft));
  EXPECT_FALSE(button->isHovered());
  EXPECT_TRUE(button->isToggled());
  EXPECT_EQ(heard(), Names{});
  EXPECT_FALSE(button->handleComponentEvent(highlight)) << "a disabled button is not lit";
  highlight.i = 0;
  // Switching the highlight off is accepted even by a disabled button and under another
  // component's name, unlike switching it on.
  highlight.target = "Someone";
  EXPECT_TRUE(button->handleComponentEvent(highlight));
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, TheHighlightUnderlinesTheFirstWordsAndStaysWhenPressed) {
  Event highlight(EvDoSetHighlight, "", "Go");
  highlight.i = 1;
  button->handleComponentEvent(highlight);
  const Alphabet* alphabet = Alphabet::getInstance();
  const int size = button->getFontSize();
  const float h = alphabet->cellHeight(size);
  const float u = alphabet->textWidth(6, size);  // "first "
  // The underline is a quad from the bottom of the character cell, h, to 20 units below it, and as
  // wide as the six characters of "first ".
  const Names underline = {glCall("glVertex3f", 0.0f, 0.0f, h), glCall("glVertex3f", 0.0f, 0.0f, h + 20.0f),
                           glCall("glVertex3f", u, 0.0f, h + 20.0f), glCall("glVertex3f", u, 0.0f, h)};
  gl.clear();
  button->drawSelf();
  EXPECT_EQ(gl.callsNamed({"glVertex3f"}), underline);
  const std::pair<float, float> rest = firstGlyph();
  // Drops the glyphs queued by the first drawing, so that firstGlyph() reads the pressed button's
  // glyph next and not the old one.
  Alphabet::resetInstance();

  offer(EvMouseMoveFlyover);
  offer(EvMouseDownLeft);
  gl.clear();
  button->drawSelf();
  EXPECT_EQ(gl.callsNamed({"glVertex3f"}), underline) << "the underline does not move";
  const std::pair<float, float> pressed = firstGlyph();
  EXPECT_EQ(pressed.first, rest.first - 3.0f) << "30 units are 3 pixels";
  EXPECT_EQ(pressed.second, rest.second - 3.0f);
}
