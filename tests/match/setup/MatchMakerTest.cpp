/*
 * Checks how a selection string becomes the slots of a match and how those slots then behave. A
 * test first registers VehicleSlot views, then hands a string to initSlotsFromString, which ties
 * each match slot to the view of its team and slot number, and then compares the match's slot list
 * with the choices shown by the views. The order matters, since a token whose view is not
 * registered makes no slot. Later tests go on from such a selection to temporary clearing,
 * official slots, readiness and the console commands. Refusals are checked by return value
 * together with the captured log or the events queued.
 */
#include "MatchSetupFixture.h"
#include "event/EventTypes.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"

#include <gtest/gtest.h>

namespace {

using qvtest::LogCapture;

class SelectionStrings : public qvtest::MatchTreeTest {};

int32_t currentTeam() { return MatchMaker::getInstance()->getCurrentTeam(); }

// A token is a team character, an optional slot digit, a type letter, a mark and an optional
// vehicle name. So "12U+B" is team 1, slot 2, unofficial, listing B, while "1R-A" leaves the slot
// number to be counted within its team and also tries to load A as the default.
TEST_F(SelectionStrings, TokensMakeSlotsOfTheirTypeAndListTheirVehicles) {
  VehicleSlot* first = addSlot(1, 1);
  VehicleSlot* second = addSlot(1, 2);
  VehicleSlot* tutorial = addSlot(2, 1);
  LogCapture log;
  // A is no vehicle file: the default load fails, and A is still listed.
  // The later tokens set the status again.
  EXPECT_TRUE(match().initSlotsFromString("P 1R-A 12U+B 2T-"));
  EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString: Couldn't find default vehicle A (P 1R-A 12U+B 2T-): team 1, "
                           "slot 1"));
  ASSERT_EQ(match().getSlots().size(), 3u);
  EXPECT_EQ(match().getSlotPrefix(), "P");
  const MatchSlot& official = match().getSlots()[0];
  EXPECT_EQ(official.type, kVehicleOfficial);
  // Held apart from type, because loading a vehicle can change type; this flag still tells that
  // the string asked for an official slot.
  EXPECT_TRUE(official.declaredOfficial);
  EXPECT_EQ(official.vehicleSlot, first);
  EXPECT_EQ(first->getSlotType(), kVehicleOfficial);
  ASSERT_EQ(first->getChoices().size(), 1u);
  EXPECT_EQ(first->getCurrentChoice()->name, "A");
  EXPECT_EQ(match().getSlots()[1].slotNumber, 2);
  ASSERT_EQ(second->getChoices().size(), 1u);
  EXPECT_EQ(second->getChoices()[0].kind, kVehicleUnofficial);
  EXPECT_EQ(second->getChoices()[0].name, "B");
  // Listed with '+' only: the first choice is current.
  EXPECT_EQ(second->getCurrentChoiceIndex(), 0);
  EXPECT_EQ(match().getSlots()[2].type, kVehicleTutorial);
  ASSERT_NE(tutorial->getCurrentChoice(), nullptr);
  // "2T-" names no vehicle, yet its view gets a current choice with an empty name, not none at
  // all.
  EXPECT_EQ(tutorial->getCurrentChoice()->name, "");
  // The last token was for team 2: a string read to its end makes the first slot current again. A
  // failed one does not, as the test of bad marks shows.
  EXPECT_EQ(currentTeam(), 1);
}

