/*
 * Pins the number rules and the event handling of ValueControl through a probe subclass that
 * records the pointer calls reaching it. The first tests build a control, set or step its value
 * and read it back snapped. The later ones pass events straight to handleComponentEvent, whose
 * result tells whether the control took the event, and read from the queue what it sent in turn.
 */
#include "GuiFixture.h"
#include "gui/ValueControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qvtest::GuiTest;

namespace {

// A value control that notes what its shape would be asked.
class ProbeControl : public ValueControl {
public:
  ProbeControl(bool wraps, float minVal, float maxVal, float startVal = 0.0f, float incVal = 1.0f,
               float snapValue = 0.0f)
      : ValueControl(nullptr, nullptr, wraps, minVal, maxVal, startVal, incVal, snapValue) {
    // Events in the tests are addressed to this name, in varying case, and value changes are
    // expected to be sent to Owner.
    setName("Dial");
    setEventTarget("Owner");
  }
  void drawSelf() override {}
  bool mouseDown(bool left, float x, float y) override {
    // The button is stored as 1 for left and 0 for right, so that it fits in one float vector with
    // the point.
    downs.push_back({left ? 1.0f : 0.0f, x, y});
    // This override does not call the base, so it sets the base's press flags itself. The pointer
    // test expects moves and releases to count only between a press and its release.
    mButtonHeld = true;
    mDragging = true;
    return true;
  }
  bool mouseDrag(float x, float y) override {
    drags.push_back({x, y});
    return true;
  }
  bool mouseUp(bool left) override {
    ups.push_back(left);
    // The base call ends the press: the tests expect it to clear both flags and to store the
    // snapped value.
    return ValueControl::mouseUp(left);
  }
  std::vector<std::vector<float>> downs;
  std::vector<std::vector<float>> drags;
  std::vector<bool> ups;
};

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST_F(GuiTest, AValueControlOrdersItsBoundsAndWrapsOrClamps) {
  const ProbeControl reversed(false, 10.0f, 0.0f, 4.0f);
  EXPECT_EQ(reversed.getMin(), 0.0f);
  EXPECT_EQ(reversed.getMax(), 10.0f);
  EXPECT_EQ(reversed.snappedValue(), 4.0f);

  struct Case {
    bool wraps;
    float set;
    float stored;
  };
  // The wrapping period is max - min + 1, here 360: -90 + 360 = 270 and 720 - 2 * 360 = 0. 359.5
  // is already above the maximum, so it loses a whole period and becomes -0.5. Infinities clamp
  // even when wrapping, and NaN gives the maximum in both modes.
  const Case cases[] = {{true, -90.0f, 270.0f}, {true, 720.0f, 0.0f},  {true, 360.0f, 0.0f},
                        {true, 359.0f, 359.0f}, {true, 359.5f, -0.5f}, {false, -90.0f, 0.0f},
                        {false, 720.0f, 359.0f}, {false, kNaN, 359.0f}, {false, -kInf, 0.0f},
                        {true, kNaN, 359.0f},    {true, kInf, 359.0f},  {true, -kInf, 0.0f}};
  for (const Case& c : cases) {
    ProbeControl dial(c.wraps, 0.0f, 359.0f);
    dial.setValue(c.set);
    EXPECT_EQ(dial.snappedValue(), c.stored) << c.wraps << " " << c.set;
  }
}

TEST_F(GuiTest, WrappingAHugeValueReturnsAtOnceWithinTheBounds) {
  ProbeControl dial(true, 0.0f, 359.0f);
  // Near 1e30 neighbouring floats lie much further apart than 360, so taking off one period at a
  // time would never change the value. Only the range of the result is checked.
  for (const float huge : {1e30f, -1e30f, 3.4e38f}) {
    dial.setValue(huge);
    EXPECT_GE(dial.snappedValue(), 0.0f) << huge;
    EXPECT_LE(dial.snappedValue(), 359.0f) << huge;
  }
  // Bounds that leave no positive period clamp.
  dial.setMin(500.0f);
  // The minimum is now 500 and the maximum still 359, a period of -140. 1000 is above 359 and
  // becomes 359, although that is below the minimum; -5 is not above 359, so the minimum applies.
  dial.setValue(1000.0f);
  EXPECT_EQ(dial.snappedValue(), 359.0f) << "above the maximum first";
  dial.setValue(-5.0f);
  EXPECT_EQ(dial.snappedValue(), 500.0f);
}

TEST_F(GuiTest, TheSnapGridCountsFromZeroAndRoundsHalfwayDown) {
  struct Case {
    float snap;
    float value;
    float snapped;
  };
  // The value is divided by the grid and a half goes to the lower multiple: 7.5 / 5 = 1.5 gives 1,
  // so 5, and -2.5 / 5 = -0.5 gives -1, so -5. The sign of the grid does not matter, and a grid of
  // 0 leaves the value as it is.
  const Case cases[] = {{5, 7.5f, 5},   {5, 7.6f, 10},  {5, -2.5f, -5}, {-5, 7.6f, 10},
                        {1, -1.5f, -2}, {0, 7.3f, 7.3f}, {0.5f, 2.6f, 2.5f}};
  for (const Case& c : cases) {
    const ProbeControl control(false, -100.0f, 100.0f, c.value, 1.0f, c.snap);
    EXPECT_EQ(control.snappedValue(), c.snapped) << c.snap << " " << c.value;
    // The remainder is signed: 7.6 on a grid of 5 snaps to 10 and leaves -2.4.
    EXPECT_EQ(control.snappedValue() + control.snapRemainder(), c.value) << c.snap << " " << c.value;
  }
}

TEST_F(GuiTest, FineStepsGoToTheNextMultipleWithAThousandthOfSlack) {
  struct Case {
    int kind;
    float snap;
    float from;
    float to;
  };
  // Kinds 0 and 1 step up and down by the increment, here 1; kinds 2 and 3 by the snap value.
  // 2.9995 is within 0.001 of 3 and counts as 3, so it goes on to 4, while 2.99 only reaches 3. An
  // unknown kind such as 7 is taken but moves nothing.
  const Case cases[] = {{0, 0, 3.0f, 4.0f},    {0, 0, 2.9995f, 4.0f}, {0, 0, 2.99f, 3.0f},
                        {1, 0, 3.0f, 2.0f},    {1, 0, 3.0005f, 2.0f}, {1, 0, 3.01f, 3.0f},
                        {2, 5, 10.0f, 15.0f}, {3, 5, 10.0f, 5.0f},   {7, 0, 3.0f, 3.0f}};
  for (const Case& c : cases) {
    ProbeControl control(false, -100.0f, 100.0f, c.from, 1.0f, c.snap);
    EXPECT_TRUE(control.step(c.kind));
    EXPECT_FLOAT_EQ(control.snappedValue(), c.to) << c.kind << " " << c.from;
  }
}

TEST_F(GuiTest, AZeroFineStepStepsNowhereAndSaysNothing) {
  for (const int kind : {0, 1}) {
    // The increment is 0, so there is no next multiple to go to. The click still counts as
    // handled.
    ProbeControl control(false, 0.0f, 10.0f, 3.0f, 0.0f, 0.0f);
    Event click(EvDoForceClick, "", "Dial");
    click.i = kind;
    EXPECT_TRUE(control.handleComponentEvent(click));
    EXPECT_EQ(control.snappedValue(), 3.0f);
    EXPECT_TRUE(queuedEvents().empty()) << kind;
  }
}

TEST_F(GuiTest, ASetValueEventReportsOnlyAChangeOfTheSnappedValue) {
  ProbeControl control(false, 0.0f, 100.0f, 10.0f, 1.0f, 5.0f);
  Event same(EvDoSetValue, "", "dial");
  // 11 snaps to 10, the value shown before, so nothing is sent.
  same.f = 11.0f;
  EXPECT_TRUE(control.handleComponentEvent(same));
  EXPECT_TRUE(queuedEvents().empty());
  Event other(EvDoSetValue, "", "DIAL");
  other.f = 42.0f;
  EXPECT_TRUE(control.handleComponentEvent(other));
  const std::vector<Event> sent = queuedEvents();
  EXPECT_EQ(typeNames(sent), (std::vector<std::string>{"MajorChange", "VCMajorChangeUI"}));
  ASSERT_EQ(sent.size(), 2u);
  // 42 snaps to 40, and the event carries the snapped value, not the one asked for.
  EXPECT_EQ(sent[0].f, 40.0f);
  EXPECT_EQ(sent[0].sender, "Dial");
  EXPECT_EQ(sent[0].target, "Owner");
  EXPECT_EQ(sent[1].sender, "");
  EXPECT_EQ(sent[1].target, "");
}

TEST_F(GuiTest, TheValueControlPointerProtocol) {
  ProbeControl control(false, 0.0f, 100.0f, 10.0f, 1.0f, 5.0f);
  control.setPosition(math::Position(math::Point(1000, 0, 2000), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  EXPECT_TRUE(control.handleComponentEvent(Event(EvMouseMoveFlyover, "", "Dial")));
  EXPECT_TRUE(control.isActive());
  // A right press at pixel (150, 230): GUI (1500, 2300), 500 by 300 in.
  Event press(EvMouseDownRight, "", "Dial", 150, 230);
  EXPECT_TRUE(control.handleComponentEvent(press));
  ASSERT_EQ(control.downs.size(), 1u);
  EXPECT_EQ(control.downs[0], (std::vector<float>{0.0f, 500.0f, 300.0f}));
  // Moves reach the drag wherever they are, and are never taken.
  EXPECT_FALSE(control.handleComponentEvent(Event(EvMouseMove, "", "", 50, 50)));
  ASSERT_EQ(control.drags.size(), 1u);
  // Pixel (50, 50) is GUI (500, 500); less the control's corner at (1000, 2000) that leaves (-500,
  // -1500).
  EXPECT_EQ(control.drags[0], (std::vector<float>{-500.0f, -1500.0f}));
  // The release lands on another component.
  Event elsewhere(EvMouseUpRightNotify, "", "");
  // In a notify event s names the component that the release landed on. A held control ends its
  // press on it but leaves the event to others.
  elsewhere.s = "Other";
  EXPECT_FALSE(control.handleComponentEvent(elsewhere));
  EXPECT_EQ(control.ups, (std::vector<bool>{false}));
  EXPECT_FALSE(control.isButtonHeld());
  EXPECT_FALSE(control.isDragging());
  EXPECT_FALSE(control.handleComponentEvent(Event(EvMouseMove, "", "", 60, 60)));
  EXPECT_EQ(control.drags.size(), 1u) << "the drag ended";
  // A release without a press does nothing.
  EXPECT_FALSE(control.handleComponentEvent(Event(EvMouseUpLeft, "", "Dial")));
  EXPECT_EQ(control.ups.size(), 1u);
  EXPECT_TRUE(control.handleComponentEvent(Event(EvMouseMoveFlyoff, "", "Dial")));
  EXPECT_TRUE(control.handleComponentEvent(Event(EvDoSetVisible, "", "Dial")));
  EXPECT_FALSE(control.handleComponentEvent(Event(EvMouseMoveFlyover, "", "Another")));
  // The queue is read once for the whole test: one event each for the flyover, the release and the
  // flyoff.
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"ActivateUI", "UpUI", "DeactivateUI"}));
}

TEST_F(GuiTest, AReleaseOnTheControlEndsItsPressAndSnapsTheValue) {
  ProbeControl control(false, 0.0f, 100.0f, 12.0f, 1.0f, 5.0f);
  control.handleComponentEvent(Event(EvMouseMoveFlyover, "", "Dial"));
  control.handleComponentEvent(Event(EvMouseDownLeft, "", "Dial"));
  Event own(EvMouseUpLeftNotify, "", "");
  // The notice names the control itself, in another case, so it is passed over; the press ends
  // with the EvMouseUpLeft below. Acting on both would end it twice.
  own.s = "dial";
  EXPECT_FALSE(control.handleComponentEvent(own));
  EXPECT_TRUE(control.ups.empty()) << "the release is the control's own";
  EXPECT_TRUE(control.handleComponentEvent(Event(EvMouseUpLeft, "", "Dial"))) << "the pointer is over it";
  EXPECT_EQ(control.ups, (std::vector<bool>{true}));
  // 12 was held as 10 with a remainder of 2; the release drops the remainder.
  EXPECT_EQ(control.snapRemainder(), 0.0f);
  EXPECT_EQ(control.snappedValue(), 10.0f);
}
