/*
 * Checks that a HoloScreenManager keeps a box of rows and the dropdown beside it in step. A
 * content change of the box refills the dropdown with the row names and marks the box's current
 * row. A pick in the dropdown becomes a scroll request addressed to the box, and the box's
 * selection notice moves the dropdown's mark. The fixture puts both components in a fresh tree and
 * lets the manager find them before a test sends its first event.
 */
#include "HoloFixture.h"
#include "TreeFixture.h"

#include "screens/HoloScreenManager.h"
#include "gui/DropdownList.h"
#include "util/XMsg.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The physical box "physHB" and its pick row in a tree of their own.
struct HoloScreenTest : qvtest::HoloTest {
  void SetUp() override {
    HoloTest::SetUp();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("Main");
    mode.addComponent(RCPtr<ConsoleComponent>(box.get()));
    pickRow = new DropdownList(2000.0f, 400.0f, 300.0f, 300.0f, 20, 10);
    pickRow->setName("physHBPickRow");
    mode.addComponent(RCPtr<ConsoleComponent>(pickRow));
    ASSERT_TRUE(screen.findComponents());
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    HoloTest::TearDown();
  }
  Event contentChange(const std::string& sender) { return Event(EvContentChange, sender); }
  std::vector<std::string> picks() const {
    std::vector<std::string> texts;
    for (int i = 0; i < pickRow->itemCount(); ++i) texts.push_back(pickRow->itemText(i));
    return texts;
  }

  ComponentTree* tree = nullptr;
  DropdownList* pickRow = nullptr;
  HoloScreenManager screen{"physHB"};
};

TEST_F(HoloScreenTest, PickRowListsTheRowsThroughTheCatalogue) {
  Event change = contentChange("physHB");
  EXPECT_FALSE(screen.handleEvent(change));
  EXPECT_TRUE(picks().empty());
  fill({2, 1, 3});
  box->select(0, 1, false);
  // The result is false even though the list was refilled, so the event stays open to other
  // handlers.
  EXPECT_FALSE(screen.handleEvent(change));
  EXPECT_EQ(picks(), (std::vector<std::string>{XMsg("R0").str(), XMsg("R1").str(), XMsg("R2").str()}));
  // The box was set to column 0, row 1, and the dropdown's index is that row.
  EXPECT_EQ(pickRow->selectedIndex(), 1);
  // Another letter case is another sender.
  pickRow->clear();
  Event other = contentChange("PHYSHB");
  screen.handleEvent(other);
  EXPECT_TRUE(picks().empty());
  EXPECT_FALSE(screen.findComponents());
}

TEST_F(HoloScreenTest, PickingARowScrollsTheBoxToIt) {
  fill({2, 1, 3});
  Event change = contentChange("physHB");
  screen.handleEvent(change);
  // Empties the queue of what the refill may have left, so the search below finds the pick's own
  // request.
  queuedEvents();
  // The last argument, 2, is the picked index. It comes back as y = 2 in the request, with x = 0
  // for the first column.
  Event picked(EvMajorChange, "physHBPickRow", "", 0, 0, 0, 2);
  screen.handleEvent(picked);
  // The tree delivers the request to the box, which moves to the row.
  std::vector<Event> events = queuedEvents();
  const auto request = std::find_if(events.begin(), events.end(),
                                    [](const Event& event) { return event.type == EvDoHoloScroll; });
  ASSERT_NE(request, events.end());
  EXPECT_EQ(request->target, "physHB");
  EXPECT_EQ(request->x, 0);
  EXPECT_EQ(request->y, 2);
  EXPECT_EQ(request->i, 0);
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  // The notice carries column 0 and row 2; the row becomes the dropdown's index.
  Event selected(EvHoloSelectNotify, "physHB", "", 0, 2);
  screen.handleEvent(selected);
  EXPECT_EQ(pickRow->selectedIndex(), 2);
}

}  // namespace
