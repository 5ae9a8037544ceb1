/*
 * Tests the running point and weight totals of a match and the labels that show them. A
 * component's cost travels as an event: a proxy is packed into it, the manager unpacks it and
 * charges the current slot, and the tests read the totals from the match and the texts from the
 * component tree. Since an event counts for whichever slot is current, selectSlot() has to come
 * before send(). The first test checks the packing alone; the others share a fixture with four
 * loaded slots on three teams.
 */
#include "MatchSetupFixture.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/Label.h"
#include "match/ComponentEvents.h"
#include "match/PointWeightManager.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"

#include <gtest/gtest.h>

namespace {

using qvtest::LogCapture;

PhysicalProxy physical(const std::string& className, const std::string& name, int points, int weight) {
  PhysicalProxy proxy;
  proxy.setClassName(className);
  proxy.setName(name);
  proxy.setPointCost(points);
  proxy.setWeight(weight);
  return proxy;
}

// Class and instance name share the event's string with one blank between them, so the two must
// come apart again unchanged. Each kind of component has its own decoder, which refuses events of
// the other kind.
TEST(ComponentEvents, FillAndDecodeGiveTheComponentBack) {
  const PhysicalProxy radar = physical("Radar", "radar1", 35, 120);
  Event added;
  fillComponentAddedEvent(radar, added);
  EXPECT_EQ(added.type, EvPhysicalComponentAdded);
  EXPECT_EQ(added.s, "Radar radar1");
  Event removed;
  fillComponentRemovedEvent(radar, removed);
  EXPECT_EQ(removed.type, EvPhysicalComponentRemoved);
  std::string className, instance;
  int32_t points = 0, weight = 0;
  ASSERT_TRUE(decodePhysicalComponentEvent(added, className, instance, points, weight));
  EXPECT_EQ(className, "Radar");
  EXPECT_EQ(instance, "radar1");
  EXPECT_EQ(points, 35);
  EXPECT_EQ(weight, 120);
  EXPECT_FALSE(decodeLogicalComponentEvent(added, className, instance, points, weight));

  LogicalProxy timer;
  timer.setClassName("Timer");
  timer.setName("t");
  Event logical;
  fillComponentAddedEvent(timer, logical);
  EXPECT_EQ(logical.type, EvLogicalComponentAdded);
  EXPECT_FALSE(decodePhysicalComponentEvent(logical, className, instance, points, weight));

  // Three words can't be split into a class and an instance. The decoder then answers false and
  // leaves the caller's className as it was, hence "kept".
  Event odd(EvPhysicalComponentAdded, "", "", 0, 0, 0, 3, 7.9f, "Radar my radar");
  className = "kept";
  EXPECT_FALSE(decodeComponentEvent(odd, className, instance, points, weight));
  EXPECT_EQ(className, "kept");
  // With two words the same event decodes. The weight travels as a float and is cut, not rounded:
  // 7.9 gives 7.
  odd.s = "Radar r";
  ASSERT_TRUE(decodeComponentEvent(odd, className, instance, points, weight));
  EXPECT_EQ(weight, 7);
}

// Four slots, two of them on team 1, so that a team's total differs from a slot's; teams 2 and 3
// have one slot each.
class PointWeights : public qvtest::MatchTreeTest {
protected:
  // The base goes first, since it makes the tree and the mode that the labels are added to.
  void SetUp() override {
    MatchTreeTest::SetUp();
    addLabelledSlot(1, 1);
    addLabelledSlot(1, 2);
    addLabelledSlot(2, 1);
    addLabelledSlot(3, 1);
    ASSERT_TRUE(match().initSlotsFromString("P 1U+ 1U+ 2U+ 3U+"));
    // No vehicle is loaded here, so the slots are marked by hand; the label of a slot that isn't
    // loaded stays empty. getSlots() gives them out as const, hence the cast.
    for (const MatchSlot& slot : match().getSlots()) const_cast<MatchSlot&>(slot).loaded = true;
    manager = PointWeightManager::getInstance();
    manager->setLimits(100, 400);
  }
  // The manager goes while the match and the labels still stand; the base drops those afterwards.
  void TearDown() override {
    delete PointWeightManager::getInstance();
    MatchTreeTest::TearDown();
  }
  // Calls the manager directly instead of through the queue, so totals and labels can be checked
  // on the next line. The manager must answer false to additions and removals alike.
  void send(const PhysicalProxy& proxy, bool add) {
    Event event;
    if (add) {
      fillComponentAddedEvent(proxy, event);
    } else {
      fillComponentRemovedEvent(proxy, event);
    }
    EXPECT_FALSE(manager->handleEvent(event));
  }
  // The name must be that of a Label in the tree, as a failed lookup gives null.
  std::string text(const std::string& name) { return label(name)->getText(); }
  PointWeightManager* manager = nullptr;
};

TEST_F(PointWeights, AddedThenRemovedLeavesTheTotalsAsTheyWere) {
  const PhysicalProxy radar = physical("Radar", "radar1", 35, 120);
  send(radar, true);
  EXPECT_EQ(match().getCurrentPointTotal(), 35);
  EXPECT_EQ(match().getCurrentWeightTotal(), 120);
  send(radar, false);
  EXPECT_EQ(match().getCurrentPointTotal(), 0);
  EXPECT_EQ(match().getCurrentWeightTotal(), 0);

  LogCapture log;
  // An event that can't be decoded changes no total. Its type picks the message: the same event is
  // sent once as physical and once as logical.
  Event blank(EvPhysicalComponentAdded, "", "", 0, 0, 0, 5, 5.0f, "Radar my radar");
  EXPECT_FALSE(manager->handleEvent(blank));
  EXPECT_TRUE(log.contains("PointWeightManager::PhysicalComponentAdded/Removed: Unable to decode event.\n"));
  blank.type = EvLogicalComponentRemoved;
  manager->handleEvent(blank);
  EXPECT_TRUE(log.contains("PointWeightManager::LogicalComponentAdded/Removed: Unable to decode event.\n"));
  EXPECT_EQ(match().getCurrentPointTotal(), 0);

  // Clearing the slot drops its whole total, 35 and 120 here, without a removal event for each
  // component.
  send(radar, true);
  Event cleared(EvCurrentVehicleSlotCleared);
  manager->handleEvent(cleared);
  EXPECT_EQ(match().getCurrentPointTotal(), 0);
  EXPECT_EQ(match().getCurrentWeightTotal(), 0);
}

// Slot 1 of team 1 gets 35 and 120, slot 2 gets 35 and 130, which makes 70 and 250 for the team.
TEST_F(PointWeights, LabelsShowSlotTeamAndVehicleTotals) {
  send(physical("Radar", "r", 35, 120), true);
  match().selectSlot(1, 2);
  send(physical("Drive", "d", 35, 130), true);
  match().selectSlot(1, 1);
  manager->updateSlotLabels();
  EXPECT_EQ(text("P_SlotPointWeight_1_1"), "P:35 W:120");
  EXPECT_EQ(text("P_SlotTeamPoint_1"), "Points: 70/100");
  EXPECT_EQ(text("P_SlotTeamWeight_1"), "Weight: 250/400");
  // The vehicle labels show what the team's other slots leave over: 100 - 35 = 65 points and 400 -
  // 130 = 270 weight.
  EXPECT_EQ(text("CSSVehiclePointWeightAndLimitsLabel"), "Points:35/65 Weight:120/270");
  EXPECT_EQ(text("WSVehiclePointWeightAndLimitsLabel"), "Points:35/65 Weight:120/270");
  // One colour index for each character: eight for "Points: " and six for "70/100".
  EXPECT_EQ(label("P_SlotTeamPoint_1")->getColorIndices(), std::string(8, '\x0c') + std::string(6, '\x04'));
  // The refresh walked the slots and gave the current one back.
  int32_t team = 0, slot = 0;
  ASSERT_TRUE(match().getCurrentSlot(team, slot));
  EXPECT_EQ(slot, 1);
  // Team 3 is not shown.
  EXPECT_EQ(text("P_SlotTeamPoint_3"), "");
  // A slot that isn't loaded shows an empty text, not zeros.
  match().selectSlot(2, 1);
  match().currentSlot()->loaded = false;
  manager->updateSlotLabels();
  EXPECT_EQ(text("P_SlotPointWeight_2_1"), "");

  Label scratch;
  setPointWeightLabel(scratch, 12, 30);
  EXPECT_EQ(scratch.getText(), "Points: 12 Weight:30");
  // A negative weight leaves the weight out of the text, while zero is still shown.
  setPointWeightLabel(scratch, 12, -1);
  EXPECT_EQ(scratch.getText(), "Points: 12");
  setPointWeightLabel(scratch, 12, 0);
  EXPECT_EQ(scratch.getText(), "Points: 12 Weight:0");
}

// A name label is sized while it is empty, with the font of its height; a
// name it shows is fitted to it, a short one in that font, a long one in a
// smaller font that holds it whole.
TEST_F(PointWeights, ASlotsNameIsShownInAFontThatHoldsItInItsLabel) {
  Label* name = addLabel("P_SlotName_1_1");
  name->setSize(1240, 120);
  // Taken while the label is empty, as the size that a short name must keep.
  const int sized = name->getFontSize();
  match().selectSlot(1, 1);
  for (const std::string& vehicle : {std::string("Ada_WheelM"), std::string(20, 'W')}) {
    match().currentSlot()->getWiringState().setName(vehicle);
    manager->updateSlotLabels();
    ASSERT_EQ(text("P_SlotName_1_1"), vehicle);
    EXPECT_LE(Alphabet::getInstance()->textWidth(static_cast<int>(vehicle.size()), name->getFontSize()),
              name->getWidth())
        << vehicle;
    EXPECT_LE(Alphabet::getInstance()->cellHeight(name->getFontSize()), name->getHeight()) << vehicle;
  }
  // The loop ended with the twenty wide letters, so this is the font of the long name.
  EXPECT_LT(name->getFontSize(), sized);
  // Shrinking must not stick: a short name after a long one gets the first size back.
  match().currentSlot()->getWiringState().setName("Ada_WheelM");
  manager->updateSlotLabels();
  EXPECT_EQ(name->getFontSize(), sized);
}

TEST_F(PointWeights, ALimitIsKeptUpToItsValueAndNolimitsLiftsIt) {
  // Exactly at both limits, 100 and 400, still counts as within them. One point more, 101, does
  // not, and the label changes from colour indices to a single colour.
  send(physical("Radar", "r", 100, 400), true);
  EXPECT_TRUE(manager->limitsSatisfied());
  EXPECT_TRUE(label("P_SlotTeamPoint_1")->usesColorIndices());
  send(physical("Bit", "b", 1, 0), true);
  EXPECT_FALSE(manager->limitsSatisfied());
  EXPECT_FALSE(label("P_SlotTeamPoint_1")->usesColorIndices());
  EXPECT_EQ(label("P_SlotTeamPoint_1")->getTextColor(), Color(PointWeightManager::kOverLimitColor));
  EXPECT_EQ(cssLabel->getTextColor(), Color(PointWeightManager::kOverLimitColor));
  // Team 3 over its limit changes nothing.
  match().selectSlot(3, 1);
  send(physical("Big", "g", 5000, 0), true);
  match().selectSlot(1, 1);
  send(physical("Bit", "b", 1, 0), false);
  EXPECT_TRUE(manager->limitsSatisfied());

  // Over the limit again, so that the command has something to lift. With an extra word it only
  // prints its usage.
  send(physical("Bit", "b", 1, 0), true);
  EXPECT_EQ(ConsoleCommand::execute("nolimits", {"nolimits", "now"}),
            "NoLimits: disables point and weight scenario limits.\n");
  EXPECT_FALSE(manager->limitsSatisfied());
  // Empties the queue, so that the check below sees just the events of the command.
  queuedEvents();
  EXPECT_EQ(ConsoleCommand::execute("nolimits", {"nolimits"}), "Point and weight limits disabled.\n");
  EXPECT_TRUE(manager->limitsSatisfied());
  // Limits of 0 count as no limit: 101 points satisfy them. The label still has the text with the
  // old limit.
  EXPECT_EQ(manager->getPointLimit(), 0);
  EXPECT_EQ(manager->getWeightLimit(), 0);
  EXPECT_EQ(text("P_SlotTeamPoint_1"), "Points: 101/100");
  EXPECT_EQ(types(queuedEvents()), std::vector<int>{EvGoManagerChangeNotify});
  EXPECT_EQ(ConsoleCommand::listShownCommands().find("nolimits"), std::string::npos);
}

TEST_F(PointWeights, ANewSelectionEmptiesTheLabelsOfTheSlotsItLeavesOut) {
  // Fills the labels of slots that the next selection drops, so that old text would show.
  send(physical("Radar", "r", 35, 120), true);
  match().selectSlot(1, 2);
  send(physical("Drive", "d", 20, 600), true);
  match().selectSlot(2, 1);
  send(physical("Drive", "d", 20, 600), true);
  manager->updateSlotLabels();
  ASSERT_EQ(text("P_SlotPointWeight_1_2"), "P:20 W:600");
  ASSERT_EQ(text("P_SlotTeamPoint_2"), "Points: 20/100");
  // The next scenario has the player's slot alone.
  ASSERT_TRUE(match().initSlotsFromString("P 1U+"));
  // The new selection makes its slots afresh: the totals start at zero and the loaded mark must be
  // set again.
  match().currentSlot()->loaded = true;
  manager->updateSlotLabels();
  EXPECT_EQ(text("P_SlotPointWeight_1_1"), "P:0 W:0");
  EXPECT_EQ(text("P_SlotPointWeight_1_2"), "");
  EXPECT_EQ(text("P_SlotPointWeight_2_1"), "");
  EXPECT_EQ(text("P_SlotTeamPoint_2"), "");
  EXPECT_EQ(text("P_SlotTeamWeight_2"), "");
  EXPECT_EQ(text("P_SlotTeamPoint_1"), "Points: 0/100");
}

TEST_F(PointWeights, AMissingLabelIsReportedAndTheCurrentSlotComesBack) {
  match().selectSlot(1, 2);
  // Renaming the label makes the lookup by name fail for slot 1, while slot 2 is the current one.
  // The refresh must give slot 2 back even when it meets this failure.
  label("P_SlotPointWeight_1_1")->setName("P_Gone");
  LogCapture log;
  manager->updateSlotLabels();
  EXPECT_TRUE(log.contains("PointWeightManager::updateSlotLabels: check failed: labelPtr\n"));
  int32_t team = 0, slot = 0;
  ASSERT_TRUE(match().getCurrentSlot(team, slot));
  EXPECT_EQ(slot, 2);
}

}  // namespace
