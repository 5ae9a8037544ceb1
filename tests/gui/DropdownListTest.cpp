// Dropdown lists: the crosswise sizes, opening and closing, the field kept
// in step with the list, and keys passed to the list while focused.

#include "WidgetTreeFixture.h"
#include "gui/DropdownList.h"
#include "support/AssertHooks.h"

#include <SDL_keysym.h>

using qvtest::WidgetTreeTest;

namespace {

struct DropdownListTest : WidgetTreeTest {
  DropdownList* makeDropdown() {
    dropdown = add(new DropdownList(2000.0f, 1500.0f, 300.0f, 200.0f, 20, 5), "Choice", 100.0f, 100.0f, 2000.0f,
                   200.0f);
    deliverAll();
    return dropdown;
  }
  DropdownList* dropdown = nullptr;
};

TEST_F(DropdownListTest, TheButtonSizesLandCrosswise) {
  makeDropdown();
  Button& button = *dropdown->button();
  EXPECT_EQ(button.getWidth(), 200.0f);
  EXPECT_EQ(button.getHeight(), 300.0f);
  EXPECT_EQ(button.getPosition().point().x, 1800.0f);
  EXPECT_EQ(dropdown->getHeight(), 200.0f);
  EXPECT_EQ(dropdown->editField()->getWidth(), 1800.0f);
  EXPECT_TRUE(dropdown->listBox()->isHidden());
  EXPECT_EQ(button.getArrow(), 2);
}

TEST_F(DropdownListTest, OpeningAndClosingSetTheirOwnHeights) {
  makeDropdown();
  dropdown->setSize(2000.0f, 700.0f);
  dropdown->openList();
  EXPECT_EQ(dropdown->getHeight(), 1500.0f);
  EXPECT_FALSE(dropdown->listBox()->isHidden());
  // Below the top row, past the field's border, down to the open bottom.
  EXPECT_EQ(dropdown->listBox()->getPosition().point().z, 330.0f);
  EXPECT_EQ(dropdown->listBox()->getHeight(), 1170.0f);
  EXPECT_TRUE(dropdown->button()->isToggled());
  EXPECT_EQ(dropdown->button()->getArrow(), 1);
  dropdown->closeList();
  EXPECT_EQ(dropdown->getHeight(), 200.0f);
  EXPECT_TRUE(dropdown->listBox()->isHidden());
  EXPECT_FALSE(dropdown->button()->isToggled());
  // A layout gives the box of the open list: closed, the dropdown keeps
  // its row, and what lies below it is not covered.
  dropdown->setSize(2000.0f, 1500.0f);
  EXPECT_EQ(dropdown->getHeight(), 200.0f);
  EXPECT_EQ(dropdown->componentAt(500.0f, 1000.0f), "");
  dropdown->openList();
  dropdown->setSize(2000.0f, 300.0f);
  EXPECT_EQ(dropdown->getHeight(), 1500.0f);
}

TEST_F(DropdownListTest, AMissingListPartIsReportedAndLeftAlone) {
  makeDropdown();
  dropdown->removeComponent("listbox");
  qvtest::AssertRecorder asserts;
  dropdown->openList();
  dropdown->closeList();
  ASSERT_EQ(asserts.count(), 2u);
  EXPECT_EQ(asserts.assertions()[0].condition, "ecp");
  EXPECT_EQ(asserts.assertions()[0].line, 136);
  EXPECT_EQ(asserts.assertions()[1].line, 147);
  EXPECT_TRUE(dropdown->listBox()->isHidden());
}

TEST_F(DropdownListTest, TheFieldFollowsSelectionsThatSucceed) {
  makeDropdown();
  dropdown->addItem("a", "Alpha");
  dropdown->addItem("Beta");
  EXPECT_EQ(dropdown->editField()->getText(), "") << "adding leaves the field";
  EXPECT_TRUE(dropdown->selectItemWithKey("Beta"));
  EXPECT_EQ(dropdown->editField()->getText(), "Beta");
  EXPECT_FALSE(dropdown->selectItemWithText("Gamma"));
  EXPECT_EQ(dropdown->editField()->getText(), "Beta");
  EXPECT_EQ(dropdown->selectedKey(), "Beta");
  dropdown->selectItem(0);
  EXPECT_EQ(dropdown->editField()->getText(), "Alpha");
  dropdown->clear();
  EXPECT_EQ(dropdown->editField()->getText(), "");
  EXPECT_EQ(dropdown->itemCount(), 0);
}

TEST_F(DropdownListTest, TheFieldsOwnChangeIsNotEchoed) {
  makeDropdown();
  for (const char* sender : {"Choice.editfield", "Choice.button", "Stranger"}) {
    EXPECT_FALSE(dropdown->handleComponentEvent(Event(EvMinorChange, sender, "Choice"))) << sender;
  }
  EXPECT_TRUE(deliverAll().empty());
}

TEST_F(DropdownListTest, AFocusedOpenDropdownTakesEveryKey) {
  makeDropdown();
  for (const char* text : {"alpha", "beta", "gamma", "delta"}) dropdown->addItem(text);
  dropdown->takeFocus();
  deliverAll();
  ASSERT_TRUE(dropdown->hasFocus());
  ASSERT_EQ(dropdown->getHeight(), 1500.0f) << "taking the focus opens the list";
  std::vector<Event> minor;
  for (int i = 0; i < 3; ++i) {
    const std::vector<Event> events = send(key(SDLK_DOWN));
    for (const Event& event : ofType(events, EvMinorChange)) {
      // The owner's copies; the list's and the field's own are addressed
      // to the dropdown.
      if (event.target.empty()) minor.push_back(event);
    }
    ASSERT_TRUE(dropdown->hasFocus()) << "after key " << i;
  }
  EXPECT_EQ(dropdown->selectedIndex(), 3);
  EXPECT_EQ(dropdown->editField()->getText(), "delta");
  ASSERT_EQ(minor.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(minor[static_cast<size_t>(i)].sender, "Choice");
    EXPECT_EQ(minor[static_cast<size_t>(i)].i, i + 1);
  }
  std::vector<Event> chosen;
  for (const Event& event : ofType(send(key(SDLK_RETURN)), EvMajorChange)) {
    if (event.target.empty()) chosen.push_back(event);
  }
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].sender, "Choice");
  EXPECT_EQ(chosen[0].s, "delta");
  EXPECT_EQ(dropdown->getHeight(), 200.0f) << "choosing closes the list";
}

