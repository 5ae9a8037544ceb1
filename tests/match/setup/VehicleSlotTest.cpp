/*
 * Drives the vehicle slots of the match setup with mouse, drag and arrow events and checks that
 * the slot's list of choices, the vehicle the match holds and the texts shown to the player agree.
 * A drag runs in a fixed order: press and move, start, a query that names the drop target, then
 * completion or cancel. Events go straight to a slot's handleEvent(), and what it posts in answer
 * is read from the queue. The drag helper, the drag cursor and the queue are shared by the whole
 * program, so the fixture resets them and tests empty the queue before they count events.
 */
#include "MatchSetupFixture.h"
#include "ScriptFolder.h"

#include "consoleqv/ConsoleToggler.h"
#include "construction/DragCursor.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/DragHelper.h"
#include "match/MatchSetup.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "util/XMsg.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

TEST(VehicleSlotChoices, TheLastSelectedChoiceOrElseTheFirstIsCurrent) {
  VehicleSlot marked(1, 1);
  marked.clearChoices();
  EXPECT_EQ(marked.getCurrentChoiceIndex(), VehicleSlot::kNoChoice);
  marked.addChoice(1, "A", false);
  marked.addChoice(1, "B", false);
  marked.addChoice(1, "C", true);
  marked.addChoice(1, "D", false);
  // Index 2 is "C", the one added as selected; adding "D" unselected afterwards does not move it.
  EXPECT_EQ(marked.getCurrentChoiceIndex(), 2);
  VehicleSlot plain(1, 2);
  plain.clearChoices();
  for (const char* name : {"A", "B", "C"}) plain.addChoice(1, name, false);
  EXPECT_EQ(plain.getCurrentChoiceIndex(), 0);
}

// Two vehicle classes on a chassis in the test's own game folder, and the
// slots "P_Slot_1_1" (A) and "P_Slot_1_2" (B) of the selection string
// "P 1U+ 12U+", each with one empty choice.
struct SlotTest : qvtest::MatchTreeTest {
  // The order matters: the folder exists before scripts are compiled into it, the chassis before
  // the vehicles that name it, and both slots before the selection string that fills them. Reading
  // the queue at the end throws away what the setup posted.
  void SetUp() override {
    MatchTreeTest::SetUp();
    folder = std::make_unique<qvtest::ScriptFolder>();
    XMsg::loadMessages();
    folder->compile("Vehicles/SlotChassis.ice",
                    "class SlotChassis extends Chassis\n  function getModelName() as string\n"
                    "    getModelName = \"models/none.cob\"\n  end function\nend class\n");
    for (const char* name : {"Plain", "Other"}) {
      folder->compile(std::string("Vehicles/") + name + ".ice",
                      std::string("class ") + name +
                          "\n  private system as VehicleSystemObject\n  private sub init(s as VehicleSystemObject)\n"
                          "    system = s\n  end sub\n  public function getChassisName() as string\n"
                          "    getChassisName = \"SlotChassis\"\n  end function\nend class\n");
    }
    a = addSlot(1, 1);
    b = addSlot(1, 2);
    for (VehicleSlot* slot : {a, b}) {
      slot->setSize(900.0f, 340.0f);
      slot->setAlpha(1.0f);
    }
    ASSERT_TRUE(match().initSlotsFromString("P 1U+ 12U+"));
    DragHelper::getInstance()->reset();
    queuedEvents();
  }
  // The drag helper and cursor outlive the test and may still refer to a slot, so they are cleared
  // before the slots go. The folder is removed last.
  void TearDown() override {
    DragHelper::getInstance()->reset();
    DragCursor::getInstance()->clear();
    MatchTreeTest::TearDown();
    folder.reset();
  }
  // Drag events are addressed to the inner part that holds the vehicle, although they are handed
  // to the whole slot.
  static std::string slotName(VehicleSlot* slot) { return slot->getContainedSlot().getName(); }
  // A press at x = 100 and a move to x = 130 give the helper the button and the distance from
  // which a drag can start. The events this posts are dropped so that they do not count as the
  // slot's answer.
  static void armDrag() {
    Event press(EvMouseDownLeft, "", "", 100, 100);
    DragHelper::getInstance()->handleEvent(press);
    Event move(EvMouseMove, "", "", 130, 100);
    DragHelper::getInstance()->handleEvent(move);
    queuedEvents();
  }
  // A vehicle tile dragged from elsewhere and dropped on the slot.
  void dropVehicle(VehicleSlot* slot, const std::string& path) {
    armDrag();
    // The path of the vehicle travels in the payload's string; the slot finds it through the
    // helper when the drop completes.
    Event payload(EvNop);
    payload.s = path;
    DragHelper::getInstance()->startValidDrag("Brick: " + path, payload);
    Event query(EvMouseDragLeftQueryDrop, "", slotName(slot));
    // The query makes the slot enter itself as the drop target. This holds during a running match
    // too, where the refusal comes with the completion.
    EXPECT_TRUE(slot->handleEvent(query));
    EXPECT_EQ(DragHelper::getInstance()->getCurrentDropTarget(), slotName(slot));
    Event complete(EvMouseDragLeftComplete, "", slotName(slot));
    slot->handleEvent(complete);
    // No screen is there to end the drag, so the helper is reset by hand.
    DragHelper::getInstance()->reset();
  }
  // Leaves the drag under way: the caller has to follow it with complete() or a cancel event.
  void dragOut(VehicleSlot* slot) {
    armDrag();
    Event start(EvMouseDragLeftStart, "", slotName(slot));
    ASSERT_TRUE(slot->handleEvent(start));
  }
  // The last argument tells the slot whether the vehicle came down on the slot it was taken from:
  // 1 for yes, 0 for no.
  void complete(VehicleSlot* slot, float onItself) {
    Event done(EvMouseDragLeftComplete, "", slotName(slot), 0, 0, 0, 0, onItself);
    slot->handleEvent(done);
  }
  std::pair<int, int> current() {
    int32_t team = 0;
    int32_t slot = 0;
    match().getCurrentSlot(team, slot);
    return {team, slot};
  }

