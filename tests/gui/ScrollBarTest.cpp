/*
 * Sends presses, moves and releases to a scroll bar and reads back its thumb, whose start and end
 * are fractions of the track. A press on an arrow button or on the track moves the thumb at once,
 * and a press on the thumb starts a drag that later moves continue until the release. The worked
 * positions rest on a track of 1680 units that begins at 160. Reading queuedEvents also empties
 * the queue, which separates the reports of one step from those of the next.
 */
#include "GuiFixture.h"
#include "gui/vcScrollBar.h"

#include <gtest/gtest.h>

#include <cmath>

using qvtest::GuiTest;

namespace {

// A vertical bar of the usual thickness, 2000 units long, at the origin;
// the window is 800 pixels wide, so two pixels are 20 units.
struct ScrollBar : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    // The name and the target differ so that the tests can tell the sender of a report from its
    // receiver.
    bar.setName("List.Bar");
    bar.setEventTarget("List");
    bar.setSize(160, 2000);
  }
  // A press at a GUI point of the bar (the window maps 10 units to a pixel).
  void pressAt(float x, float y) {
    // The division cuts off to a whole pixel, so a point that is not a multiple of 10 would land a
    // little before the place given.
    bar.handleComponentEvent(Event(EvMouseDownLeft, "", "List.Bar", static_cast<int>(x / 10), static_cast<int>(y / 10)));
  }
  // A list of numbers can be compared and printed by EXPECT_EQ as a whole.
  static std::vector<float> rect(const vcScrollBar::Rect& r) { return {r.x, r.y, r.width, r.height}; }

  vcScrollBar bar{true};
};

}  // namespace

TEST_F(ScrollBar, ItsButtonsAreSquaresAsLargeAsItIsThick) {
  const vcScrollBar fresh(true);
  EXPECT_EQ(fresh.getWidth(), 160.0f);
  EXPECT_EQ(rect(bar.getBackButtonRect()), (std::vector<float>{0, 0, 160, 160}));
  EXPECT_EQ(rect(bar.getForwardButtonRect()), (std::vector<float>{0, 1840, 160, 160}));
  // The length less both buttons: 2000 - 2 * 160 = 1680.
  EXPECT_EQ(bar.getTrackLength(), 1680.0f);
  const vcScrollBar across(false);
  EXPECT_EQ(across.getHeight(), 160.0f);
  bar.setThumb(0.25f, 0.5f);
  // The thumb is inset by 20 on both sides, 160 - 40 = 120. It starts at 160 + 0.25 * 1680 = 580
  // and is 0.25 * 1680 = 420 long.
  EXPECT_EQ(rect(bar.getThumbRect()), (std::vector<float>{20, 580, 120, 420}));
  // The second number is the row where the view ends, not a count of rows: 20 of 100 gives 0.2.
  // Both steps become one row, 1 / 100.
  bar.setThumbFromRows(10, 20, 100);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.1f);
  EXPECT_FLOAT_EQ(bar.getThumbEnd(), 0.2f);
  EXPECT_FLOAT_EQ(bar.getFineStep(), 0.01f);
  EXPECT_FLOAT_EQ(bar.getSnapStep(), 0.01f);
  EXPECT_TRUE(queuedEvents().empty()) << "setting the thumb reports nothing";
}

TEST_F(ScrollBar, AnArrowButtonStepsByTheFineStepAndReportsTwice) {
  bar.setThumb(0.5f, 0.6f);
  pressAt(80, 80);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.4f);
  EXPECT_FLOAT_EQ(bar.getThumbEnd(), 0.5f);
  const std::vector<Event> sent = queuedEvents();
  // The four reports of a change come twice and DownUI once; both rounds carry the new start, 0.4.
  EXPECT_EQ(typeNames(sent), (std::vector<std::string>{"MajorChange", "VCMajorChangeUI", "MinorChange",
                                                       "VCMinorChangeUI", "MajorChange", "VCMajorChangeUI",
                                                       "MinorChange", "VCMinorChangeUI", "DownUI"}));
  for (const Event& event : sent) {
    if (event.type == EvMajorChange || event.type == EvMinorChange) {
      EXPECT_FLOAT_EQ(event.f, 0.4f);
      EXPECT_EQ(event.sender, "List.Bar");
      EXPECT_EQ(event.target, "List");
    }
  }
  pressAt(80, 1900);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.5f) << "the forward button";
}

