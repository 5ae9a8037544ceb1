// The multi-line text box: its bars, row and page keys, Enter, and the
// bars and the model kept in step.

#include "WidgetFixture.h"
#include "gui/TextBoxUI.h"
#include "gui/vcScrollBar.h"
#include "util/RCPtr.h"

#include <SDL_keysym.h>

using qvtest::WidgetTest;

namespace {

struct TextBoxUITest : WidgetTest {
  // A box at the origin whose view holds the rows asked for.
  TextBoxUI* makeBox(int visibleRows, bool wrapped, const std::string& text = std::string()) {
    box = RCPtr<TextBoxUI>(new TextBoxUI(4000.0f, 3000.0f, 40, visibleRows, text, true, wrapped));
    box->setName("Box");
    box->setAlpha(1.0f);
    // The row height depends on the font the box has chosen, so it can be read only once the box
    // exists.
    const float rowHeight = Alphabet::getInstance()->cellHeight(box->getFontSize());
    const float barHeight = wrapped ? 0.0f : box->horizontalBar()->getHeight();
    // The extra half row keeps the division by the row height clear of rounding, so it gives
    // exactly the rows asked for. An unwrapped box also needs room for its horizontal bar; a
    // wrapped one has none, and its pointer is null.
    box->setSize(4000.0f, rowHeight * (static_cast<float>(visibleRows) + 0.5f) + barHeight);
    return box.get();
  }
  static std::string numberedRows(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "row " + std::to_string(i) + "\n";
    return text;
  }
  int cursorRow() const {
    int row = 0;
    int col = 0;
    box->getPeer().getCursor(&row, &col);
    return row;
  }

