// The multi-line text model: rows with their terminators, the cursor and
// its clamping, scrolling, character offsets, the view rows, and editing
// and selection.

#include "TextModelHelpers.h"
#include "gui/TextBox.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qvtest::colorRowsOf;
using qvtest::CursorAt;
using qvtest::cursorOf;
using qvtest::indices;
using qvtest::Rows;
using qvtest::rowsOf;

// Every line ends in a break, so this gives exactly ten rows, not an empty eleventh one.
std::string tenRows() {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "row" + std::to_string(i) + "\n";
  return text;
}

}  // namespace

// Without rows there is nothing to index, so each query needs its own fallback: lengths and
// offsets are zero, the cursor is clamped to the origin, and view rows are made of padding alone.
TEST(TextBox, ANewModelHasNoRowsAndShowsBlankRows) {
  TextBox model(3, 5);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.getText(), "");
  EXPECT_EQ(model.rowLength(0), 0);
  model.setCursor(5, 5);
  EXPECT_EQ(cursorOf(model), CursorAt(0, 0));
  EXPECT_EQ(model.getVisibleRowText(0), "     ");
  // This is five characters of value 1, the default colour index, and not the digit '1'. Padding
  // takes that index, while getColorAt answers 0 where there is no character.
  EXPECT_EQ(model.getVisibleRowColors(0), std::string(5, 1));
  EXPECT_EQ(model.getColorAt(0, 0), 0);
  EXPECT_EQ(model.getSelectedText(), "");
}

