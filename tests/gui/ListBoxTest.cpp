// List boxes and radio menus: items, keys and colours, the searches, the
// scroll bar, and the mouse, keys and list events.

#include "WidgetFixture.h"
#include "gui/ListBox.h"
#include "gui/RadioMenu.h"
#include "gui/vcScrollBar.h"
#include "util/RCPtr.h"

#include <SDL_keysym.h>

using qvtest::WidgetTest;

namespace {

// Holds the list under test. A test calls makeList() first, since fill() and focus() go through
// the pointer it sets.
struct ListBoxTest : WidgetTest {
  // A list at the origin whose view holds the rows asked for.
  template <class T = ListBox>
  T* makeList(int visibleRows) {
    T* made = new T(2000.0f, 600.0f, 20, visibleRows);
    // The counted pointer keeps the object alive for the test; the raw pointer is returned just to
    // keep the type T, which the radio menu test needs.
    list = RCPtr<ListBox>(made);
    list->setName("List");
    list->setAlpha(1.0f);
    const float rowHeight = Alphabet::getInstance()->cellHeight(list->getFontSize());
    // Half a row more than asked for, so that rounding cannot cost the last row: for 3 rows the
    // height is 3.5 rows, and the view still holds 3.
    list->setSize(2000.0f, rowHeight * static_cast<float>(visibleRows) + rowHeight * 0.5f);
    return made;
  }
  void fill(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) list->addItem(text);
  }
  void focus() {
    list->takeFocus();
    // Drains whatever taking the focus posted, so a test sees only the events of its own keys.
    queued();
  }
  std::vector<std::pair<int, std::string>> indexAndKey(const std::vector<Event>& events) {
    std::vector<std::pair<int, std::string>> result;
    for (const Event& event : events) result.emplace_back(event.i, event.s);
    return result;
  }

  RCPtr<ListBox> list;
};

using Names = std::vector<std::string>;

TEST_F(ListBoxTest, ItemsAreRowsWithKeys) {
  makeList(3);
  fill({"a", "b"});
  EXPECT_EQ(list->getPeer().rowCount(), 2);
  EXPECT_EQ(list->selectedIndex(), 0);
  EXPECT_EQ(list->itemText(1), "b");
  // An index outside the items gives an empty string, for keys and texts alike.
  EXPECT_EQ(list->itemKey(5), "");
  EXPECT_EQ(list->itemText(-1), "");
  EXPECT_EQ(list->itemCount(), 2);
}

TEST_F(ListBoxTest, AnEmptyFirstItemStillGetsARowOfItsOwn) {
  makeList(3);
  fill({"", "b", ""});
  // An empty text must not be mistaken for a list without rows; if it were, the row count would
  // fall behind the item count.
  EXPECT_EQ(list->itemText(0), "");
  EXPECT_EQ(list->itemText(1), "b");
  EXPECT_EQ(list->getPeer().rowCount(), 3);
}

TEST_F(ListBoxTest, TheBarShowsWhileTheItemsOverflow) {
  makeList(3);
  ASSERT_EQ(list->getPeer().getHeight(), 3);
  fill({"one", "two", "three"});
  // Three items fill the three rows exactly, which is not yet an overflow.
  EXPECT_TRUE(list->scrollBar()->isHidden());
  list->addItem("four");
  EXPECT_FALSE(list->scrollBar()->isHidden());
  // Row 3 is below the view of rows 0 to 2, so selecting it scrolls by one.
  list->selectRow(3);
  ASSERT_EQ(list->getPeer().scrollRow(), 1);
  // The remaining three items fit again. The scroll position has to go back to 0, or the first one
  // would stay out of sight with no bar to reach it.
  list->deleteItem(0);
  EXPECT_TRUE(list->scrollBar()->isHidden());
  EXPECT_EQ(list->getPeer().scrollRow(), 0);
}

TEST_F(ListBoxTest, TheBarStepsOneRowAndTheWholeRangeWithoutRows) {
  makeList(3);
  list->draw();
  EXPECT_FLOAT_EQ(list->scrollBar()->getFineStep(), 1.0f);
  fill({"a", "b", "c", "d"});
  list->draw();
  // The step is one row as a share of all rows, 1 / 4. Without rows there is nothing to divide by,
  // and the step is the whole range, 1.
  EXPECT_FLOAT_EQ(list->scrollBar()->getFineStep(), 0.25f);
  // Index 0 each time, since the rest move up. No draw follows, so the deletion itself has to
  // bring the step up to date.
  for (int i = 0; i < 4; ++i) list->deleteItem(0);
  EXPECT_FLOAT_EQ(list->scrollBar()->getFineStep(), 1.0f);
}