TEST_F(SelectionStrings, TeamAndSlotNumbersFollowTheCharacters) {
  addSlot(1, 1);
  addSlot(8, 1);
  addSlot(8, 2);
  // Teams are held to 1 to 8: '0' becomes 1, while '9' and 'A' both become 8. The two tokens that
  // end up in team 8 are counted together, so the second one takes slot 2.
  EXPECT_TRUE(match().initSlotsFromString("P 0U+ 9U+ AU+"));
  ASSERT_EQ(match().getSlots().size(), 3u);
  EXPECT_EQ(match().getSlots()[0].team, 1);
  EXPECT_EQ(match().getSlots()[1].team, 8);
  EXPECT_EQ(match().getSlots()[2].team, 8);
  EXPECT_EQ(match().getSlots()[2].slotNumber, 2);
  int32_t team = 0, slot = 0;
  EXPECT_TRUE(match().getCurrentSlot(team, slot));
  EXPECT_EQ(team, 1);
  EXPECT_EQ(slot, 1);

  addSlot(1, 0);
  // Read digit by digit, this is team 1, slot 0, not team 10. A slot digit of 0 is taken as it
  // stands, unlike a team of 0.
  EXPECT_TRUE(match().initSlotsFromString("P 10U+"));
  ASSERT_EQ(match().getSlots().size(), 1u);
  EXPECT_EQ(match().getSlots()[0].slotNumber, 0);

  // A team's tenth slot without a digit is named with the character after '9'.
  add(new VehicleSlot(1, 10), "P_Slot_1_:");
  // With slot 1 from the start of the test and the ':' view, these give each of the ten tokens a
  // view. A missing one would leave the list shorter than ten.
  for (int n = 2; n <= 9; ++n) addSlot(1, n);
  EXPECT_TRUE(match().initSlotsFromString("P 1U+ 1U+ 1U+ 1U+ 1U+ 1U+ 1U+ 1U+ 1U+ 1U+"));
  ASSERT_EQ(match().getSlots().size(), 10u);
  EXPECT_EQ(match().getSlots()[9].slotNumber, 10);
  EXPECT_EQ(match().getSlots()[9].vehicleSlot->getName(), "P_Slot_1_:");
}

// "1R-A" is counted as slot 1 and "11U+B" names slot 1 outright, so both reach the same view. The
// first token settles the type; the second only adds its choice.
TEST_F(SelectionStrings, TheSameGuiSlotTwiceIsOneSlotWithTwoChoices) {
  VehicleSlot* slot = addSlot(1, 1);
  EXPECT_TRUE(match().initSlotsFromString("P 1R-A 11U+B"));
  ASSERT_EQ(match().getSlots().size(), 1u);
  EXPECT_EQ(match().getSlots()[0].type, kVehicleOfficial);
  ASSERT_EQ(slot->getChoices().size(), 2u);
  EXPECT_EQ(slot->getCurrentChoice()->name, "A");
}

// The views outlive a selection while the match's slot list is made anew. A view the new string
// does not mention must therefore be reset to unofficial with no choices, or it would go on
// showing the previous scenario's vehicle.
TEST_F(SelectionStrings, ANewSelectionEmptiesTheViewsOfTheSlotsItLeavesOut) {
  VehicleSlot* player = addSlot(1, 1);
  VehicleSlot* teammate = addSlot(1, 2);
  VehicleSlot* opponent = addSlot(2, 1);
  EXPECT_TRUE(match().initSlotsFromString("P 1U- 1R+A 2R+B"));
  ASSERT_EQ(teammate->getSlotType(), kVehicleOfficial);
  ASSERT_EQ(teammate->getChoices().size(), 1u);
  // The next scenario: the player against one official vehicle.
  EXPECT_TRUE(match().initSlotsFromString("P 1U- 2R+C"));
  ASSERT_EQ(match().getSlots().size(), 2u);
  EXPECT_EQ(teammate->getSlotType(), kVehicleUnofficial);
  EXPECT_TRUE(teammate->getChoices().empty());
  EXPECT_EQ(teammate->getCurrentChoice(), nullptr);
  // One and not two: a slot that stays also loses its earlier choices before the nameless "1U-"
  // adds its own.
  EXPECT_EQ(player->getChoices().size(), 1u);
  EXPECT_EQ(opponent->getSlotType(), kVehicleOfficial);
  ASSERT_EQ(opponent->getChoices().size(), 1u);
  EXPECT_EQ(opponent->getCurrentChoice()->name, "C");
}