// In this model both '\r' and '\n' end a row and stay stored in it. Reading the text back leaves
// out the '\r', so "a\r\nb" makes three rows but comes back as "a\nb\n". A last line without a
// terminator is given '\n'.
TEST(TextBox, SettingTheTextMakesOneRowPerLineAndPutsTheCursorAtTheEnd) {
  struct Case {
    std::string text;
    Rows rows;
    CursorAt cursor;
    std::string readBack;
  };
  const std::vector<Case> cases = {
      {"abc", {"abc\n"}, {0, 3}, "abc\n"},
      {"a\r\nb", {"a\r", "\n", "b\n"}, {2, 1}, "a\nb\n"},
      {"one\ntwo\n", {"one\n", "two\n"}, {1, 3}, "one\ntwo\n"},
      {"", {}, {0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextBox model(4, 10);
    // The model starts with other rows, a cursor and a selection, so the checks below also show
    // that setText replaces the rows and drops the selection.
    model.setText("old\ntext");
    model.setCursor(0, 1);
    model.setSelectionAnchor(1, 2);
    model.setText(c.text);
    EXPECT_EQ(rowsOf(model), c.rows);
    EXPECT_EQ(colorRowsOf(model).size(), c.rows.size());
    EXPECT_EQ(cursorOf(model), c.cursor);
    EXPECT_EQ(model.getText(), c.readBack);
    // A negative anchor row is how the model says that nothing is selected.
    EXPECT_LT(model.anchor().row, 0);
  }
}

// The first fraction is the top row divided by the row count, the last is the row after the view
// divided by the count, capped at 1. Ten rows, height 4 and top row 2 give 2/10 and 6/10. Three
// rows in a view of five would give 5/3, so the cap applies. Without rows the whole range is
// reported, since there is no count to divide by.
TEST(TextBox, ScrollFractionsDescribeTheRowsInView) {
  struct Case {
    int rows;
    int height;
    int scroll;
    float first;
    float last;
  };
  const std::vector<Case> cases = {
      {0, 4, 0, 0.0f, 1.0f}, {10, 4, 2, 0.2f, 0.6f}, {10, 4, 6, 0.6f, 1.0f}, {0, 0, 0, 0.0f, 1.0f},
      {3, 5, 0, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, height " << c.height << ", scroll " << c.scroll);
    TextBox model(c.height, 8);
    std::string text;
    for (int i = 0; i < c.rows; ++i) text += "x\n";
    model.setText(text);
    model.scrollRows(c.scroll);
    // The fractions depend on the top row, so this makes sure that the scroll was taken as asked
    // and not clamped.
    EXPECT_EQ(model.scrollRow(), c.scroll);
    float first = -1.0f, last = -1.0f;
    EXPECT_TRUE(model.getVerticalScrollFraction(&first, &last));
    EXPECT_FLOAT_EQ(first, c.first);
    EXPECT_FLOAT_EQ(last, c.last);
  }
  TextBox model(4, 8);
  // Both results are optional: null pointers are skipped and the call still succeeds.
  EXPECT_TRUE(model.getVerticalScrollFraction(nullptr, nullptr));
}

// The longest row has length 0 here because terminators do not count, so a plain division would
// have a zero divisor. The answer must be the full range, also when the view has no width.
TEST(TextBox, RowsWithoutCharactersAreWhollyInViewAcross) {
  TextBox model(4, 8);
  model.setText("\n\n");
  float first = -1.0f, last = -1.0f;
  model.getHorizontalScrollFraction(&first, &last);
  EXPECT_EQ(first, 0.0f);
  EXPECT_EQ(last, 1.0f);
  model.setWidth(0);
  model.getHorizontalScrollFraction(&first, &last);
  EXPECT_EQ(last, 1.0f);
}

// A fraction is multiplied by the text's size and then clamped so that the view stays filled. For
// ten rows in a view of four, the last top row is 10 - 4 = 6: 0.5 gives row 5, while 1.0 would
// give 10 and is held at 6. Relative scrolling has the same limits.
TEST(TextBox, ScrollingStaysWithinTheText) {
  TextBox model(4, 4);
  model.setText(tenRows());
  model.setVerticalScrollFraction(0.5f);
  EXPECT_EQ(model.scrollRow(), 5);
  model.setVerticalScrollFraction(1.0f);
  EXPECT_EQ(model.scrollRow(), 6);
  model.setVerticalScrollFraction(-2.0f);
  EXPECT_EQ(model.scrollRow(), 0);
  model.scrollRows(1);
  model.scrollRows(-3);
  EXPECT_EQ(model.scrollRow(), 0);
  model.scrollRows(1000);
  EXPECT_EQ(model.scrollRow(), 6);

  TextBox wide(4, 4);
  wide.setText("abcdefghi\nab");
  ASSERT_EQ(wide.longestRow(), 9);
  wide.setHorizontalScrollFraction(0.5f);
  // Half of nine columns is 4.5, cut down to 4. Below, 0.99 gives 8 and is held at 9 - 4 = 5, the
  // last column from which the view is still full.
  EXPECT_EQ(wide.scrollColumn(), 4);
  wide.setHorizontalScrollFraction(0.99f);
  EXPECT_EQ(wide.scrollColumn(), 5);

  TextBox small(5, 20);
  small.setText("a\nb");
  small.scrollRows(2);
  small.scrollColumns(3);
  small.setVerticalScrollFraction(0.9f);
  // Two rows in a view of five, and one column in a view of twenty, leave no room to scroll, so
  // every request ends at 0.
  EXPECT_EQ(small.scrollRow(), 0);
  EXPECT_EQ(small.scrollColumn(), 0);
}

// setCursor returns true when the cursor was already in view and false when it had to scroll.
// Going up to row 2 moves the view to row 0, not to row 2, because row 2 lies within the first
// five rows.
TEST(TextBox, ACursorOnTheFirstPageShowsTheTopOfTheText) {
  TextBox model(5, 8);
  model.setText(tenRows());
  model.scrollRows(3);
  ASSERT_EQ(model.scrollRow(), 3);
  EXPECT_FALSE(model.setCursor(2, 0));
  EXPECT_EQ(model.scrollRow(), 0);
  // Below the view it scrolls until the cursor is on the last row shown.
  EXPECT_FALSE(model.setCursor(8, 0));
  // The top row is 8 - 5 + 1 = 4, so rows 4 to 8 are shown and the move to row 6 below needs no
  // scrolling.
  EXPECT_EQ(model.scrollRow(), 4);
  EXPECT_TRUE(model.setCursor(6, 0));
  EXPECT_EQ(model.scrollRow(), 4);
}

// A view of four columns shows columns 0 to 3, yet a cursor at column 4, just after the last
// character shown, does not scroll. Column 5 does, and then the first column becomes 5 - 4 + 1 =
// 2, which puts the cursor on the last column shown.
TEST(TextBox, TheColumnJustAfterTheViewCountsAsVisible) {
  TextBox model(2, 4);
  model.setText("abcdefghij");
  EXPECT_TRUE(model.setCursor(0, 4));
  EXPECT_EQ(model.scrollColumn(), 0);
  EXPECT_FALSE(model.setCursor(0, 5));
  EXPECT_EQ(model.scrollColumn(), 2);
  EXPECT_FALSE(model.setCursor(0, 0));
  EXPECT_EQ(model.scrollColumn(), 0);
}

// A row's terminator is not a place for the cursor, so "ab\n" has columns 0 to 2. Right from
// column 2 goes to the start of the next row, left from column 0 to the end of the row before, and
// at either end of the text the cursor stays put.
TEST(TextBox, TheCursorWalksAcrossRowEndsAndStopsAtTheTextsEnds) {
  TextBox model(4, 8);
  model.setText("ab\ncd");
  struct Step {
    CursorAt from;
    bool right;
    CursorAt to;
  };
  const std::vector<Step> steps = {
      {{0, 0}, false, {0, 0}}, {{1, 2}, true, {1, 2}}, {{0, 2}, true, {1, 0}},
      {{1, 0}, false, {0, 2}}, {{0, 1}, true, {0, 2}}, {{1, 1}, false, {1, 0}},
  };
  for (const Step& s : steps) {
    model.setCursor(s.from.first, s.from.second);
    if (s.right) {
      model.cursorRight();
    } else {
      model.cursorLeft();
    }
    EXPECT_EQ(cursorOf(model), s.to) << s.from.first << "," << s.from.second << (s.right ? " right" : " left");
  }
  model.setCursor(7, 9);
  // The row is clamped first and the column then to the length of that row, which gives the end of
  // "cd".
  EXPECT_EQ(cursorOf(model), CursorAt(1, 2));
  model.setCursor(-3, -1);
  EXPECT_EQ(cursorOf(model), CursorAt(0, 0));
}

TEST(TextBox, OffsetsCountTheLineBreaksButNotTheSoftBreaks) {
  TextBox model(4, 8);
  model.setText("ab\ncd\r");
  model.setCursor(1, 1);
  // Row 0 counts as three, two characters and its line break, and the cursor's column adds one.
  EXPECT_EQ(model.getCursorOffset(), 4);
  model.setCursor(0, 0);
  model.setCursorOffset(4);
  EXPECT_EQ(cursorOf(model), CursorAt(1, 1));
  // Just after a line break the walk stops on the row before it.
  model.setCursorOffset(3);
  EXPECT_EQ(cursorOf(model), CursorAt(0, 3));
  model.setCursorOffset(100);
  // An offset beyond the text ends after the last character, before the soft break.
  EXPECT_EQ(cursorOf(model), CursorAt(1, 2));
}

// The view shows columns 2 to 4. Row 1 has only its terminator there, which is shown as a blank,
// and a row that does not exist is padded in the same way, so each view row is exactly as wide as
// the view.
TEST(TextBox, ViewRowsAreCutToTheViewAndPadded) {
  TextBox model(2, 3);
  model.setText("abcdef\nab\n");
  model.scrollColumns(2);
  ASSERT_EQ(model.scrollColumn(), 2);
  EXPECT_EQ(model.getVisibleRowText(0), "cde");
  EXPECT_EQ(model.getVisibleRowText(1), "   ");
  EXPECT_EQ(model.getVisibleRowColors(1), std::string(3, 1));
  EXPECT_EQ(model.getVisibleRowText(5), "   ");
}

// Editing: the same selection made from either end, and the mended
// selections that end on the row after the last one.

TEST(TextBox, ASelectionRunsFromTheSmallerPositionWhicheverEndIsTheCursor) {
  // Each pair holds the anchor first and the cursor second; both describe the same range, so all
  // results below must agree.
  const std::vector<std::pair<CursorAt, CursorAt>> ends = {{{0, 1}, {1, 1}}, {{1, 1}, {0, 1}}};
  for (const auto& e : ends) {
    SCOPED_TRACE(testing::Message() << "anchor row " << e.first.first);
    TextBox model(4, 8);
    model.setText("ab\ncd\n");
    model.setCursor(e.second.first, e.second.second);
    model.setSelectionAnchor(e.first.first, e.first.second);
    // The end position is not part of the selection: it takes 'b' and the line break of row 0, and
    // 'c' but not 'd' of row 1.
    EXPECT_EQ(model.getSelectedText(), "b\nc");
    EXPECT_TRUE(model.isSelected(0, 2));
    EXPECT_FALSE(model.isSelected(1, 1));

    EXPECT_TRUE(model.setSelectionColor(5));
    // Colours are kept per character, terminators included. In row 0 the 'b' and the break change,
    // in row 1 only the 'c'.
    EXPECT_EQ(colorRowsOf(model), (Rows{indices("155"), indices("511")}));
    EXPECT_EQ(rowsOf(model), (Rows{"ab\n", "cd\n"}));

    model.deleteSelection();
    // Since the break of row 0 was selected, what is left of both rows is joined. The colours are
    // cut at the same places, so no 5 remains.
    EXPECT_EQ(rowsOf(model), Rows{"ad\n"});
    EXPECT_EQ(colorRowsOf(model), Rows{indices("111")});
    EXPECT_EQ(cursorOf(model), CursorAt(0, 1));
    EXPECT_LT(model.anchor().row, 0);
  }
}

// A selection whose anchor equals the cursor is still active, which differs from having none:
// setting a colour then succeeds although no character changes, and deleting only ends the
// selection.
TEST(TextBox, AnEmptySelectionDeletesNothingAndTakesNoColour) {
  TextBox model(4, 8);
  model.setText("ab\ncd\n");
  EXPECT_FALSE(model.setSelectionColor(5));
  model.setCursor(0, 1);
  model.startSelection();
  model.setCursor(1, 0);
  // A second start while a selection is active leaves the anchor where it was; only after
  // clearSelection does it take the cursor's position.
  model.startSelection();
  EXPECT_EQ(model.anchor(), (TextBox::Cell{0, 1}));
  model.clearSelection();
  model.startSelection();
  EXPECT_EQ(model.anchor(), (TextBox::Cell{1, 0}));
  // Colour 0 is refused even with a selection active.
  EXPECT_FALSE(model.setSelectionColor(0));
  EXPECT_TRUE(model.setSelectionColor(5));
  EXPECT_EQ(colorRowsOf(model), (Rows{indices("111"), indices("111")}));
  model.deleteSelection();
  EXPECT_EQ(rowsOf(model), (Rows{"ab\n", "cd\n"}));
  EXPECT_LT(model.anchor().row, 0);
}

TEST(TextBox, ASelectionEndingAfterTheLastRowTakesTheRestOfTheText) {
  qvtest::AssertRecorder asserts;
  TextBox model(4, 8);
  model.setText("a\nb\nc\n");
  model.setCursor(2, 0);
  model.setSelectionAnchor(7, 4);
  // The position (7, 4) is mended to the start of the row after the last one. As an exclusive end
  // it covers the last row with its terminator, but code that uses it must not index that row.
  EXPECT_EQ(model.anchor(), (TextBox::Cell{3, 0}));
  EXPECT_EQ(model.getSelectedText(), "c\n");
  EXPECT_TRUE(model.isSelected(2, 1));
  EXPECT_FALSE(model.isSelected(3, 0));
  EXPECT_TRUE(model.setSelectionColor(6));
  EXPECT_EQ(colorRowsOf(model), (Rows{indices("11"), indices("11"), indices("66")}));
  model.deleteSelection();
  // The selection covers all of row 2, so the row itself goes, along with its colour row. The
  // cursor's row no longer exists and moves to the last one left.
  EXPECT_EQ(rowsOf(model), (Rows{"a\n", "b\n"}));
  EXPECT_EQ(colorRowsOf(model).size(), 2u);
  EXPECT_EQ(cursorOf(model), CursorAt(1, 0));

  TextBox single(4, 8);
  single.setText("a\n");
  single.setCursor(0, 0);
  single.setSelectionAnchor(1, 0);
  single.deleteSelection();
  // Deleting the only row leaves a model without rows, not one with an empty row.
  EXPECT_EQ(single.rowCount(), 0);
  EXPECT_EQ(cursorOf(single), CursorAt(0, 0));
  EXPECT_EQ(single.getText(), "");

  // Cut inside its row, the start row keeps its terminator.
  TextBox partial(4, 8);
  partial.setText("abc\nd\n");
  partial.setCursor(0, 1);
  partial.setSelectionAnchor(2, 0);
  EXPECT_EQ(partial.getSelectedText(), "bc\nd\n");
  partial.deleteSelection();
  EXPECT_EQ(rowsOf(partial), Rows{"a\n"});
  EXPECT_EQ(cursorOf(partial), CursorAt(0, 1));
  EXPECT_EQ(asserts.count(), 0u);
}

// Each case sets the text and cursor, runs one edit and compares rows and cursor. A break cuts the
// row in two: the first part ends in the character typed, the second keeps the old terminator, so
// "1\n2\r3" after "ab" gives "ab1\n", "2\r" and "3\n". A character typed into a model without rows
// makes a row with a soft break, while insertText gives it a line break.
TEST(TextBox, EditsChangeRowsColoursAndTheCursorTogether) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: a model without rows
    CursorAt at;
    std::function<void(TextBox&)> edit;
    Rows rows;
    CursorAt cursor;
  };
  const std::string longRow(1500, 'q');
  const std::vector<Case> cases = {
      {"x into nothing", nullptr, {0, 0}, [](TextBox& m) { m.insertChar('x'); }, {"x\r"}, {0, 1}},
      {"line break into nothing", nullptr, {0, 0}, [](TextBox& m) { m.insertChar('\n'); }, {"\n"}, {0, 0}},
      {"line break in a row", "ab\n", {0, 1}, [](TextBox& m) { m.insertChar('\n'); }, {"a\n", "b\n"}, {1, 0}},
      {"soft break in a row", "ab\n", {0, 2}, [](TextBox& m) { m.insertChar('\r'); }, {"ab\r", "\n"}, {1, 0}},
      {"word", "ab\n", {0, 1}, [](TextBox& m) { m.insertText("xyz"); }, {"axyzb\n"}, {0, 4}},
      {"two lines", "ab\n", {0, 1}, [](TextBox& m) { m.insertText("x\ny"); }, {"ax\n", "yb\n"}, {1, 1}},
      {"ending in a break", "ab\n", {0, 1}, [](TextBox& m) { m.insertText("x\n"); }, {"ax\n", "b\n"}, {1, 0}},
      {"three lines", "ab\n", {0, 2}, [](TextBox& m) { m.insertText("1\n2\r3"); }, {"ab1\n", "2\r", "3\n"}, {2, 1}},
      {"text into nothing", nullptr, {0, 0}, [](TextBox& m) { m.insertText("abc"); }, {"abc\n"}, {0, 3}},
      {"nothing", "ab\n", {0, 1}, [](TextBox& m) { m.insertText(""); }, {"ab\n"}, {0, 1}},
      {"delete at the end", "ab\ncd\n", {1, 2}, [](TextBox& m) { m.deleteChar(false); }, {"ab\n", "cd\n"}, {1, 2}},
      {"backspace at the start", "ab\ncd\n", {0, 0}, [](TextBox& m) { m.deleteChar(true); }, {"ab\n", "cd\n"}, {0, 0}},
      {"backspace joins", "ab\ncd\n", {1, 0}, [](TextBox& m) { m.deleteChar(true); }, {"abcd\n"}, {0, 2}},
      {"delete joins", "ab\ncd\n", {0, 2}, [](TextBox& m) { m.deleteChar(false); }, {"abcd\n"}, {0, 2}},
      {"backspace", "abc\n", {0, 2}, [](TextBox& m) { m.deleteChar(true); }, {"ac\n"}, {0, 1}},
      {"break in a long row", "x\n", {0, 0},
       [&longRow](TextBox& m) {
         // This replaces the table's short text, so the break falls far into a long row and has to
         // carry 300 characters and the terminator over to the new one.
         m.setText(longRow);
         m.setCursor(0, 1200);
         m.insertChar('\n');
       },
       {longRow.substr(0, 1200) + "\n", longRow.substr(1200) + "\n"}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::AssertRecorder asserts;
    TextBox model(4, 8);
    if (c.text != nullptr) model.setText(c.text);
    model.setCursor(c.at.first, c.at.second);
    c.edit(model);
    EXPECT_EQ(rowsOf(model), c.rows);
    const Rows colors = colorRowsOf(model);
    // The loop indexes the expected rows by the colour rows, so a different count must stop the
    // test here.
    ASSERT_EQ(colors.size(), c.rows.size());
    // Each character, the terminator too, needs exactly one colour; an edit that changed only one
    // of the two would put later colours on the wrong characters.
    for (size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i].size(), c.rows[i].size()) << "row " << i;
    EXPECT_EQ(cursorOf(model), c.cursor);
    EXPECT_EQ(asserts.count(), 0u);
  }
  TextBox model(4, 8);
  model.insertChar('x');
  // The row is stored as "x\r", and the soft break is left out when the text is read.
  EXPECT_EQ(model.getText(), "x");
}

// insertText may handle whole pieces at once, but must leave the same rows, colours and cursor as
// repeated insertChar. The places cover the start, the inside and the end of a row.
TEST(TextBox, InsertingATextEqualsInsertingItsCharactersOneByOne) {
  const std::vector<std::string> texts = {"x", "xy z", "x\ny", "x\n", "\n\n", "a\rb\nc", "\r"};
  const std::vector<CursorAt> places = {{0, 0}, {0, 2}, {1, 0}, {1, 3}};
  for (const std::string& text : texts) {
    for (const CursorAt& at : places) {
      SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text) << " at " << at.first << ","
                                      << at.second);
      TextBox whole(4, 8), single(4, 8);
      for (TextBox* m : {&whole, &single}) {
        m->setText("abcd\nefg\n");
        // The text already there has colour 1, so a different colour for new characters makes a
        // misplaced colour show up in the comparison.
        m->setColor(3);
        m->setCursor(at.first, at.second);
      }
      whole.insertText(text);
      for (char c : text) single.insertChar(c);
      EXPECT_EQ(rowsOf(whole), rowsOf(single));
      EXPECT_EQ(colorRowsOf(whole), colorRowsOf(single));
      EXPECT_EQ(cursorOf(whole), cursorOf(single));
    }
  }
}