TEST_F(ListBoxTest, DeletingKeepsOneRowPerItemAndMovesTheSelection) {
  makeList(5);
  fill({"a", "b", "c", "d"});
  list->selectItem(2);
  // "c" moves from index 2 to 1, and the selection has to move with it to stay on the same item.
  list->deleteItem(0);
  EXPECT_EQ(list->selectedText(), "c") << "an item above the selection goes";
  // The items are now b, c and d, so index 2 is "d", the last one.
  list->selectItem(2);
  ASSERT_EQ(list->selectedText(), "d");
  list->deleteItem(2);
  EXPECT_EQ(list->selectedIndex(), 0) << "the selected last item wraps to the first enabled one";
  EXPECT_EQ(list->itemCount(), 2);
  EXPECT_EQ(list->getPeer().rowCount(), 2);
  // The peer's text has one line per item, each with its newline; a leftover newline would shift
  // later rows against their items.
  EXPECT_EQ(list->getPeer().getText(), "b\nc\n");
  list->deleteItem(1);
  list->deleteItem(0);
  EXPECT_EQ(list->getPeer().rowCount(), 0);
  // Filling an emptied list again shows that no stray row was left at the top.
  list->addItem("again");
  EXPECT_EQ(list->getPeer().getText(), "again\n");
}

TEST_F(ListBoxTest, ItemColoursArePaletteBaseColoursOtherThanTheRowColours) {
  makeList(3);
  fill({"heading"});
  // 8 and 15 lie in the base range of 0 to 15 but are row colours; 40, -1 and 16 lie outside it. A
  // refused value leaves the item's colour, 13, as it was.
  for (int refused : {8, 15, 40, -1, 16}) {
    list->setItemColor(0, static_cast<signed char>(refused));
    EXPECT_EQ(list->itemColor(0), 13) << refused;
  }
  list->setItemColor(0, 2);
  EXPECT_EQ(list->itemColor(0), 2);
}