TEST_F(SelectionStrings, BadMarksTypesAndStringsAreReported) {
  addSlot(1, 1);
  addSlot(2, 1);
  EXPECT_FALSE(match().initSlotsFromString("P 1U+ 2U*B"));
  // The bad mark stops the reading at the second token, so the current slot is still the one that
  // token made.
  EXPECT_EQ(currentTeam(), 2);
  {
    LogCapture log;
    EXPECT_FALSE(match().initSlotsFromString("P"));
    EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString(): Invalid selection string: P\n"));
    // A string without tokens is turned down before the old selection is touched: both slots of
    // the previous call and its current team remain.
    EXPECT_EQ(match().getSlots().size(), 2u);
    EXPECT_EQ(currentTeam(), 2);
    EXPECT_FALSE(match().initSlotsFromString(""));
  }
  LogCapture log;
  EXPECT_TRUE(match().initSlotsFromString("P 1X+"));
  EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString(): Found deprecated slot identifier 'X'.  Please change it "
                           "to U before shipping.\n"));
  EXPECT_FALSE(match().initSlotsFromString("P 1Q+A"));
  EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString: Unrecognized slot type: Q, skipping (P 1Q+A).\n"));
  ASSERT_EQ(match().getSlots().size(), 1u);
  EXPECT_EQ(match().getSlots()[0].type, kVehicleUnofficial);
  EXPECT_FALSE(match().initSlotsFromString("P 1U"));
  EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString: Third character of slot must be a hyphen or a plus (P "
                           "1U).\n"));
  EXPECT_EQ(match().getSlots().size(), 1u);
  // A token without its GUI slot still counts for its team.
  EXPECT_TRUE(match().initSlotsFromString("P 2U+ 2U+"));
  // The first "2U+" takes P_Slot_2_1 and the second is counted as slot 2, which has no view. The
  // call still succeeds, with one slot made.
  EXPECT_TRUE(log.contains("MatchMaker::initSlotsFromString(): Couldn't find slot with name P_Slot_2_2.\n"));
  EXPECT_EQ(match().getSlots().size(), 1u);
}

TEST_F(SelectionStrings, AClearedSlotComesBackWithTheSameWiringState) {
  addSlot(1, 1);
  ASSERT_TRUE(match().initSlotsFromString("P 1U+"));
  MatchSlot* slot = match().currentSlot();
  slot->loaded = true;
  slot->hasWiring = true;
  slot->vmfPath = "Vehicles/u/Car.vmf";
  slot->pointTotal = 12;
  WiringState* state = &slot->getWiringState();
  state->setName("Car");
  // The slot's contents are set aside, not destroyed. Until restoreClearedSlot or
  // confirmClearedSlot ends this condition, the slot reads as empty and loadSlot refuses to work.
  match().clearCurrentSlotTemporarily();
  EXPECT_TRUE(match().isSlotTemporarilyCleared());
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(match().getCurrentCSSWS(), nullptr);
  {
    LogCapture log;
    EXPECT_EQ(match().getCurrentWSMWS(), nullptr);
    EXPECT_TRUE(log.contains("MatchMaker::getCurrentWSMWS(): Slot has been temporarily cleared, cannot call this "
                             "function.\n"));
    EXPECT_FALSE(match().loadSlot("Vehicles/u/Car.vmf", 1));
    EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/u/Car.vmf): A slot has been cleared temporarily, cannot do "
                             "anything significant.\n"));
  }
  match().restoreClearedSlot();
  EXPECT_FALSE(match().isSlotTemporarilyCleared());
  // The addresses are compared because the very same state object must come back, not a copy of
  // it.
  EXPECT_EQ(&match().currentSlot()->getWiringState(), state);
  EXPECT_EQ(match().getCurrentVMFPath(), "Vehicles/u/Car.vmf");
  EXPECT_EQ(match().getCurrentPointTotal(), 12);
  EXPECT_NE(match().getCurrentCSSWS(), nullptr);

  match().clearCurrentSlotTemporarily();
  // Confirming ends the condition the other way: what was set aside is given up, so the pointer
  // kept in state must not be used from here on.
  match().confirmClearedSlot();
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  // The freed state's memory may be reused, so the new state is told apart by what it holds.
  EXPECT_EQ(match().currentSlot()->getWiringState().getName(), "");
}

