/*
 * Checks how a holo box builds rows of bricks from class files, keeps a cursor over them, and
 * turns events into selections, scrolls and drags. Tests fill the box through a factory of fake
 * bricks, act through its methods or handleEvent, and read back the rows, the cursor and the
 * posted events. Filtering narrows the displayed rows, and selection works on those rather than on
 * everything that was filled in. Reading the queue empties it, so tests drain it just before the
 * step they measure. Glides run on a fake clock that the tests advance by hand.
 */
#include "HoloFixture.h"

#include "event/SDLMouse.h"
#include "gui/MouseCursor.h"
#include "support/AssertHooks.h"
#include "support/DummyVideo.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::FakeBrick;
using qvtest::HoloTest;

std::vector<std::string> brickNames(const HoloBox::BrickRow& row) {
  std::vector<std::string> names;
  for (const auto& brick : row) names.push_back(brick->getName());
  return names;
}

TEST_F(HoloTest, CategoriesShareRowsInCaseInsensitiveOrder) {
  std::vector<std::string> names;
  for (const auto& item : qvtest::BrickClasses::populationSet()) names.push_back(item.first);
  const auto paths = files(names);
  // No "Broken" row appears below, while the folder fill in the next test, which marks nothing as
  // broken, does list one.
  physical.broken.insert(qvtest::BrickClasses::classFile("PopBroken"));
  box->populateBricks("Physical", paths, physical);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Armour", "Drive", "Misc", "Weapons"}));
  const HoloBox::Rows& rows = box->getRows();
  // Two classes of one category end up side by side in one row, in order of name; the six bricks
  // make four rows of 1, 1, 2 and 2.
  EXPECT_EQ(brickNames(rows.at(3)), (std::vector<std::string>{"PhysicalBrick.PopAlpha", "PhysicalBrick.PopBeta"}));
  EXPECT_EQ(brickNames(rows.at(2)), (std::vector<std::string>{"PhysicalBrick.PopDelta", "PhysicalBrick.PopEpsilon"}));
  EXPECT_EQ(rows.at(0)[0]->getWidth(), 800.0f);
  EXPECT_EQ(rows.at(0)[0]->getHeight(), 800.0f);
  EXPECT_EQ(box->getCursor().getRowLengths(), (std::vector<int>{1, 1, 2, 2}));
  // Without clearing, a second fill appends its rows again.
  box->populateBricks("Physical", paths, physical);
  EXPECT_EQ(box->getRows().size(), 8);
}

TEST_F(HoloTest, ComponentFillListsTheKindsFolderAndClearsFirst) {
  // This row must be gone after the component fill: if it stayed, "R0" would be listed twice
  // below.
  fill({1});
  box->populateComponents("Physical", physical);
  // Every class of the folder: the population set's rows and the grid's.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Armour", "Broken", "Drive", "Misc", "R0", "R1", "R2", "Weapons"}));
  const int before = box->getRows().size();
  box->populateComponents("Physical", physical);
  EXPECT_EQ(box->getRows().size(), before);
}

TEST_F(HoloTest, ABrickWithoutAMachineIsReportedAndLeftOut) {
  qvtest::AssertRecorder asserts;
  std::set<std::string> paths = files({"PopZeta"});
  // A class path with no file behind it: the assertion fires for it, and the fill still goes on to
  // deliver PopZeta.
  paths.insert("Components/Physical/NoSuchClass.vmf");
  box->populateBricks("Physical", paths, physical);
  EXPECT_TRUE(asserts.fired("vm != NULL"));
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Armour"}));
  EXPECT_EQ(brickNames(box->getRows().at(0)), (std::vector<std::string>{"PhysicalBrick.PopZeta"}));
}

TEST_F(HoloTest, PopulationLeavesTheSelectionAlone) {
  fill({3});
  box->select(1, 0, false);
  const std::string selected = box->getSelectedName();
  // The second fill runs on top of the first without clearing, and neither the cursor cell nor the
  // remembered name may change.
  fill({2});
  EXPECT_EQ(box->getSelectedName(), selected);
  EXPECT_EQ(cursor(), std::make_pair(1, 0));
}