  // Held by pointer because it is created after the base SetUp() and removed after the base
  // TearDown(), which a plain member could not do.
  std::unique_ptr<qvtest::ScriptFolder> folder;
  // Collects from before SetUp() on, so a failed check can print why a script did not compile or
  // load.
  qvtest::LogCapture log;
  VehicleSlot* a = nullptr;
  VehicleSlot* b = nullptr;
};

TEST_F(SlotTest, ADroppedVehicleIsLoadedAsTheUsersOwn) {
  dropVehicle(a, "Vehicles/Plain.vmf");
  ASSERT_FALSE(match().isSlotEmpty(1, 1)) << log.text();
  ASSERT_NE(a->getCurrentChoice(), nullptr);
  // The payload says nothing about the kind: a vehicle dropped in this way counts as the user's.
  EXPECT_EQ(a->getCurrentChoice()->kind, kVehicleUser);
  EXPECT_NE(a->getCurrentChoice()->name.find("Plain.vmf"), std::string::npos);
  EXPECT_EQ(a->getContainedSlot().currentFlyoverText(), "Current vehicle: Plain (user)");
  // The cursor must stop drawing the dragged vehicle once it has been dropped.
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
}

TEST_F(SlotTest, AVehicleDraggedBackOntoItsSlotStaysAsItWas) {
  dropVehicle(a, "Vehicles/Plain.vmf");
  const std::string path = match().getSlotVMFPath(1, 1);
  dragOut(a);
  EXPECT_TRUE(a->getContainedSlot().isDraggingOut());
  // While the drag lasts the match keeps the vehicle aside, so that it can still be put back.
  EXPECT_TRUE(match().isSlotTemporarilyCleared());
  EXPECT_EQ(DragHelper::getInstance()->getDragStartEvent().s, path);
  // The slot is both where the drag began and where it ends, so it hears the completion twice. The
  // first call must leave the drag open; the second puts the vehicle back.
  complete(a, 1.0f);
  EXPECT_TRUE(a->getContainedSlot().isDraggingOut());
  complete(a, 1.0f);
  EXPECT_FALSE(a->getContainedSlot().isDraggingOut());
  EXPECT_FALSE(match().isSlotTemporarilyCleared());
  EXPECT_EQ(match().getSlotVMFPath(1, 1), path);
  EXPECT_EQ(a->getCurrentChoice()->kind, kVehicleUser);
}