TEST_F(SelectionStrings, WithoutACurrentSlotTheAccessorsAnswerTheirDefaults) {
  // Values no call would answer by itself, so that the check on team shows a failed getCurrentSlot
  // leaves its argument alone.
  int32_t team = 5, slot = 6;
  EXPECT_FALSE(match().getCurrentSlot(team, slot));
  EXPECT_EQ(team, 5);
  EXPECT_EQ(match().getCurrentSlotType(), kVehicleUnofficial);
  EXPECT_EQ(match().getCurrentTeam(), 0);
  EXPECT_EQ(match().getCurrentVehicleName(), "");
  EXPECT_FALSE(match().setCurrentPointTotal(3));
  EXPECT_EQ(match().makeUniqueVehicleName("a", "b"), "NOCURRENTSLOT");
  EXPECT_EQ(match().getCurrentCSSWS(), nullptr);
  LogCapture log;
  EXPECT_FALSE(match().loadSlot("Vehicles/x.vmf", 1));
  EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/x.vmf): You must make a slot current before loading it.\n"));
  // With no slots there is no official one to break the rule, so the answer is true.
  EXPECT_TRUE(match().officialSlotsIntact());
}

TEST_F(SelectionStrings, OfficialSlotsStayIntactOnlyWithOfficialVehicles) {
  addSlot(1, 1);
  addSlot(1, 2);
  match().initSlotsFromString("P 1R+ 1U+");
  EXPECT_TRUE(match().officialSlotsIntact());
  for (int32_t kind : {kVehicleUser, kVehicleUnofficial, kVehicleTutorial}) {
    match().selectSlot(1, 1);
    // Only the type changes here; the 'R' in the string still marks the slot as official. Slot 2,
    // unofficial from the start, does not count against the answer.
    match().currentSlot()->type = kind;
    EXPECT_FALSE(match().officialSlotsIntact()) << kind;
  }
}

TEST_F(SelectionStrings, ReadinessCountsTheScenarioAndTheEmptySlots) {
  EXPECT_EQ(match().checkReady(), 1);
  addSlot(1, 1);
  match().initSlotsFromString("P 1U+");
  // The result is a sum: 1 for the scenario that is not loaded, plus 2 for the empty slot, gives
  // 3. Before any slot existed only the 1 was left.
  EXPECT_EQ(match().checkReady(), 3);
  EXPECT_EQ(match().matchDefinitelyReady(), 3);
}

TEST_F(SelectionStrings, TheCommandsReplyAndLogWhatWasTried) {
  qvtest::MessageLogShell shell;
  addSlot(1, 1);
  match().initSlotsFromString("P 1U+");
  // Empties the queue of what the selection posted, so that the check below sees the command's own
  // events.
  queuedEvents();
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "9", "x.vmf"}),
            "Couldn't make team 1, slot 9active\n");
  EXPECT_EQ(shell.lines, std::vector<std::string>{"LoadVehicle(1,9): x.vmf -- FAILED (couldn't make team active)"});
  // The change is announced even though the slot could not be selected.
  EXPECT_EQ(types(queuedEvents()), std::vector<int>{EvGoManagerChangeNotify});
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "1", "none.vmf"}),
            "Couldn't load vehicle none.vmf into team 1, slot 1\n");
  const std::string usage =
      "LoadVehicle [team#] [slot#] [scenarioname] - selects and loads the given vehicle into the given team and slot.\n";
  queuedEvents();
  // The command's own name counts as an argument, so exactly four are needed. Three or five get
  // the usage text, and nothing is selected, loaded or posted.
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "1"}), usage);
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "1", "a", "b"}), usage);
  EXPECT_TRUE(queuedEvents().empty());

  // Set by hand, so that clearing has something to undo without a vehicle file.
  match().currentSlot()->loaded = true;
  EXPECT_EQ(ConsoleCommand::execute("clearslots", {"clearslots", "now"}),
            "ClearSlots: clear all slots of any loaded vehicles.\n");
  EXPECT_FALSE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(ConsoleCommand::execute("clearslots", {"clearslots"}), "All vehicle slots cleared.\n");
  EXPECT_EQ(shell.lines.back(), "ClearSlots");
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  // The queue was last emptied before both clearslots calls, so a single event also shows that the
  // refused one posted nothing.
  EXPECT_EQ(types(queuedEvents()), std::vector<int>{EvGoManagerChangeNotify});
}

}  // namespace