TEST_F(HoloTest, SelectionAnnouncesAndClamps) {
  fill({3, 2});
  queuedEvents();
  // Row 1 has two bricks, so column 7 is clamped to 1. The event carries the column in x, the row
  // in y and the brick's name in s.
  box->select(7, 1, false);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  EXPECT_EQ(brick(1, 1).selects, 1);
  std::vector<Event> events = queuedEvents();
  ASSERT_EQ(typeNames(events), (std::vector<std::string>{"HoloSelectNotify"}));
  EXPECT_EQ(events[0].sender, "physHB");
  EXPECT_EQ(events[0].x, 1);
  EXPECT_EQ(events[0].y, 1);
  EXPECT_EQ(events[0].s, brick(1, 1).getName());
  // The cursor's own cell: nothing.
  box->select(1, 1, false);
  EXPECT_TRUE(queuedEvents().empty());
  // A negative column clears the selection, and both cursor coordinates become -1 although row 0
  // was asked for. The event names the brick that was selected until now.
  box->select(-1, 0, false);
  events = queuedEvents();
  ASSERT_EQ(typeNames(events), (std::vector<std::string>{"HoloUnselectNotify"}));
  EXPECT_EQ(events[0].s, brick(1, 1).getName());
  EXPECT_EQ(cursor(), std::make_pair(-1, -1));
  EXPECT_TRUE(box->getSelectedName().empty());
}

TEST_F(HoloTest, WithNoLegalBrickTheOldNameStays) {
  fill({2});
  box->select(0, 0, false);
  // Legality is read when the box filters, so the flags are changed first and filterLegalItems is
  // called after them.
  for (const auto& item : physical.made) item.second->authorized = false;
  box->filterLegalItems();
  EXPECT_EQ(box->getDisplayedBricks().size(), 0);
  queuedEvents();
  const std::string old = box->getSelectedName();
  // With no displayed brick to land on, the call gives up the old selection and announces that,
  // but getSelectedName still answers the old name.
  box->select(1, 0, false);
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"HoloUnselectNotify"}));
  EXPECT_EQ(box->getSelectedName(), old);
  // With nothing selected, nothing at all.
  RCPtr<PhysicalHoloBox> other(new PhysicalHoloBox);
  other->select(0, 0, false);
  EXPECT_TRUE(queuedEvents().empty());
}

TEST_F(HoloTest, FilterKeepsLegalBricksAndAnnounces) {
  fill({2, 1, 2});
  // Both flags are set before filtering, while the indices still mean the full rows. Row 1 loses
  // its only brick and vanishes; row 2 shrinks from two bricks to one, giving lengths 2 and 1.
  brick(0, 1).authorized = false;
  brick(1, 2).authorized = false;
  queuedEvents();
  box->filterLegalItems();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"R0", "R2"}));
  EXPECT_EQ(box->getCursor().getRowLengths(), (std::vector<int>{2, 1}));
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"ContentChange"}));
  // Found by name even while hidden.
  EXPECT_NE(box->componentWithName("PHYSHB"), nullptr);
  // Goes through the factory's own list, since brick() can no longer reach what the filter has
  // hidden.
  for (const auto& item : physical.made) {
    if (!item.second->authorized) {
      EXPECT_EQ(box->componentWithName(item.second->getName()), item.second.get());
    }
  }
}

// A name in other letter case finds the cursor's own cell, which select
// leaves alone.
TEST_F(HoloTest, SelectByNameFindsBricksInAnyLetterCase) {
  fill({3});
  box->selectByName(brick(2, 0).getName(), false);
  EXPECT_EQ(brick(2, 0).selects, 1);
  box->selectByName(brick(2, 0).getName(), false);
  EXPECT_EQ(brick(2, 0).selects, 1);
  std::string upper = brick(2, 0).getName();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  box->selectByName(upper, false);
  EXPECT_EQ(brick(2, 0).selects, 1);
  EXPECT_EQ(cursor(), std::make_pair(2, 0));
  // Moving away first makes the upper-case lookup a real change of cell, so the brick's count
  // rises from 1 to 2.
  box->select(0, 0, false);
  box->selectByName(upper, false);
  EXPECT_EQ(brick(2, 0).selects, 2);
  // An unknown name is not ignored: it clears the selection.
  box->selectByName("nothing", false);
  EXPECT_EQ(cursor(), std::make_pair(-1, -1));
}