TEST_F(DropdownListTest, EscapeClosesAndKeepsTheFocus) {
  makeDropdown();
  dropdown->addItem("one");
  dropdown->takeFocus();
  deliverAll();
  EXPECT_TRUE(dropdown->handleComponentEvent(key(SDLK_ESCAPE)));
  EXPECT_EQ(dropdown->getHeight(), 200.0f);
  EXPECT_TRUE(dropdown->hasFocus());
  dropdown->loseFocus();
  EXPECT_FALSE(dropdown->handleComponentEvent(key(SDLK_DOWN)));
}

// The list follows the focus and the button as the command console's
// results do: another component's focus closes it, a part's reopens it.
TEST_F(DropdownListTest, TheButtonAndTheFocusOpenAndClose) {
  makeDropdown();
  dropdown->button()->setToggled(true);
  send(Event(EvMajorChange, "Choice.button", "Choice"));
  EXPECT_EQ(dropdown->getHeight(), 1500.0f);
  EXPECT_FALSE(dropdown->listBox()->isHidden());
  // Opened by its button, the list takes the keys (and is drawn over the
  // component that had them).
  EXPECT_TRUE(dropdown->hasFocus());
  send(Event(EvGotFocus, "SomethingElse"));
  EXPECT_EQ(dropdown->getHeight(), 200.0f);
  EXPECT_TRUE(dropdown->listBox()->isHidden());
  EXPECT_FALSE(dropdown->button()->isToggled());
  send(Event(EvGotFocus, "Choice.listbox"));
  EXPECT_EQ(dropdown->getHeight(), 1500.0f);
  dropdown->button()->setToggled(false);
  send(Event(EvMajorChange, "Choice.button", "Choice"));
  EXPECT_EQ(dropdown->getHeight(), 200.0f);
}

TEST_F(DropdownListTest, ListEventsGoToTheList) {
  makeDropdown();
  EXPECT_TRUE(dropdown->handleComponentEvent(Event(EvDoAddItem, "", "Choice", 0, 0, 0, 0, 0.0f, "k=Text")));
  EXPECT_EQ(dropdown->itemKey(0), "k");
  EXPECT_EQ(dropdown->itemText(0), "Text");
}

}  // namespace
