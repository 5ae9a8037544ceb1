/*
 * Checks how a slider turns positions into values and back, and what presses, drags and odd ranges
 * do to it. A press on the notch starts a drag, while a press beside it moves the value by a step.
 * The value is read through snappedValue, which rounds it to the snap step unless that is 0.
 * Changes are also followed through the queued events, which each reading removes.
 */
#include "GuiFixture.h"
#include "gui/vcSlider.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <cmath>

using qvtest::GuiTest;

namespace {

// A slider 0 to 100 at 50, fine step 1, snap 5, 3000 by 400 at the origin
// of an 800 by 600 window (a pixel is 10 units).
struct Slider : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    slider.setName("Speed");
    slider.setSize(3000, 400);
  }
  // Returns everything queued so far, so events left by an earlier step have to be taken out
  // first.
  std::vector<std::string> pressAt(int32_t type, float x) {
    slider.handleComponentEvent(Event(type, "", "Speed", static_cast<int>(x / 10), 20));
    return typeNames(queuedEvents());
  }
  vcSlider slider{0, 100, 50, 1, 5};
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(Slider, TheValueRunsBetweenItsLabelsAndMargins) {
  EXPECT_EQ(slider.minText(), "0");
  EXPECT_EQ(slider.maxText(), "100");
  EXPECT_FLOAT_EQ(slider.valueToX(0), 140);
  EXPECT_FLOAT_EQ(slider.valueToX(100), 140 + 2580);
  // The slide is 2580 units for 100 values, or 25.8 each: 140 + 50 * 25.8 = 1430.
  EXPECT_FLOAT_EQ(slider.valueToX(50), 1430);
  EXPECT_FLOAT_EQ(slider.xToValue(1430), 50);
  // A position left of the slide gives a value below the minimum, (0 - 140) / 25.8, about -5.4;
  // clamping is left to the drag.
  EXPECT_FLOAT_EQ(slider.xToValue(0), -140.0f / 25.8f) << "unclamped";
  EXPECT_EQ(slider.getQuickHelp(), "Click and drag; for fine adjustments,|click with either button NEXT TO the slider.");
}