TEST_F(SlotTest, AVehicleDraggedToAnotherSlotMovesThere) {
  dropVehicle(a, "Vehicles/Plain.vmf");
  const std::string path = match().getSlotVMFPath(1, 1);
  dragOut(a);
  // With 0 the vehicle went elsewhere, so the slot it came from gives it up for good before the
  // target loads it.
  complete(a, 0.0f);  // the initiator hears it first
  EXPECT_FALSE(a->getContainedSlot().isDraggingOut());
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(a->getCurrentChoice()->kind, kVehicleUnofficial);
  EXPECT_EQ(a->getCurrentChoice()->name, "");
  // Two spaces, because the empty name stands between "Current vehicle: " and "(empty)".
  EXPECT_EQ(a->getContainedSlot().currentFlyoverText(), "Current vehicle:  (empty)");
  complete(b, 0.0f);
  EXPECT_FALSE(match().isSlotEmpty(1, 2));
  EXPECT_EQ(b->getCurrentChoice()->kind, kVehicleUser);
  // The path is unchanged: the vehicle itself has moved, without a copy being made.
  EXPECT_EQ(match().getSlotVMFPath(1, 2), path);
}

TEST_F(SlotTest, ACancelledDragOutLeavesTheSlotEmpty) {
  dropVehicle(a, "Vehicles/Plain.vmf");
  dragOut(a);
  Event cancel(EvMouseDragLeftCancel, "", slotName(a));
  // A cancel means the vehicle was let go over nothing. The temporary clearing becomes final and
  // the vehicle is not put back.
  a->handleEvent(cancel);
  EXPECT_FALSE(match().isSlotTemporarilyCleared());
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(a->getCurrentChoice()->name, "");
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
}

TEST_F(SlotTest, ArrowsShowAndStepThroughSeveralChoices) {
  // The arrows take their visibility, state and help text from the choices while the slot is
  // drawn, so a frame is needed before they are checked. One choice leaves nothing to step to and
  // both are hidden.
  a->drawSelf();
  EXPECT_TRUE(a->getPrevButton().isHidden());
  EXPECT_TRUE(a->getNextButton().isHidden());
  a->clearChoices();
  a->addChoice(kVehicleUser, "Vehicles/Plain.vmf", false);
  a->addChoice(kVehicleUser, "Vehicles/Other.vmf", false);
  a->drawSelf();
  EXPECT_FALSE(a->getPrevButton().isHidden());
  // On the first choice the arrow back is shown but disabled, while the one forward names the
  // vehicle it leads to.
  EXPECT_FALSE(a->getPrevButton().isEnabled());
  EXPECT_TRUE(a->getNextButton().isEnabled());
  EXPECT_EQ(a->getNextButton().getQuickHelp(), "Next vehicle: Other (user)");
  EXPECT_EQ(a->getContainedSlot().getQuickHelp(), "Current vehicle: Plain (user)");
  // The previous arrow on the first choice loads it again.
  qvtest::EventCollector atOnce;
  // Hears events at the moment they are dispatched, which the queue read by queuedEvents() would
  // not show.
  EventDispatcher::addHandler(&atOnce, EventDispatcher::kPriorityScreens);
  Event previous(EvMajorChange, a->getPrevButton().getName(), a->getName());
  EXPECT_FALSE(a->handleEvent(previous));
  // The index stops at 0 instead of wrapping round, and the reload asks once for the slot to be
  // cleared.
  EXPECT_EQ(a->getCurrentChoiceIndex(), 0);
  EXPECT_EQ(std::count_if(atOnce.events.begin(), atOnce.events.end(),
                          [](const Event& e) { return e.type == EvDoClearVehicleSlot; }),
            1);
  EXPECT_NE(match().getSlotVMFPath(1, 1).find("Plain.vmf"), std::string::npos);
  Event next(EvMajorChange, a->getNextButton().getName(), a->getName());
  a->handleEvent(next);
  EventDispatcher::removeHandler(&atOnce);
  EXPECT_EQ(a->getCurrentChoiceIndex(), 1);
  EXPECT_NE(match().getSlotVMFPath(1, 1).find("Other.vmf"), std::string::npos);
  // Draws again to bring the arrows up to date: on the last choice the roles are swapped and the
  // disabled arrow has no help text.
  a->drawSelf();
  EXPECT_TRUE(a->getPrevButton().isEnabled());
  EXPECT_FALSE(a->getNextButton().isEnabled());
  EXPECT_EQ(a->getNextButton().getQuickHelp(), "");
  EXPECT_EQ(a->getPrevButton().getQuickHelp(), "Previous vehicle: Plain (user)");
}