TEST(TextBox, NewTextTakesTheChosenColourOrTheColourAtTheCursor) {
  TextBox model(4, 8);
  model.setText("ab");
  model.setCursor(0, 1);
  model.setColor(7);
  model.insertText("xy");
  // The 'x' and 'y' take 7 between the old 'a' and 'b', and the last digit belongs to the
  // terminator.
  EXPECT_EQ(colorRowsOf(model), Rows{indices("17711")});
  model.setCursor(0, 2);
  // Colour 0 means taking the colour at the cursor, here that of the 'y' at column 2.
  model.setColor(0);
  EXPECT_EQ(model.color(), 7);
  model.setCursor(0, 4);
  // Column 4 of "axyb\n" is the terminator, which has a colour of its own; column 5 is past the
  // row and gives 0.
  EXPECT_EQ(model.getColorAtCursor(), 1);
  EXPECT_EQ(model.getColorAt(0, 5), 0);
  EXPECT_EQ(model.getColorAt(0, -1), 0);
  // The colour found at the cursor stays for later insertions.
  model.setCursor(0, 1);
  model.insertChar('z');
  EXPECT_EQ(colorRowsOf(model), Rows{indices("177711")});

  TextBox empty(4, 8);
  empty.setColor(0);
  // With no character to take a colour from, the default index 1 is used.
  EXPECT_EQ(empty.color(), 1);
}

TEST(TextBox, InsertingReplacesTheSelection) {
  TextBox model(4, 8);
  model.setText("abc\ndef\n");
  model.setCursor(0, 1);
  model.setSelectionAnchor(1, 1);
  // The selection is deleted before the new text is looked at, so even an empty text removes
  // "bc\nd" and joins the rows.
  model.insertText("");
  EXPECT_EQ(rowsOf(model), Rows{"aef\n"});
  model.setSelectionAnchor(0, 3);
  model.insertChar('Z');
  // The selection runs from the cursor left at column 1 to column 3, so 'Z' replaces "ef".
  EXPECT_EQ(rowsOf(model), Rows{"aZ\n"});
  EXPECT_EQ(cursorOf(model), CursorAt(0, 2));
}