TEST_F(ScrollBar, APressOnTheTrackPagesByTheThumbAndStopsAtTheEnds) {
  bar.setThumb(0.25f, 0.5f);  // the thumb covers 580 to 1000
  // 1500 lies past the thumb, so it moves forward by its own length, 0.25.
  pressAt(80, 1500);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.5f);
  EXPECT_FLOAT_EQ(bar.getThumbEnd(), 0.75f);
  EXPECT_EQ(typeNames(queuedEvents()),
            (std::vector<std::string>{"MajorChange", "VCMajorChangeUI", "MinorChange", "VCMinorChangeUI", "DownUI"}));
  bar.setThumb(0.1f, 0.35f);
  // 170 is just past the back button and before the thumb, which starts at 328. A full page back
  // would give 0.1 - 0.25 = -0.15; the start stops at 0 and the length is kept.
  pressAt(80, 170);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.0f) << "clamped at the top";
  EXPECT_FLOAT_EQ(bar.getThumbEnd(), 0.25f);
}

TEST_F(ScrollBar, TheThumbFollowsTheDragAndStopsAtTheEnd) {
  bar.setThumb(0.25f, 0.5f);
  pressAt(80, 700);
  EXPECT_TRUE(bar.isDragging());
  queuedEvents();
  bar.handleComponentEvent(Event(EvMouseMove, "", "", 8, 112));  // 420 units: a quarter of the track
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.5f);
  // The pointer is now 4000 - 700 = 3300 units from the press, more than the track is long, so the
  // end stops at 1 and the start at 1 - 0.25.
  bar.handleComponentEvent(Event(EvMouseMove, "", "", 8, 400));
  EXPECT_FLOAT_EQ(bar.getThumbEnd(), 1.0f);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.75f);
  queuedEvents();
  bar.handleComponentEvent(Event(EvMouseMove, "", "", 8, 450));
  EXPECT_TRUE(queuedEvents().empty()) << "nothing more to report past the end";
  bar.handleComponentEvent(Event(EvMouseUpLeft, "", "List.Bar"));
  EXPECT_FALSE(bar.isDragging());
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.75f) << "the release leaves the value unsnapped";
}

TEST_F(ScrollBar, PageStepsKeepTheirSnapStep) {
  bar.setThumbFromRows(0, 10, 100);
  bar.setSnapStep(0.2f);
  // Code 2 pages forward and 3 pages back. The thumb is 0.1 long, yet each page moves it by the
  // larger snap step of 0.2.
  bar.step(2);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.2f);
  bar.step(2);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.4f) << "the second page step moves as far";
  bar.step(3);
  EXPECT_FLOAT_EQ(bar.getThumbStart(), 0.2f);
  EXPECT_FLOAT_EQ(bar.getSnapStep(), 0.2f);
}

TEST_F(ScrollBar, ShortOrEmptyBarsGiveNoNotANumber) {
  vcScrollBar shortBar(true);
  shortBar.setName("Short");
  // Two buttons of 160 need 320 units, more than the 300 there are.
  shortBar.setSize(160, 300);  // buttons overlap: no track
  shortBar.setThumb(0.2f, 0.4f);
  shortBar.handleComponentEvent(Event(EvMouseDownLeft, "", "Short", 8, 15));
  shortBar.handleComponentEvent(Event(EvMouseMove, "", "", 8, 25));
  EXPECT_FALSE(std::isnan(shortBar.getThumbStart()));
  EXPECT_FALSE(std::isnan(shortBar.getThumbEnd()));
  // With no rows a division by the row count would give no number, so the thumb fills the track
  // and both steps become 1.
  bar.setThumbFromRows(0, 0, 0);
  EXPECT_EQ(bar.getThumbStart(), 0.0f);
  EXPECT_EQ(bar.getThumbEnd(), 1.0f);
  EXPECT_EQ(bar.getFineStep(), 1.0f);
  EXPECT_EQ(bar.getSnapStep(), 1.0f);
  for (float v : rect(bar.getThumbRect())) EXPECT_FALSE(std::isnan(v));
}