TEST_F(SlotTest, ATutorialChoiceThatCannotBeCopiedBecomesEmpty) {
  a->clearChoices();
  a->addChoice(kVehicleTutorial, "Vehicles/Plain.vmf", true);
  // Loading a tutorial vehicle means making a copy for the user. When that fails, the choice is
  // emptied and the tutorial vehicle itself is not put in the slot.
  a->getContainedSlot().loadCurrentChoice();
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(a->getCurrentChoice()->name, "");
  EXPECT_EQ(a->getContainedSlot().currentFlyoverText(), "Current vehicle:  (empty)");
}

TEST_F(SlotTest, HoverTextsNameTheVehicleAndItsKind) {
  struct Case {
    int32_t kind;
    const char* name;
    const char* text;
  };
  // Folders and the .vmf ending are cut from the name, so Vehicles/Race/Fast.vmf shows as Fast. An
  // empty name reads as empty even with the official kind, and the unknown kind 7 gets no word,
  // which leaves the space at the end.
  const Case cases[] = {
      {kVehicleUser, "Vehicles/Race/Fast.vmf", "Current vehicle: Fast (user)"},
      {kVehicleUnofficial, "Rival", "Current vehicle: Rival (unofficial)"},
      {kVehicleOfficial, "Champion", "Current vehicle: Champion (official)"},
      {kVehicleTutorial, "Vehicles/Lesson.vmf", "Current vehicle: Lesson (tutorial)"},
      {kVehicleOfficial, "", "Current vehicle:  (empty)"},
      {7, "Odd", "Current vehicle: Odd "},
  };
  for (const Case& c : cases) {
    b->clearChoices();
    b->addChoice(c.kind, c.name, true);
    EXPECT_EQ(b->getContainedSlot().currentFlyoverText(), c.text);
  }
  b->clearChoices();
  EXPECT_EQ(b->getContainedSlot().currentFlyoverText(), "Current vehicle:  (empty)");
  // The composite shows the hover text of the part under the pointer.
  Event flyover(EvMouseMoveFlyover, "", slotName(b));
  b->drawSelf();
  b->handleEvent(flyover);
  EXPECT_EQ(b->getQuickHelp(), "Current vehicle:  (empty)");
  // A vehicle dropped while the pointer stays over the slot: the next frame
  // names it.
  b->addChoice(kVehicleUser, "", true);
  dropVehicle(b, "Vehicles/Plain.vmf");
  // No second hover event is sent: the slot remembers that the pointer is over it and takes the
  // new text while drawing.
  b->drawSelf();
  EXPECT_EQ(b->getQuickHelp(), "Current vehicle: Plain (user)");
}

TEST_F(SlotTest, ADeletedVehicleAndAnotherPlayersVehiclesLeaveTheSlots) {
  // A user is logged in before the drop, because the vehicle is loaded as that user's own.
  ASSERT_TRUE(users().login("alice"));
  dropVehicle(a, "Vehicles/Plain.vmf");
  const std::string path = match().getSlotVMFPath(1, 1);
  ASSERT_FALSE(path.empty()) << log.text();
  // Deleting another class leaves the slot; deleting its own (by any case)
  // empties the slot and its choice.
  EXPECT_EQ(match().clearSlotsHolding("Vehicles/Other.vmf"), 0);
  EXPECT_FALSE(match().isSlotEmpty(1, 1));
  std::string upper = path;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  // The result is the number of slots emptied. The upper-case path names the same vehicle, so it
  // is 1 here after 0 for the other class.
  EXPECT_EQ(match().clearSlotsHolding(upper), 1);
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(a->getCurrentChoice()->name, "");
  EXPECT_EQ(a->getContainedSlot().currentFlyoverText(), "Current vehicle:  (empty)");

  // A change of player: nothing the last one put in a slot stays; the
  // scenario's own vehicles stay listed.
  installMatchSetup();
  dropVehicle(a, "Vehicles/Plain.vmf");
  // Puts a scenario's vehicle in the second slot, to tell it apart from the player's vehicle in
  // the first.
  b->clearChoices();
  b->addChoice(kVehicleOfficial, "Rival", true);
  loginPlayer("alice");
  EXPECT_FALSE(match().isSlotEmpty(1, 1)) << "the same player keeps the slot";
  // Another name ends what the last player had in the slots; the login as alice just before it
  // must not.
  loginPlayer("bob");
  uninstallMatchSetup();
  EXPECT_EQ(users().getCurrentUserName(), "bob");
  EXPECT_TRUE(match().isSlotEmpty(1, 1));
  EXPECT_EQ(a->getCurrentChoice()->name, "");
  EXPECT_EQ(b->getCurrentChoice()->name, "Rival");
}

