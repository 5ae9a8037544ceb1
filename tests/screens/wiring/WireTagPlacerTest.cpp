// Tag placement along wires, from the stretches earlier tags block.

#include "screens/wiring/WireTagPlacer.h"

#include "wiring/LogicalWire.h"
#include "wiring/support/WiringFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using math::Point;

constexpr float kLength = 400.0f;

// A wire from (0, 0) to (400, 0) has the stretch [lo, hi] blocked by one
// tag whose centre lies beside it: the foot at (lo + hi) / 2, the half
// chord (hi - lo) / 2 of the wire's length.
Point blockerFor(float lo, float hi) {
  // A stretch may be at most twice the clearance long, or the square root gets a negative number.
  // With the clearance of 180 that the tests below work with, [0.4, 0.7] gives s = 0.55 and h =
  // 60, which puts the blocker at (220, 169.7).
  const float s = (lo + hi) * 0.5f;
  const float h = (hi - lo) * 0.5f * kLength;
  return Point(s * kLength, std::sqrt(WireTagPlacer::kClearanceSquared - h * h), 0.0f);
}

class Tags : public testing::Test {
protected:
  // Places a short wire whose middle is the point, so that its tag is there.
  void tagAt(const Point& centre) {
    // The helper wire is two units long. When an earlier blocker's circle covers it, as in the
    // last case of ABlockedMiddleGoesToTheNearerEnd, it counts as wholly blocked and its tag still
    // stays in the middle.
    placer.placeTag(other, Point(centre.x - 1.0f, centre.y, 0.0f), Point(centre.x + 1.0f, centre.y, 0.0f));
  }
  float place(const Point& start = Point(0, 0, 0), const Point& end = Point(1000, 0, 0)) {
    placer.placeTag(wire, start, end);
    return wire.getTagPosition();
  }

  WireTagPlacer placer;
  LogicalWire wire{1, 2, nullptr};
  LogicalWire other{1, 2, nullptr};
};

}  // namespace

TEST_F(Tags, TheFirstTagAndFarWiresSitInTheMiddle) {
  EXPECT_FLOAT_EQ(place(), 0.5f);
  EXPECT_FLOAT_EQ(place(Point(0, 1000, 0), Point(1000, 1000, 0)), 0.5f);
  ASSERT_EQ(placer.placedTags().size(), 2u);
  EXPECT_FLOAT_EQ(placer.placedTags()[1].y, 1000.0f);
}

TEST_F(Tags, ABlockedMiddleGoesToTheNearerEnd) {
  struct Case {
    float lo1, hi1, lo2, hi2;
    float expected;
  };
  // In the first row 0.4 wins because it is 0.1 from the middle and 0.7 is 0.2 away. In the last
  // row the stretches overlap and act as [0.1, 0.7], so 0.55 is no way out and 0.7 is nearer than
  // 0.1.
  const Case cases[] = {
      {0.4f, 0.7f, -1, -1, 0.4f},
      {0.3f, 0.6f, -1, -1, 0.6f},
      {0.1f, 0.3f, 0.6f, 0.9f, 0.5f},
      {0.1f, 0.55f, 0.5f, 0.7f, 0.7f},
  };
  for (const Case& c : cases) {
    placer.clear();
    tagAt(blockerFor(c.lo1, c.hi1));
    if (c.lo2 >= 0) tagAt(blockerFor(c.lo2, c.hi2));
    EXPECT_NEAR(place(Point(0, 0, 0), Point(kLength, 0, 0)), c.expected, 1e-3) << c.lo1 << " " << c.hi1 << " " << c.lo2 << " " << c.hi2;
  }
}

TEST_F(Tags, WiresInsideOneCircleOrOfNoLengthStayInTheMiddle) {
  tagAt(Point(50, 0, 0));
  EXPECT_FLOAT_EQ(place(Point(0, 0, 0), Point(100, 0, 0)), 0.5f) << "the whole wire is blocked";
  EXPECT_FLOAT_EQ(place(Point(10, 10, 0), Point(10, 10, 0)), 0.5f);
  // Tags that stay in the middle for want of a free place are recorded too: the blocker, the
  // covered wire and the wire of no length.
  EXPECT_EQ(placer.placedTags().size(), 3u);
}

TEST_F(Tags, ATagBeyondTheEndBlocksOnlyTheLastStretch) {
  // On the wire of 1000 units the circles reach 1100 - 180 = 920 and -150 + 180 = 30.
  tagAt(Point(1100, 0, 0));
  tagAt(Point(-150, 0, 0));
  EXPECT_FLOAT_EQ(place(), 0.5f) << "the stretches [0.92, 1] and [0, 0.03]";
  placer.clear();
  tagAt(Point(500, 180, 0));
  EXPECT_FLOAT_EQ(place(), 0.5f) << "a centre 180 from the line blocks nothing";
}

TEST_F(Tags, APassPlacesEveryWireAndSkipsOnesWithoutEnds) {
  qvtest::PrototypeTable catalog;
  LogicalProxy& a = catalog.addLogical("A");
  LogicalProxy& b = catalog.addLogical("B");
  a.setPanelPosition(0, 0);
  b.setPanelPosition(1000, 0);
  LogicalWire first(a.getID(), b.getID(), nullptr);
  LogicalWire second(a.getID(), b.getID(), nullptr);
  LogicalWire lost(a.getID(), 999999, nullptr);
  // A value that placement would not give here, so finding it again shows that the wire was left
  // alone.
  lost.setTagPosition(0.25f);
  std::vector<LogicalWire*> wires = {&first, &lost, &second};
  std::vector<const ComponentProxy*> components = {&a, &b};
  qvtest::LogCapture log("e");
  placer.placeTags(wires, components);
  placer.placeTags(wires, components);
  EXPECT_FLOAT_EQ(first.getTagPosition(), 0.5f);
  EXPECT_FLOAT_EQ(lost.getTagPosition(), 0.25f);
  // The first tag, at 500 of 1000 units, blocks 180 on each side, which is [0.32, 0.68]. Both ends
  // are 0.18 from the middle.
  EXPECT_NEAR(second.getTagPosition(), 0.68f, 1e-4) << "the second tag gives way, a tie to the far end";
  EXPECT_EQ(placer.placedTags().size(), 2u) << "each pass starts afresh";
  EXPECT_EQ(log.lines().size(), 2u) << "one line per pass";
  EXPECT_EQ(WireTagPlacer::findComponent(components, b.getID()), &b);
  EXPECT_EQ(WireTagPlacer::findComponent(components, 0), nullptr);
}