TEST_F(Slider, APressGrabsTheNotchOrStepsBesideIt) {
  // The notch is at 1430 and a press 80 units from its centre still grabs it. The value does not
  // change, so DownUI comes alone.
  EXPECT_EQ(pressAt(EvMouseDownLeft, 1350), (Names{"DownUI"}));
  EXPECT_TRUE(slider.isDragging());
  slider.handleComponentEvent(Event(EvMouseUpLeft, "", "Speed"));
  queuedEvents();
  const Names stepped = {"MajorChange", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI", "DownUI"};
  EXPECT_EQ(pressAt(EvMouseDownLeft, 1000), (Names{"DownUI"})) << "49 is still 50 on the grid of 5";
  // Without a snap step the fine step becomes visible: from 50.5 the press to the left gives 50.
  slider.setSnapStep(0);
  slider.setValue(50.5f);
  EXPECT_EQ(pressAt(EvMouseDownLeft, 1000), stepped);
  EXPECT_FALSE(slider.isDragging());
  EXPECT_EQ(slider.snappedValue(), 50) << "the previous multiple of the fine step";
  slider.setSnapStep(5);
  // The right button moves by a whole snap step, from 50 to 55, and the press on the other side
  // moves back to 50.
  EXPECT_EQ(pressAt(EvMouseDownRight, 2000), stepped);
  EXPECT_EQ(slider.snappedValue(), 55);
  pressAt(EvMouseDownRight, 100);
  EXPECT_EQ(slider.snappedValue(), 50);
}

TEST_F(Slider, ADragClampsAtBothEnds) {
  pressAt(EvMouseDownLeft, 1430);
  // Pixel 500 is 5000 units, far beyond the slider's 3000; the drag goes on outside it and stops
  // at 100.
  slider.handleComponentEvent(Event(EvMouseMove, "", "", 500, 0));
  EXPECT_EQ(slider.snappedValue(), 100);
  EXPECT_EQ(typeNames(queuedEvents()), (Names{"MajorChange", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI"}));
  slider.handleComponentEvent(Event(EvMouseMove, "", "", -50, 0));
  EXPECT_EQ(slider.snappedValue(), 0);
  slider.handleComponentEvent(Event(EvMouseMove, "", "", 70, 0));  // 700: about 21.7
  slider.handleComponentEvent(Event(EvMouseUpLeft, "", "Speed"));
  EXPECT_EQ(slider.snapRemainder(), 0.0f) << "the release stores the snapped value";
  EXPECT_EQ(slider.snappedValue(), 20);
}

TEST_F(Slider, TheValueIsWrittenWithADecimalBelowAWholeSnapStep) {
  struct Case {
    float snap;
    float value;
    const char* text;
  };
  // Snap steps of 0 and 0.5 write one decimal and a step of 1 writes none. 3.25 lies halfway and
  // is written as 3.2.
  for (const Case& c : {Case{0.5f, 2.5f, "2.5"}, Case{1, 3, "3"}, Case{0, 3.25f, "3.2"}, Case{0, 3, "3.0"}}) {
    const vcSlider s(0, 10, c.value, 1, c.snap);
    EXPECT_EQ(s.valueText(), c.text) << c.snap << " " << c.value;
  }
  // The end labels do not follow that rule: 0.5 keeps its decimal although the snap step is 1.
  EXPECT_EQ(vcSlider(0.5f, 1e6f, 1, 1, 1).minText(), "0.5");
  EXPECT_EQ(vcSlider(0.5f, 1e6f, 1, 1, 1).maxText(), "1e+06");
}

TEST_F(Slider, TheZeroDotShowsOnlyForARangeAcrossZero) {
  struct Case {
    float minimum;
    int quads;
  };
  // A range that starts at zero does not count as crossing it, so it has one quad less.
  for (const Case& c : {Case{-1, 2}, Case{0, 1}}) {
    vcSlider s(c.minimum, 1, 0, 0.1f, 0);
    s.setSize(3000, 400);
    s.setAlpha(1.0f);
    gl.clear();
    s.drawSelf();
    EXPECT_EQ(gl.count("glBegin"), c.quads + 1) << "the track's strip and " << c.quads << " quads; " << c.minimum;
  }
}

TEST_F(Slider, NoRoomOrNoRangeMapsToTheStartWithoutNotANumber) {
  qvtest::AssertRecorder asserts;
  vcSlider flat(5, 5, 5, 1, 0);
  flat.setName("Flat");
  flat.setSize(3000, 400);
  EXPECT_EQ(flat.valueToX(5), flat.valueToX(7));
  EXPECT_EQ(flat.xToValue(2000), 5.0f);
  // This count has to come before the narrow slider is used, since an empty range is accepted
  // silently and a lack of room is reported.
  EXPECT_EQ(asserts.count(), 0u);
  vcSlider narrow(0, 100, 50, 1, 0);
  narrow.setName("Narrow");
  // Labels and margins take 3000 - 2580 = 420 units for this range, so a width of 300 leaves no
  // slide.
  narrow.setSize(300, 400);
  const float start = narrow.valueToX(0);
  EXPECT_EQ(narrow.valueToX(80), start);
  EXPECT_TRUE(asserts.firedIn("vcSlider", "slideSizeX > 0"));
  for (vcSlider* s : {&flat, &narrow}) {
    // The slider's own mapping gives the pixel of the notch, so that the press starts a drag even
    // where all values share one place.
    const int notch = static_cast<int>(s->valueToX(s->snappedValue()) / 10);
    s->handleComponentEvent(Event(EvMouseDownLeft, "", s->getName(), notch, 0));
    EXPECT_TRUE(s->isDragging());
    s->handleComponentEvent(Event(EvMouseMove, "", "", 250, 0));
    EXPECT_FALSE(std::isnan(s->snappedValue()));
    s->setAlpha(1.0f);
    s->drawSelf();
  }
  EXPECT_EQ(narrow.snappedValue(), 0.0f);
  EXPECT_TRUE(asserts.firedIn(
      "vcSlider", "\"Your slider is too small!!  It needs to be bigger!!  Sorry I can't tell you its name.\" == 0"));
}