TEST_F(ListBoxTest, SearchesPassOverHeadingsAndWrap) {
  makeList(5);
  fill({"x", "y", "z"});
  list->setItemEnabled(0, false);
  // The result tells that an enabled item was found, not that it is the one asked for: the search
  // moves on from the disabled item 0 to item 1.
  EXPECT_TRUE(list->selectItem(0));
  EXPECT_EQ(list->selectedIndex(), 1);
  // Going back from the disabled item 0 wraps round to the last item.
  EXPECT_TRUE(list->selectBackward(0));
  EXPECT_EQ(list->selectedIndex(), 2);
  EXPECT_TRUE(list->selectItemWithKey("y"));
  // Keys match by case, and a failed search leaves the selection on "y".
  EXPECT_FALSE(list->selectItemWithKey("Y"));
  EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(ListBoxTest, TextSearchSkipsLeadingBlanksAndMatchesCase) {
  makeList(5);
  fill({"a", "B", "b", " b"});
  list->setItemEnabled(2, false);
  // "B" differs in case and "b" is disabled, so the search goes on to " b", which matches once its
  // blank is skipped.
  EXPECT_TRUE(list->selectTextForward(0, "b"));
  EXPECT_EQ(list->selectedIndex(), 3);
  EXPECT_FALSE(list->selectTextForward(0, "bb"));
}

TEST_F(ListBoxTest, AnEmptyListFindsNothing) {
  makeList(3);
  // With no items a wrapping search has nowhere to stop, so it must give up at once. The selected
  // index still reads 0, so it does not prove that an item exists.
  EXPECT_FALSE(list->selectForward(0));
  EXPECT_FALSE(list->selectBackward(0));
  EXPECT_FALSE(list->selectTextBackward(0, "a"));
  EXPECT_EQ(list->selectedIndex(), 0);
}

TEST_F(ListBoxTest, AddItemEventsSplitTheKeyAtTheFirstEquals) {
  makeList(3);
  // Only the first equals sign splits: the key is "k" and the text "v=w". Without one the whole
  // string serves as the key.
  EXPECT_TRUE(list->handleComponentEvent(textEvent(EvDoAddItem, 0, "k=v=w")));
  EXPECT_TRUE(list->handleComponentEvent(textEvent(EvDoAddItem, 0, "plain")));
  EXPECT_EQ(list->itemKey(0), "k");
  EXPECT_EQ(list->itemText(0), "v=w");
  EXPECT_EQ(list->itemKey(1), "plain");
  EXPECT_TRUE(list->handleComponentEvent(textEvent(EvDoDeleteItem, 0, "")));
  EXPECT_EQ(list->itemKey(0), "plain");
  EXPECT_TRUE(list->handleComponentEvent(textEvent(EvDoClear, 0, "")));
  EXPECT_EQ(list->itemCount(), 0);
}

TEST_F(ListBoxTest, SelectItemEventsCommitEvenWhenNothingIsFound) {
  makeList(5);
  fill({"head", "one", "two", "bee"});
  list->setItemEnabled(0, false);
  list->selectItem(3);
  // Drops the events of the selection just made, so that the next four belong to the select event
  // alone.
  queued();
  EXPECT_TRUE(list->handleComponentEvent(textEvent(EvDoSelectItem, 0, "", 0)));
  EXPECT_EQ(list->selectedIndex(), 1);
  const std::vector<Event> events = queued();
  // The first pair comes from moving the selection, the second from committing it. The MajorChange
  // carries the index, the text and the name of the list.
  EXPECT_EQ(typeNames(events), (Names{"SelectUI", "MinorChange", "SelectUI", "MajorChange"}));
  EXPECT_EQ(events[3].i, 1);
  EXPECT_EQ(events[3].s, "one");
  EXPECT_EQ(events[3].sender, "List");

  list->handleComponentEvent(textEvent(EvDoSelectItem, 0, "b", 1));
  EXPECT_EQ(list->selectedIndex(), 3);
  // Nothing matches "q", so the selection stays at 3, but a change is still posted.
  list->handleComponentEvent(textEvent(EvDoSelectItem, 0, "q", 1));
  EXPECT_EQ(list->selectedIndex(), 3);
  list->handleComponentEvent(textEvent(EvDoSelectItem, 0, "", -1));
  EXPECT_EQ(list->selectedIndex(), 2);
  // Three events with four posts each, 12 in all, the fruitless search included. A listener can
  // therefore get a MajorChange for an unchanged selection.
  EXPECT_EQ(queued().size(), 12u);
}

TEST_F(ListBoxTest, UpBelowAHeadingScrollsItIntoView) {
  makeList(3);
  fill({"Heading", "one", "two", "three", "four"});
  list->setItemEnabled(0, false);
  list->selectItem(1);
  // Puts the heading just out of view while the selection stays on the first entry.
  list->getPeer().scrollRows(1);
  ASSERT_EQ(list->getPeer().scrollRow(), 1);
  focus();
  // No entry lies above, so the selection stays and the view scrolls instead; otherwise the
  // heading could not be reached by keys. The change is posted all the same.
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_UP)));
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(list->getPeer().scrollRow(), 0);
  EXPECT_EQ(queuedNames(), (Names{"SelectUI", "MinorChange"}));
}

TEST_F(ListBoxTest, KeysMoveWithinTheEnds) {
  makeList(3);
  fill({"a", "b", "c", "d", "e", "f", "g"});
  focus();
  struct Case {
    int key;
    int mod;
    int expected;
  };
  // The cases run in order on one list, each starting where the last ended, so they cannot be
  // reordered. A page is the three visible rows: 1 + 3 = 4, then 4 + 3 = 7 stops at the last
  // index, 6.
  const Case cases[] = {
      {SDLK_DOWN, 0, 1},     {SDLK_PAGEDOWN, 0, 4},          {SDLK_PAGEDOWN, 0, 6}, {SDLK_DOWN, 0, 6},
      {SDLK_PAGEUP, 0, 3},   {SDLK_HOME, TextComponent::kControl, 0}, {SDLK_UP, 0, 0},
      {SDLK_END, TextComponent::kControl, 6},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(list->handleComponentEvent(key(c.key, "", c.mod)));
    EXPECT_EQ(list->selectedIndex(), c.expected) << "key " << c.key;
  }
  queued();
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_RETURN)));
  EXPECT_EQ(queuedNames(), (Names{"SelectUI", "MinorChange", "SelectUI", "MajorChange"}));
  // An unknown key is left to others, while Home without control is taken and answered with
  // KeyIgnoredUI.
  EXPECT_FALSE(list->handleComponentEvent(key(SDLK_F2)));
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_HOME)));
  EXPECT_EQ(queuedNames(), Names{"KeyIgnoredUI"}) << "line start needs control";
}

