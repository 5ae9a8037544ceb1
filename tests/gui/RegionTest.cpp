/*
 * Builds small trees of regions and modes and checks how they are drawn, hit, searched and
 * announced. A region holds modes of which at most one is current, and a mode holds components and
 * may hold a sub-region with modes of its own. Drawing, hit tests and hiding follow the current
 * modes, while a component is found by name even when no mode is current. Since getOrCreateMode
 * also selects the mode it returns, a test that needs another state calls clearMode or setMode
 * afterwards.
 */
#include "TreeFixture.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

namespace {

using qvtest::drawOrder;
using qvtest::OrderedProbe;
using qvtest::TreeTest;

// Main, whose sub-region holds Vehicle, whose sub-region holds Parts.
struct Nested {
  ScreenRegion top;
  // Each member is built from the one above it, so their order matters. Every call also makes its
  // mode current, which leaves the whole chain down to Parts current.
  RCPtr<RegionMode> main = top.getOrCreateMode("Main");
  RCPtr<RegionMode> vehicle = main->getOrCreateSubRegion()->getOrCreateMode("Vehicle");
  RCPtr<RegionMode> parts = vehicle->getOrCreateSubRegion()->getOrCreateMode("Parts");
};

}  // namespace

TEST_F(TreeTest, ARegionWithoutACurrentModeDrawsAndHitsNothingButFindsItsComponents) {
  RCPtr<ScreenRegion> region(new ScreenRegion);
  OrderedProbe* probe = place(*region->getOrCreateMode("Main"), new OrderedProbe("probe"), 0, 0, 100, 100);
  region->setAlpha(1.0f);
  // The hit before clearMode shows that the probe can be reached, so the empty answer later is due
  // to the missing current mode.
  EXPECT_EQ(region->componentAt(50, 50), "probe");
  region->clearMode();
  region->draw();
  EXPECT_EQ(probe->drawn, 0);
  EXPECT_EQ(region->currentModePath(), "");
  EXPECT_EQ(region->componentAt(50, 50), "");
  EXPECT_EQ(region->getCurrentMode(), nullptr);
  EXPECT_EQ(region->componentWithName("PROBE"), probe);

  // An index outside the modes is reported and the current mode stays.
  region->setMode(0);
  qvtest::AssertRecorder asserts;
  // With one mode the valid indices are -1, for no mode, and 0; these are the nearest values
  // outside on either side.
  for (int bad : {1, -2}) region->setMode(bad);
  EXPECT_EQ(asserts.count(), 2u);
  // The text of the condition is compared, so rewording that assert means changing this line too.
  EXPECT_TRUE(asserts.fired("newMode >= -1 && newMode < static_cast<int>(modeList.size())"));
  EXPECT_EQ(region->getMode(), 0);
}

TEST_F(TreeTest, GetOrCreateModeSelectsAModeWhateverTheCaseOfItsName) {
  ScreenRegion region;
  RCPtr<RegionMode> vehicle = region.getOrCreateMode("Vehicle");
  region.getOrCreateMode("Login");
  EXPECT_EQ(region.getMode(), 1);
  // The call finds mode 0 under its other spelling, adds nothing and makes it current in place of
  // Login.
  EXPECT_EQ(region.getOrCreateMode("vehicle"), vehicle);
  EXPECT_EQ(region.getModes().size(), 2u);
  EXPECT_EQ(region.getMode(), 0);
  EXPECT_EQ(region.modeWithName("LOGIN"), region.getModes()[1]);
  EXPECT_EQ(region.getMode(), 0) << "looking a mode up selects nothing";
}

TEST_F(TreeTest, ModePathsGiveTheStoredNamesAndAFailedSearchLeavesThePath) {
  Nested n;
  std::string path;
  ASSERT_TRUE(n.top.findModePath("parts", path));
  // The search was for "parts", but the path has the spelling each mode was created with, and a
  // slash after every name.
  EXPECT_EQ(path, "Main/Vehicle/Parts/");
  EXPECT_EQ(n.top.currentModePath(), "Main/Vehicle/Parts/");
  EXPECT_EQ(n.vehicle->getSubRegion()->getName(), "VehicleSubScreenRegion");
  // The sub-region took its name from the mode when it was created; renaming the mode neither
  // renames it nor makes a second one.
  n.vehicle->setName("Renamed");
  EXPECT_EQ(n.vehicle->getOrCreateSubRegion(), n.vehicle->getSubRegion());
  EXPECT_EQ(n.vehicle->getSubRegion()->getName(), "VehicleSubScreenRegion");

  path = "Before/";
  EXPECT_FALSE(n.top.findModePath("Wheels", path));
  EXPECT_EQ(path, "Before/");
}

TEST_F(TreeTest, TheSubRegionIsDrawnOverTheComponentsWhichStillWinTheHit) {
  ScreenRegion region;
  RCPtr<RegionMode> mode = region.getOrCreateMode("Main");
  // Both probes cover the same area, so the level they sit on decides the order of drawing and the
  // hit.
  place(*mode, new OrderedProbe("below"), 0, 0, 100, 100);
  place(*mode->getOrCreateSubRegion()->getOrCreateMode("Sub"), new OrderedProbe("above"), 0, 0, 100, 100);
  region.setAlpha(1.0f);
  region.draw();
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"below", "above"}));
  EXPECT_EQ(region.componentAt(50, 50), "below");
}

TEST_F(TreeTest, HidingAModeAnnouncesOnlyWhatIsCurrentBelowIt) {
  ScreenRegion region;
  RCPtr<RegionMode> mode = region.getOrCreateMode("Main");
  place(*mode, new OrderedProbe("a"), 0, 0, 10, 10);
  place(*mode, new OrderedProbe("b"), 0, 0, 10, 10);
  RCPtr<ScreenRegion> sub = mode->getOrCreateSubRegion();
  place(*sub->getOrCreateMode("Sub"), new OrderedProbe("c"), 0, 0, 10, 10);
  // Creating Sub has made it current, so it is cleared to keep "c" out of the first announcement.
  sub->clearMode();
  mode->sendHidden();
  const std::vector<Event> events = queuedOnly();
  ASSERT_EQ(events.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(events[i].type, EvDoSetHidden);
    EXPECT_EQ(events[i].sender, "");
    EXPECT_EQ(events[i].s, "");
  }
  EXPECT_EQ(events[0].target, "a");
  EXPECT_EQ(events[1].target, "b");

  sub->setMode(0);
  mode->sendHidden();
  EXPECT_EQ(queuedOnly().size(), 3u) << "the current mode below is announced too";
  // Showing sends two events where hiding has just sent three, with the same modes current.
  mode->sendVisible();
  EXPECT_EQ(typeNames(queuedOnly()), (std::vector<std::string>{"DoSetVisible", "DoSetVisible"}));
}

TEST_F(TreeTest, AnEmptyModeTakesNoEvent) {
  RegionMode mode;
  EXPECT_FALSE(mode.handleComponentEvent(Event(EvKeyPress)));
  ScreenRegion region;
  // The mode is current but has no components, so the event is refused for want of a taker and not
  // for want of a mode.
  region.getOrCreateMode("Empty");
  EXPECT_FALSE(region.handleComponentEvent(Event(EvKeyPress)));
}
