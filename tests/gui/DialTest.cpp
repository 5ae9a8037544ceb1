/*
 * Drives the two dials, vcAngle and vcRange, with presses and drags given as a radius and an angle
 * round the dial's centre. pointAt() turns those into local coordinates, and press() and drag()
 * pass them to the dial. A test then reads snappedValue(), the queued change events, or the GL
 * calls and glyphs that drawSelf() leaves. The dial must get its size before the first press,
 * since that press fixes the radii of the ring.
 */
#include "GuiFixture.h"
#include "gui/Alphabet.h"
#include "gui/vcAngle.h"
#include "gui/vcRange.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using qvtest::GuiTest;

namespace {

constexpr float kSide = 400.0f;

// The dial's local point at a distance from its centre and an angle from
// straight up (positive to the left).
void pointAt(float radius, float degrees, float& x, float& y) {
  // Local y grows downwards and positive angles lean left, hence both minus signs: radius 160 at
  // 90 degrees gives (40, 200).
  const float r = degrees * 3.1415927f / 180.0f;
  x = kSide / 2 - radius * std::sin(r);
  y = kSide / 2 - radius * std::cos(r);
}

template <class Dial>
bool press(Dial& dial, bool left, float radius, float degrees) {
  float x = 0, y = 0;
  pointAt(radius, degrees, x, y);
  return dial.mouseDown(left, x, y);
}

template <class Dial>
void drag(Dial& dial, float degrees) {
  float x = 0, y = 0;
  pointAt(150, degrees, x, y);
  dial.mouseDrag(x, y);
}

// The texture coordinates of the glyphs queued in the medium font.
std::vector<float> mediumGlyphs() {
  // Eight floats belong to one glyph. They are copied out, so the result outlives a
  // resetInstance().
  const Alphabet* alphabet = Alphabet::getInstance();
  const float* t = alphabet->glyphTexCoords(Alphabet::kMedium);
  return std::vector<float>(t, t + alphabet->queuedGlyphs(Alphabet::kMedium) * 8);
}

}  // namespace

TEST_F(GuiTest, OnlyTheWorkingRingOfADialTakesPresses) {
  vcAngle dial(true, 0, 359, 0, 1, 0);
  dial.setSize(kSide, kSide);
  // One radius falls short of the ring, the other lies beyond it. Such a press is taken and held
  // but starts no drag and moves nothing.
  for (const float radius : {100.0f, 210.0f}) {
    EXPECT_TRUE(press(dial, true, radius, 40));
    EXPECT_TRUE(dial.isButtonHeld());
    EXPECT_FALSE(dial.isDragging());
    EXPECT_EQ(dial.snappedValue(), 0.0f) << radius;
  }
  EXPECT_FLOAT_EQ(dial.ring().innerRadius(), 120.0f);
  EXPECT_FLOAT_EQ(dial.ring().outerRadius(), 200.0f);
  dial.setSize(800, 800);
  press(dial, true, 100, 40);
  EXPECT_FLOAT_EQ(dial.ring().outerRadius(), 200.0f) << "kept from the first press";
  EXPECT_TRUE(queuedEvents().empty());
  EXPECT_EQ(dial.getQuickHelp(), "Click and drag; for fine adjustments,|click with either button in the outer ring.");
}