// Both slots are added after the selection string was read, so the match does not know them. One
// has no choice and the other has one, which covers both ways an event could get through to
// loading.
TEST_F(SlotTest, ASlotTheSelectionStringDidNotNameChangesNothing) {
  VehicleSlot* stray = addSlot(2, 1);
  stray->clearChoices();
  VehicleSlot* unlisted = addSlot(2, 2);
  unlisted->addChoice(kVehicleUser, "Vehicles/Plain.vmf", true);
  // A known slot is made current, so a stray event that selected or filled a slot would show in
  // the checks at the end.
  ASSERT_TRUE(match().selectSlot(1, 2));
  queuedEvents();
  for (VehicleSlot* slot : {stray, unlisted}) {
    armDrag();
    Event payload(EvNop);
    payload.s = "Vehicles/Plain.vmf";
    DragHelper::getInstance()->startValidDrag("Brick: Vehicles/Plain.vmf", payload);
    Event query(EvMouseDragLeftQueryDrop, "", slotName(slot));
    slot->handleEvent(query);
    // The slot does not offer itself as a target. The completion is sent all the same, to show
    // that it is ignored as well.
    EXPECT_EQ(DragHelper::getInstance()->getCurrentDropTarget(), "");
    complete(slot, 0.0f);
    Event start(EvMouseDragLeftStart, "", slotName(slot));
    slot->handleEvent(start);
    DragHelper::getInstance()->reset();
    for (Button* arrow : {&slot->getPrevButton(), &slot->getNextButton()}) {
      Event press(EvMajorChange, arrow->getName(), slot->getName());
      slot->handleEvent(press);
    }
    slot->getContainedSlot().loadCurrentChoice();
  }
  EXPECT_TRUE(stray->getChoices().empty());
  EXPECT_EQ(stray->getCurrentChoiceIndex(), VehicleSlot::kNoChoice);
  ASSERT_EQ(unlisted->getChoices().size(), 1u);
  EXPECT_EQ(unlisted->getChoices()[0].name, "Vehicles/Plain.vmf");
  EXPECT_EQ(current(), std::make_pair(1, 2));
  EXPECT_TRUE(match().isSlotEmpty(1, 2));
  EXPECT_FALSE(match().isSlotTemporarilyCleared());
  // Losing the focus is the one thing these slots may ask for; another event in the queue would be
  // a command they should not have given.
  for (const Event& left : queuedEvents()) {
    EXPECT_TRUE(left.type == EvDoLoseFocus) << left.toString();
  }
}

// At namespace level because the query handed to the toggler is a lambda without captures, which
// could not reach a local variable.
bool sSlotMatch = false;