TEST_F(ListBoxTest, LineKeysOnAnEmptyList) {
  makeList(3);
  focus();
  // On an empty list the two keys differ: Home posts nothing, while End reports a change with
  // index 0 and an empty text.
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_HOME, "", TextComponent::kControl)));
  EXPECT_TRUE(queued().empty());
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_END, "", TextComponent::kControl)));
  const std::vector<Event> events = queued();
  EXPECT_EQ(typeNames(events), (Names{"SelectUI", "MinorChange"}));
  EXPECT_EQ(indexAndKey(events), (std::vector<std::pair<int, std::string>>{{0, ""}, {0, ""}}));
}

TEST_F(ListBoxTest, TypingJumpsToALetterSilently) {
  makeList(5);
  fill({"apple", "banana", "cherry"});
  EXPECT_FALSE(list->handleComponentEvent(key(SDLK_c, "c"))) << "not focused";
  focus();
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_c, "c")));
  EXPECT_EQ(list->selectedIndex(), 2);
  // A letter without a match is still taken and keeps the selection. Neither letter posts an
  // event, unlike the arrow keys.
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_q, "q")));
  EXPECT_EQ(list->selectedIndex(), 2);
  EXPECT_TRUE(queued().empty());
  // A digit does not search; it counts as an ignored key.
  EXPECT_TRUE(list->handleComponentEvent(key(SDLK_7, "7")));
  EXPECT_EQ(queuedNames(), Names{"KeyIgnoredUI"});
}

TEST_F(ListBoxTest, ClicksChooseEntriesButNotHeadings) {
  makeList(5);
  fill({"Heading", " entry"});
  list->setItemEnabled(0, false);
  list->selectItem(0);
  queued();
  // A press on an entry selects and commits it but returns false, so it is not used up. A press on
  // a heading or below the items returns true and leaves the selection alone.
  EXPECT_FALSE(list->handleComponentEvent(mouseAtCell(EvMouseDownLeft, *list, 1, 2)));
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(queuedNames(), (Names{"SelectUI", "MinorChange", "SelectUI", "MajorChange"}));
  EXPECT_TRUE(list->handleComponentEvent(mouseAtCell(EvMouseDownLeft, *list, 0, 2)));
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(queuedNames(), Names{"KeyIgnoredUI"});
  EXPECT_TRUE(list->handleComponentEvent(mouseAtCell(EvMouseDownLeft, *list, 3, 2))) << "below the items";
}

TEST_F(ListBoxTest, TheBarsMajorChangeScrollsTheList) {
  makeList(3);
  fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  Event change(EvMajorChange, "list.vertical", "other");
  // The position is a share of all rows, 0.5 * 10 = 5, and not of the 7 rows the view can scroll
  // by.
  change.f = 0.5f;
  EXPECT_FALSE(list->handleComponentEvent(change));
  EXPECT_EQ(list->getPeer().scrollRow(), 0);
  // The list is named "List", so the target is compared without regard to case.
  change.target = "LIST";
  EXPECT_TRUE(list->handleComponentEvent(change));
  EXPECT_EQ(list->getPeer().scrollRow(), 5);
}

TEST_F(ListBoxTest, RadioMenuHeadingsAndEntries) {
  RadioMenu* menu = makeList<RadioMenu>(5);
  // A text that starts with a blank is an entry, and one that does not is a heading. Adding "
  // Arena" therefore moves the selection from the heading to index 1.
  menu->addItem("Level 1");
  EXPECT_EQ(menu->selectedIndex(), 0) << "the first heading holds the selection until an entry comes";
  menu->addItem(" Arena");
  menu->addItem(" Maze");
  EXPECT_FALSE(menu->isItemEnabled(0));
  EXPECT_TRUE(menu->isItemEnabled(1));
  EXPECT_TRUE(menu->isItemEnabled(2));
  EXPECT_EQ(menu->selectedText(), " Arena");
  menu->handleComponentEvent(textEvent(EvDoAddItem, 0, "a=b=v"));
  EXPECT_EQ(menu->itemKey(3), "a");
  EXPECT_EQ(menu->itemText(3), "b=v");
  EXPECT_FALSE(menu->getDrawBorder());
  menu->takeFocus();
  // Even with the focus a radio menu leaves the arrow keys to others, unlike the plain list.
  EXPECT_FALSE(menu->handleComponentEvent(key(SDLK_DOWN)));
  EXPECT_EQ(menu->selectedIndex(), 1);
  menu->addItem("");
  EXPECT_TRUE(menu->isItemEnabled(4)) << "an empty text is an entry";
}

}  // namespace