  // Holds the reference that keeps the box alive; makeBox returns a plain pointer without
  // ownership.
  RCPtr<TextBoxUI> box;
};

// Wrapped rows never need scrolling sideways, so no horizontal bar exists and callers must expect
// null.
TEST_F(TextBoxUITest, AWrappedBoxHasOnlyTheVerticalBarOverItsFullHeight) {
  makeBox(5, true);
  EXPECT_EQ(box->findPartByName("horizontal"), nullptr);
  ASSERT_NE(box->findPartByName("vertical"), nullptr);
  EXPECT_EQ(box->horizontalBar(), nullptr);
  vcScrollBar& bar = *box->verticalBar();
  EXPECT_EQ(bar.getHeight(), box->getHeight());
  EXPECT_EQ(bar.getPosition().point().x, box->getWidth() - bar.getWidth());
  // Parts are looked up by their short name, but the bar's own name carries the box's name in
  // front. The box was named after it was made, so the new name has to reach its bars.
  EXPECT_EQ(bar.getName(), "Box.vertical");
}

// Each bar is shortened by the other's thickness, so they do not overlap. The vertical axis of the
// screen is z here.
TEST_F(TextBoxUITest, AnUnwrappedBoxLeavesTheCornerFree) {
  makeBox(5, false);
  vcScrollBar& vertical = *box->verticalBar();
  vcScrollBar& horizontal = *box->horizontalBar();
  EXPECT_EQ(vertical.getHeight(), box->getHeight() - horizontal.getHeight());
  EXPECT_EQ(horizontal.getWidth(), box->getWidth() - vertical.getWidth());
  EXPECT_EQ(horizontal.getPosition().point().z, box->getHeight() - horizontal.getHeight());
  // A point inside the corner hits the box itself, not a bar.
  EXPECT_EQ(box->componentAt(box->getWidth() - 10.0f, box->getHeight() - 10.0f), "Box");
  EXPECT_EQ(box->componentAt(box->getWidth() - 10.0f, 10.0f), "Box.vertical");
}

// Page Down goes from row 0 to 10, the full height of the view, but Page Up goes back nine rows,
// to row 1. The view returns to row 0 because row 1 lies on the first page.
TEST_F(TextBoxUITest, PageDownMovesAPageAndPageUpOneRowLess) {
  makeBox(10, false, numberedRows(40));
  ASSERT_EQ(box->getPeer().getHeight(), 10);
  box->takeFocus();
  box->getPeer().setCursor(0, 0);
  EXPECT_TRUE(box->handleComponentEvent(key(SDLK_PAGEDOWN)));
  EXPECT_EQ(cursorRow(), 10);
  EXPECT_EQ(box->getPeer().scrollRow(), 10) << "the view turns a whole page";
  // Finding the text at position 0 with rfind checks that the view row starts with it; padding may
  // follow.
  EXPECT_EQ(box->getPeer().getVisibleRowText(0).rfind("row 10 ", 0), 0u);
  EXPECT_TRUE(box->handleComponentEvent(key(SDLK_PAGEUP)));
  EXPECT_EQ(cursorRow(), 1);
  EXPECT_EQ(box->getPeer().scrollRow(), 0);
  EXPECT_TRUE(box->handleComponentEvent(key(SDLK_DOWN, "", TextComponent::kShift)));
  // The cursor goes from the start of row 1 to the start of row 2, so the line break is selected
  // too.
  EXPECT_EQ(box->getPeer().getSelectedText(), "row 1\n");
  EXPECT_FALSE(box->handleComponentEvent(key(SDLK_F2)));
  // The last page stops at the end of the text.
  for (int page = 0; page < 5; ++page) box->handleComponentEvent(key(SDLK_PAGEDOWN));
  // The view stays filled: with 40 rows, the top row stops at 30.
  EXPECT_EQ(box->getPeer().scrollRow(), box->getPeer().rowCount() - 10);
}

TEST_F(TextBoxUITest, EnterBreaksTheRowAndCommitsAtOnceWithoutText) {
  makeBox(5, false, "leftright");
  box->takeFocus();
  box->getPeer().setCursor(0, 4);
  // Events left from making and focusing the box are cleared first, so the counts below are about
  // Enter alone.
  queued();
  delivered.events.clear();
  EXPECT_TRUE(box->handleComponentEvent(key(SDLK_RETURN)));
  // The commit reaches the receiver during the key event and does not wait in the queue. It
  // carries an empty string, so a receiver that wants the text must ask the box for it.
  ASSERT_EQ(delivered.events.size(), 1u);
  EXPECT_EQ(delivered.events[0].type, EvMajorChange);
  EXPECT_EQ(delivered.events[0].s, "");
  EXPECT_EQ(delivered.events[0].sender, "Box");
  EXPECT_EQ(box->getPeer().rowCount(), 2);
  EXPECT_EQ(box->getText(), "left\nright\n");
  EXPECT_TRUE(queued().empty()) << "no MinorChange";
}

TEST_F(TextBoxUITest, SetTextBreaksRowsAtBars) {
  makeBox(5, false);
  box->handleComponentEvent(textEvent(EvDoSetText, 0, "one|two"));
  // A bar in the event's text stands for a line break. The cursor ends on row 0, unlike after the
  // model's own setText, which leaves it at the end.
  EXPECT_EQ(box->getPeer().rowCount(), 2);
  EXPECT_EQ(cursorRow(), 0);
}

TEST_F(TextBoxUITest, TheVerticalBarScrollsWithoutMovingTheCursor) {
  makeBox(10, false, numberedRows(100));
  box->takeFocus();
  box->getPeer().setCursor(0, 0);
  // The cursor was set directly in the model, so the box must be told to bring its bars into line.
  box->viewChanged();
  // The target is in lower case although the box is called "Box": names are matched without regard
  // to case.
  Event drag(EvMajorChange, box->verticalBar()->getName(), "box");
  drag.f = 0.5f;
  EXPECT_TRUE(box->handleComponentEvent(drag));
  // Half of 100 rows is 50; one row of rounding is allowed.
  EXPECT_NEAR(box->getPeer().scrollRow(), 50, 1);
  EXPECT_EQ(cursorRow(), 0);
  EXPECT_TRUE(box->handleComponentEvent(key(SDLK_DOWN)));
  EXPECT_EQ(cursorRow(), 1);
  EXPECT_LE(box->getPeer().scrollRow(), 1) << "the view follows the cursor again";
  float first = 0.0f;
  float last = 0.0f;
  box->getPeer().getVerticalScrollFraction(&first, &last);
  EXPECT_FLOAT_EQ(box->verticalBar()->getThumbStart(), first);
  EXPECT_FLOAT_EQ(box->verticalBar()->getThumbEnd(), last);
}

// The target decides whether the box takes the event at all, the sender whether it scrolls. An
// event for another target is refused, while one from an unknown sender is taken without effect.
TEST_F(TextBoxUITest, ChangeEventsCountOnlyWhenAddressedToTheBox) {
  makeBox(10, false, numberedRows(100));
  const int top = box->getPeer().scrollRow();
  Event change(EvMinorChange, "Box.vertical", "Other");
  change.f = 0.5f;
  EXPECT_FALSE(box->handleComponentEvent(change));
  change.target = "Box";
  change.sender = "Somebody";
  EXPECT_TRUE(box->handleComponentEvent(change));
  EXPECT_EQ(box->getPeer().scrollRow(), top);
  change.sender = "BOX.HORIZONTAL";
  change.f = 0.0f;
  EXPECT_TRUE(box->handleComponentEvent(change));
}

// The step is 1 divided by the row count, so four rows give 0.25. With no rows it is 1, which
// avoids the division. It is brought up to date by draw, so the test must draw again after
// changing the text.
TEST_F(TextBoxUITest, DrawingSetsTheBarsStepToOneRowAndToTheWholeRangeWithoutRows) {
  makeBox(5, true);
  box->draw();
  EXPECT_FLOAT_EQ(box->verticalBar()->getFineStep(), 1.0f);
  box->setText("a|b|c|d");
  box->draw();
  EXPECT_FLOAT_EQ(box->verticalBar()->getFineStep(), 0.25f);
}

}  // namespace