// The console over a match: a drop, a drag out and the arrows leave the
// slot as it is, and the console line says why.
TEST_F(SlotTest, AMatchUnderWayKeepsTheSlot) {
  // Loaded before the match begins, since the slot refuses it afterwards.
  dropVehicle(a, "Vehicles/Plain.vmf");
  const std::string path = match().getSlotVMFPath(1, 1);
  a->addChoice(kVehicleUser, "Vehicles/Other.vmf", false);
  queuedEvents();
  int refusals = 0;
  // Reading the queue also empties it, so repeated calls add up without counting a line twice.
  auto countRefusals = [&refusals] {
    for (const Event& left : queuedEvents()) {
      refusals += left.type == EvDoDisplayConsoleString && left.s == ConsoleToggler::kVehiclesUnderMatchLine;
    }
  };
  sSlotMatch = true;
  ConsoleToggler::setMatchQuery([] { return sSlotMatch; });
  dropVehicle(b, "Vehicles/Other.vmf");
  countRefusals();
  armDrag();
  // Sent by hand because dragOut() asserts that the slot accepts the start.
  Event start(EvMouseDragLeftStart, "", slotName(a));
  a->handleEvent(start);
  countRefusals();
  EXPECT_FALSE(a->getContainedSlot().isDraggingOut());
  EXPECT_FALSE(match().isSlotTemporarilyCleared());
  DragHelper::getInstance()->reset();
  for (Button* arrow : {&a->getPrevButton(), &a->getNextButton()}) {
    Event press(EvMajorChange, arrow->getName(), a->getName());
    a->handleEvent(press);
  }
  countRefusals();
  // The flag and the query outlast this test and would block the slots in later ones, so they are
  // put back before the checks.
  sSlotMatch = false;
  ConsoleToggler::setMatchQuery(nullptr);
  // One for the drop, one for the drag out and two for the arrows.
  EXPECT_EQ(refusals, 4) << "the drop, the drag out and both arrows";
  EXPECT_TRUE(match().isSlotEmpty(1, 2));
  EXPECT_EQ(b->getCurrentChoice()->name, "");
  EXPECT_EQ(match().getSlotVMFPath(1, 1), path);
  EXPECT_EQ(a->getCurrentChoiceIndex(), 0);
  EXPECT_FALSE(DragCursor::getInstance()->getFunctor());
}

TEST_F(SlotTest, TheOutlineShowsTheVehiclesKind) {
  RecordingGL gl;
  a->setSlotType(kVehicleOfficial);
  b->setSlotType(kVehicleUser);
  b->setHighlighted(true);
  // Gives the parts their places; what is recorded up to here is then cleared, so the outline is
  // alone in the list.
  a->layoutParts();
  b->layoutParts();
  gl.clear();
  a->getContainedSlot().drawSelf();
  // An official vehicle has a green outline, drawn in one go. The user's is yellow, and the
  // highlight adds a second draw after it.
  ASSERT_EQ(gl.draws().size(), 1u);
  EXPECT_EQ(gl.draws()[0].color[0], 0);
  EXPECT_EQ(gl.draws()[0].color[1], 128);
  EXPECT_EQ(gl.draws()[0].color[2], 0);
  const size_t official = gl.draws()[0].vertices.values.size();
  gl.clear();
  b->getContainedSlot().drawSelf();
  ASSERT_EQ(gl.draws().size(), 2u);
  EXPECT_EQ(gl.draws()[0].color[0], 255);
  EXPECT_EQ(gl.draws()[0].color[1], 255);
  EXPECT_EQ(gl.draws()[0].color[2], 0);
  // The same number of vertex values: the kind changes the colour and not the shape.
  EXPECT_EQ(gl.draws()[0].vertices.values.size(), official);
  EXPECT_EQ(gl.draws()[1].color[0], 255);
  EXPECT_EQ(gl.draws()[1].color[2], 255);
  // The highlight is the rectangle 12 % outside the 360 by 340 slot.
  float minX = 1e9f, maxX = -1e9f;
  const std::vector<float>& v = gl.draws()[1].vertices.values;
  // Three values make a vertex and x is the first, hence the step of 3.
  for (size_t i = 0; i < v.size(); i += 3) {
    minX = std::min(minX, v[i]);
    maxX = std::max(maxX, v[i]);
  }
  EXPECT_NEAR((minX + maxX) * 0.5f, 180.0f, 0.5f);
  // 12 % on both sides is 24 % more width: 360 * 1.24 = 446.4. The middle stays at 180, half of
  // 360.
  EXPECT_GT(maxX - minX, 360.0f * 1.24f);
}


// The console lines of the events.
std::vector<std::string> consoleLines(const std::vector<Event>& events) {
  std::vector<std::string> lines;
  for (const Event& event : events) {
    if (event.type == EvDoDisplayConsoleString) lines.push_back(event.s);
  }
  return lines;
}