TEST_F(HoloTest, ScrollRequestsMoveAbsoluteOrRelativeAndWaitForAGlide) {
  fill({12, 3, 4});
  // Without the trailing 1 the two numbers are an absolute cell, column 0 of row 2; with it, as in
  // the events below, they are steps from the cursor.
  Event scroll(EvDoHoloScroll, "", "physHB", 0, 2);
  box->handleEvent(scroll);
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  queuedEvents();
  // A glide runs: ignored.
  box->handleEvent(scroll = Event(EvDoHoloScroll, "", "physHB", 2, 0, 0, 1));
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  clock.advance(1000);
  // The same event as the ignored one now counts: from (0, 2), two columns on is (2, 2), inside
  // row 2's four bricks.
  box->handleEvent(scroll);
  EXPECT_EQ(cursor(), std::make_pair(2, 2));
  EXPECT_EQ(typeNames(queuedEvents()).front(), "HoloScrollUI");
  box->select(-1, -1, false);
  clock.advance(1000);
  // From a cleared cursor the step lands on (1, 1), not on the (0, 0) that counting from -1 would
  // give.
  box->handleEvent(scroll = Event(EvDoHoloScroll, "", "physHB", 1, 1, 0, 1));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(HoloTest, ScenarioChoiceRefiltersAndSelectsTheFirstCell) {
  fill({2, 2});
  // Both bricks of row 0 become illegal, so after the filter "R1" is the first row and the
  // selected cell (0, 0) lies in it.
  brick(0, 0).authorized = false;
  brick(1, 0).authorized = false;
  Event chosen(EvScenarioSelected);
  box->handleEvent(chosen);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"R1"}));
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(HoloTest, PressesNamingTheBoxClearOrStartADrag) {
  fill({12});
  box->select(3, 0, false);
  queuedEvents();
  // The last argument names what was pressed. The box's own name clears the selection on a left
  // press; a brick's name on a right press starts a drag.
  Event left(EvMouseDownLeftNotify, "", "", 0, 0, 0, 0, 0.0f, "physHB");
  box->handleEvent(left);
  EXPECT_EQ(cursor(), std::make_pair(-1, -1));
  box->select(3, 0, false);
  queuedEvents();

  // The end of the test reads the system pointer back from this video, so it has to be up before
  // the drag begins.
  qvtest::DummyVideo video;
  ASSERT_TRUE(video.up());
  SDLMouse* mouse = SDLMouse::getInstance();
  // Where the drag starts, and where the release must put the pointer back.
  mouse->setPosition(400, 140);
  MouseCursor::getInstance()->setVisible(true);
  Event right(EvMouseDownRightNotify, "", "", 0, 0, 0, 0, 0.0f, brick(3, 0).getName());
  box->handleEvent(right);
  EXPECT_TRUE(box->isScrolling());
  EXPECT_FALSE(MouseCursor::getInstance()->isVisible());
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"HoloScrollStartUI"}));
  // 160 pixels to the left are two cells (80 pixels each at 800 by 600).
  mouse->setPosition(240, 140);
  SDL_WarpMouse(240, 140);  // the player's hand
  Event move(EvMouseMove);
  EXPECT_TRUE(box->handleEvent(move));
  float sx = 0;
  float sz = 0;
  box->getCursor().getScroll(sx, sz);
  EXPECT_NEAR(sx, 2.0f, 1e-3f);
  Event notify(EvMouseUpRightNotify);
  Event up(EvMouseUpRight);
  EXPECT_TRUE(box->handleEvent(up));
  EXPECT_FALSE(box->isScrolling());
  EXPECT_TRUE(MouseCursor::getInstance()->isVisible());
  // The pointer goes back where the drag began, the system's with the game's.
  EXPECT_EQ(mouse->getAbsoluteX(), 400);
  EXPECT_EQ(qvtest::DummyVideo::pointer(), std::make_pair(400, 140));
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"HoloScrollCompletedUI"}));
  // With the drag over, an identical release is no longer taken, so it stays free for others.
  EXPECT_FALSE(box->handleEvent(up));
  // The notification ends a drag but is not taken.
  box->handleEvent(right);
  queuedEvents();
  EXPECT_FALSE(box->handleEvent(notify));
  EXPECT_FALSE(box->isScrolling());
}

TEST_F(HoloTest, UntargetedEventsGoToTheDisplayedBricks) {
  fill({2});
  // Only this brick accepts key presses, so a true result proves that the box offered the event to
  // its bricks.
  brick(1, 0).takes = EvKeyPress;
  Event key(EvKeyPress);
  EXPECT_TRUE(box->handleEvent(key));
  EXPECT_EQ(brick(1, 0).taken, 1);
  // An event addressed to another component is not offered to the bricks, so the count stays at 1.
  Event targeted(EvKeyPress, "", "elsewhere");
  box->handleComponentEvent(targeted);
  EXPECT_EQ(brick(1, 0).taken, 1);
}

}  // namespace