TEST_F(GuiTest, AnAngleDialGrabsItsNotchOrStepsTowardsThePress) {
  struct Case {
    bool left;
    float degrees;
    bool grabbed;
    float value;
  };
  // With the notch at 0, a left press 10 degrees off grabs it, while 20 degrees off steps towards
  // the press: by 1 with the left button, by 5 with the right. Going below 0 wraps, so -1 becomes
  // 359 and -5 becomes 355.
  for (const Case& c : {Case{true, 10, true, 0}, Case{true, 20, false, 1}, Case{true, -20, false, 359},
                        Case{false, 20, false, 5}, Case{false, -20, false, 355}}) {
    vcAngle dial(true, 0, 359, 0, 1, c.left ? 0.0f : 5.0f);
    dial.setSize(kSide, kSide);
    press(dial, c.left, 160, c.degrees);
    EXPECT_EQ(dial.isDragging(), c.grabbed) << c.degrees;
    EXPECT_EQ(dial.snappedValue(), c.value) << c.left << " " << c.degrees;
  }
  vcAngle dial(true, 0, 359, 0, 1, 0);
  dial.setName("Heading");
  dial.setSize(kSide, kSide);
  press(dial, true, 160, 5);
  queuedEvents();
  drag(dial, -90);
  EXPECT_EQ(dial.snappedValue(), 270.0f) << "past straight down to the right wraps";
  EXPECT_EQ(typeNames(queuedEvents()),
            (std::vector<std::string>{"MajorChange", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI"}));
}

TEST_F(GuiTest, AnAngleDialWrapsOnlyOverAWholeTurn) {
  vcAngle dial(true, 0, 180, 90, 1, 0);
  EXPECT_FALSE(dial.wraps());
  // A range of 0 to 180 is no whole turn, so -90 stops at the minimum; with 359 as maximum the
  // same value becomes 270.
  dial.setValue(-90);
  EXPECT_EQ(dial.snappedValue(), 0.0f);
  dial.setMax(359);
  EXPECT_TRUE(dial.wraps());
  dial.setValue(-90);
  EXPECT_EQ(dial.snappedValue(), 270.0f);
  vcAngle unwanted(false, 0, 180, 90, 1, 0);
  unwanted.setMax(359);
  EXPECT_FALSE(unwanted.wraps());
}

TEST_F(GuiTest, ARangeDialStepsOnReleaseAndDragsOnlyWithTheLeftButton) {
  struct Case {
    bool left;
    float degrees;
    float value;
  };
  // The wedge lies evenly about straight up, so 90 reaches 45 degrees to either side. A press at
  // 60 is outside and widens it, one at 30 or -30 is inside and narrows it, by 1 or 10 depending
  // on the button.
  for (const Case& c : {Case{true, 60, 91}, Case{true, -30, 89}, Case{false, 60, 100}, Case{false, 30, 80}}) {
    vcRange range(0, 360, 90, 1, 10);
    range.setSize(kSide, kSide);
    range.setSnapStep(0);
    press(range, c.left, 160, c.degrees);
    range.setSnapStep(c.left ? 0.0f : 10.0f);
    EXPECT_EQ(range.snappedValue(), 90.0f) << "nothing before the release";
    range.mouseUp(c.left);
    EXPECT_EQ(range.snappedValue(), c.value) << c.left << " " << c.degrees;
  }
  vcRange range(0, 360, 90, 1, 0);
  range.setName("Arc");
  range.setSize(kSide, kSide);
  press(range, true, 160, 30);
  EXPECT_TRUE(range.handleComponentEvent(Event(EvMouseDragLeftStart, "", "Arc")));
  // The pointer sets the half-angle, on either side: -40 gives 80 and 70 gives 140.
  drag(range, -40);
  EXPECT_FLOAT_EQ(range.snappedValue(), 80.0f);
  drag(range, 70);
  EXPECT_FLOAT_EQ(range.snappedValue(), 140.0f);
  range.mouseUp(true);
  EXPECT_FLOAT_EQ(range.snappedValue(), 140.0f) << "a drag applies no pending step";

  press(range, false, 160, 30);
  EXPECT_FALSE(range.handleComponentEvent(Event(EvMouseDragRightStart, "", "Arc")));
  EXPECT_FALSE(range.isDragging());
  range.handleComponentEvent(Event(EvMouseMove, "", "", 0, 0));
  EXPECT_FLOAT_EQ(range.snappedValue(), 140.0f);
  press(range, true, 100, 30);
  range.mouseUp(true);
  EXPECT_FALSE(range.handleComponentEvent(Event(EvMouseDragLeftStart, "", "Arc"))) << "no press in the ring";
}

TEST_F(GuiTest, AWideRangeRunsItsWedgeDownTheSidesAndTooWideDrawsNone) {
  qvtest::AssertRecorder asserts;
  vcRange wide(0, 400, 200, 1, 0);
  wide.setSize(kSide, kSide);
  wide.setAlpha(1.0f);
  gl.clear();
  wide.drawSelf();
  const std::vector<std::string> calls = gl.callsNamed({"glVertex3f"});
  const float sideY = 200.0f * std::tan(10.0f * 0.017453294f);  // half-angle 100: 10 degrees below across
  for (const float x : {200.0f, -200.0f}) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), glCall("glVertex3f", x, 0.0f, sideY)), calls.end()) << x;
  }
  EXPECT_EQ(gl.count("glBegin"), 2) << "rings and wedge";
  EXPECT_EQ(asserts.count(), 0u);

  vcRange over(0, 400, 361, 1, 0);
  over.setSize(kSide, kSide);
  over.setAlpha(1.0f);
  // Drops the digits queued by the first dial, so that the count of 3 below is for "361" alone.
  Alphabet::resetInstance();
  gl.clear();
  over.drawSelf();
  EXPECT_TRUE(asserts.firedIn("vcRange", "false"));
  EXPECT_EQ(gl.callsNamed({"glBegin"}), (std::vector<std::string>{glCall("glBegin", GL_QUADS)})) << "the rings only";
  EXPECT_EQ(Alphabet::getInstance()->queuedGlyphs(Alphabet::kMedium), 3) << "the text";
}

TEST_F(GuiTest, DialsWriteTheirValueTruncated) {
  vcAngle dial(false, 0, 359, 359.7f, 1, 0);
  dial.setSize(kSide, kSide);
  dial.setAlpha(1.0f);
  dial.drawSelf();
  const std::vector<float> drawn = mediumGlyphs();
  // Without a fresh alphabet the reference text would be added behind the dial's digits. Its
  // position does not matter, as texture coordinates alone are compared.
  Alphabet::resetInstance();
  Alphabet::getInstance()->drawString("359", 0, 0, Color(0, 0, 0), 1.0f, Alphabet::kMedium);
  EXPECT_EQ(drawn, mediumGlyphs());
}