// A slot the scenario fills with its own vehicle: dragged out onto nothing
// it empties with a word on the console line, and the scenario chosen again
// gives the vehicle back; a slot that holds the player's vehicle instead
// keeps it.
TEST_F(SlotTest, AScenariosOwnVehicleDraggedOutIsGivenBack) {
  folder->compile("Scenarios/Vehicles/Pacer.ice",
                  "class Pacer\n  private system as VehicleSystemObject\n  private sub init(s as VehicleSystemObject)\n"
                  "    system = s\n  end sub\n  public function getChassisName() as string\n"
                  "    getChassisName = \"SlotChassis\"\n  end function\nend class\n");
  // Replaces the fixture's string: the second slot now names its vehicle, which is found under
  // Scenarios/Vehicles although the string gives no folder.
  ASSERT_TRUE(match().initSlotsFromString("P 1U+ 12R-Pacer.vmf"));
  ASSERT_FALSE(match().isSlotEmpty(1, 2)) << log.text();
  EXPECT_EQ(match().giveBackScenarioVehicles(), 0) << "nothing is missing";
  dragOut(b);
  Event cancel(EvMouseDragLeftCancel, "", slotName(b));
  b->handleEvent(cancel);
  EXPECT_TRUE(match().isSlotEmpty(1, 2));
  const std::vector<std::string> lines = consoleLines(queuedEvents());
  // Other events may be in the queue, but the player must be told once.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Pacer left its slot: choose ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" again to bring it back"), std::string::npos) << lines[0];
  // Makes the other slot current, to show below that giving a vehicle back does not change the
  // selection.
  ASSERT_TRUE(match().selectSlot(1, 1));
  EXPECT_EQ(match().giveBackScenarioVehicles(), 1);
  EXPECT_FALSE(match().isSlotEmpty(1, 2));
  // The match and the slot's own choice both have to show the official vehicle again.
  EXPECT_EQ(match().findSlot(1, 2)->type, kVehicleOfficial);
  EXPECT_EQ(b->getCurrentChoice()->kind, kVehicleOfficial);
  EXPECT_EQ(b->getCurrentChoice()->name, "Pacer.vmf");
  EXPECT_TRUE(match().officialSlotsIntact());
  EXPECT_EQ(current(), std::make_pair(1, 1)) << "the player's slot stays the current one";
  // The player's own vehicle in its place is his choice.
  dropVehicle(b, "Vehicles/Plain.vmf");
  ASSERT_EQ(b->getCurrentChoice()->kind, kVehicleUser);
  // The scenario's vehicle is missing, but its slot is filled, so nothing is given back.
  EXPECT_EQ(match().giveBackScenarioVehicles(), 0);
  EXPECT_EQ(b->getCurrentChoice()->kind, kVehicleUser);
}

// A dropped vehicle the slot cannot load leaves the slot as it was, and the
// console line says why.
TEST_F(SlotTest, ARefusedDropSaysWhyAndKeepsTheSlot) {
  // As the vehicle screen does, the slot is emptied before a choice loads.
  struct SlotClearer : event::EventHandler {
    // Registers itself for its lifetime and is removed when the test's scope ends, before the
    // fixture is torn down.
    SlotClearer() { EventDispatcher::addHandler(this, EventDispatcher::kPriorityScreens); }
    ~SlotClearer() override { EventDispatcher::removeHandler(this); }
    bool handleEvent(Event& event) override {
      if (event.type != EvDoClearVehicleSlot) return false;
      // Clearing and confirming at once makes the loss final, so the slot itself has to bring the
      // old vehicle back when the new one fails to load.
      MatchMaker::getInstance()->clearCurrentSlotTemporarily();
      MatchMaker::getInstance()->confirmClearedSlot();
      // Returning false lets the event go on to other handlers.
      return false;
    }
  } clearer;
  dropVehicle(a, "Vehicles/Plain.vmf");
  const std::string held = match().getSlotVMFPath(1, 1);
  queuedEvents();
  // No class of this name was compiled, so loading fails after the slot has been cleared.
  dropVehicle(a, "Vehicles/Missing.vmf");
  EXPECT_EQ(match().getSlotVMFPath(1, 1), held);
  EXPECT_EQ(a->getCurrentChoice()->kind, kVehicleUser);
  const std::vector<std::string> lines = consoleLines(queuedEvents());
  ASSERT_FALSE(lines.empty());
  // The last line is taken because others may come before it. The name is shown without folder and
  // ending, as in the hover text.
  EXPECT_EQ(lines.back(), "Missing cannot go in this slot: its class could not be loaded");
}

}  // namespace
