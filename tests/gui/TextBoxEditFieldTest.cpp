// The single-line text model: one row without line ends, a horizontal
// scroll that keeps the cursor in view, and the single-row forms of the
// vertical operations.

#include "TextModelHelpers.h"
#include "gui/TextBoxEditField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::CursorAt;
using qvtest::cursorOf;
using qvtest::indices;

// Neighbouring letters differ, so a view that starts one column off shows a different text. After
// z it starts again at a.
std::string letters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace

TEST(TextBoxEditField, OnlyTheFirstLineThatIsNotEmptyEntersTheField) {
  struct Case {
    std::string text;
    std::string kept;
  };
  // A carriage return ends a line by itself, so "\r\rx\ry" has two empty lines before "x". Text
  // made of line ends alone leaves the field empty.
  const std::vector<Case> cases = {
      {"\n\nabc\ndef", "abc"}, {"\n\r\n", ""}, {"plain", "plain"}, {"\r\rx\ry", "x"}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    TextBoxEditField field(10);
    field.setText("old");
    // An anchor is set in the old text to show that replacing the text drops the selection and
    // puts the cursor at the new end.
    field.setSelectionAnchor(0, 1);
    field.setText(c.text);
    EXPECT_EQ(field.getText(), c.kept);
    EXPECT_EQ(field.colors().size(), c.kept.size());
    EXPECT_EQ(cursorOf(field), CursorAt(0, static_cast<int>(c.kept.size())));
    EXPECT_EQ(field.anchorColumn(), -1);
  }
}

TEST(TextBoxEditField, InsertionsStopAtTheFirstLineEnd) {
  TextBoxEditField field(10);
  field.insertText("a\nb");
  EXPECT_EQ(field.getText(), "a");
  field.insertText("\n\n");
  field.insertChar('\n');
  field.insertChar('\r');
  EXPECT_EQ(field.getText(), "a");
  EXPECT_EQ(cursorOf(field), CursorAt(0, 1));
  field.setCursor(0, 0);
  // Text goes in at the cursor, which ends up behind it: two characters inserted at column 0 give
  // column 2.
  field.insertText("xy");
  EXPECT_EQ(field.getText(), "xya");
  EXPECT_EQ(cursorOf(field), CursorAt(0, 2));
}

TEST(TextBoxEditField, TheViewFollowsTheCursorAcrossALongText) {
  TextBoxEditField field(10);
  const std::string text = letters(25);
  field.setText(text);
  EXPECT_FALSE(field.makeCursorVisible());
  // The cursor stands behind the last letter, at column 25. In a view of 10 columns the first is
  // then 25 - 9 = 16.
  EXPECT_EQ(field.firstColumn(), 16);
  // Nine letters are left from column 16 on; the blank fills the tenth column, where the cursor
  // stands, and has colour 1 like the text.
  EXPECT_EQ(field.getVisibleRowText(0), text.substr(16) + " ");
  EXPECT_EQ(field.getVisibleRowColors(0), std::string(9, 1) + std::string(1, 1));
  int row = -1, col = -1;
  field.getCursorInView(&row, &col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 9);
  // Row 3 becomes row 0. Column 20 is inside the view from 16 to 25 and gives true; column 2 is
  // outside it, gives false and moves the view to start there.
  EXPECT_TRUE(field.setCursor(3, 20));
  EXPECT_FALSE(field.setCursor(0, 2));
  EXPECT_EQ(field.firstColumn(), 2);
  // The column counts from the left edge of the view: 2 + 4 = 6.
  field.setCursorInView(0, 4);
  EXPECT_EQ(cursorOf(field), CursorAt(0, 6));
  field.scrollColumns(100);
  // Scrolling stops with the end of the text at the left edge, where the cursor can still stand.
  EXPECT_EQ(field.firstColumn(), 25);
  field.scrollColumns(-100);
  EXPECT_EQ(field.firstColumn(), 0);
}

TEST(TextBoxEditField, TheSelectionCoversTheColumnsFromTheSmallerEnd) {
  TextBoxEditField field(10);
  field.setText("abcdefg");
  field.setCursor(0, 5);
  field.setSelectionAnchor(0, 2);
  EXPECT_EQ(field.getSelectedText(), "cde");
  const char bit = static_cast<char>(TextBoxPeerImpl::getSelectionBit());
  std::string expected(10, 1);
  // The cursor's column 5 is not part of the selection. The selection is marked by a bit added to
  // the colour, which stays readable under it.
  for (int i = 2; i <= 4; ++i) expected[static_cast<size_t>(i)] = static_cast<char>(1 | bit);
  EXPECT_EQ(field.getVisibleRowColors(0), expected);
  EXPECT_TRUE(field.setSelectionColor(9));
  EXPECT_EQ(field.colors(), indices("1199911"));
  field.deleteSelection();
  EXPECT_EQ(field.getText(), "abfg");
  // The cursor moves from 5 to the smaller end of what was removed.
  EXPECT_EQ(cursorOf(field), CursorAt(0, 2));
  EXPECT_FALSE(field.setSelectionColor(9));
  field.setSelectionAnchor(0, 99);
  // The anchor is limited to the four characters that are left.
  EXPECT_EQ(field.anchorColumn(), 4);
}

TEST(TextBoxEditField, DeletingAtTheEndsOfTheTextRemovesNothing) {
  TextBoxEditField field(10);
  field.setText("abc");
  // false deletes the character at the cursor and true the one before it. The cursor is at the end
  // here, so there is nothing to remove.
  field.deleteChar(false);
  field.setCursor(0, 0);
  field.deleteChar(true);
  EXPECT_EQ(field.getText(), "abc");
  field.setCursor(0, 2);
  // From "abc" with the cursor at 2 this removes the b and moves the cursor to 1, where the next
  // call removes the c.
  field.deleteChar(true);
  field.deleteChar(false);
  EXPECT_EQ(field.getText(), "a");
}

TEST(TextBoxEditField, TheVerticalOperationsKeepToOneRow) {
  TextBoxEditField field(10);
  field.setText(letters(30));
  float first = -1.0f, last = -1.0f;
  // The fractions cover everything even though 30 letters do not fit into 10 columns, so they do
  // not tell how far the field is scrolled.
  EXPECT_TRUE(field.getHorizontalScrollFraction(&first, &last));
  EXPECT_EQ(first, 0.0f);
  EXPECT_EQ(last, 1.0f);
  // A caller that needs one of the two fractions may pass null for the other.
  EXPECT_TRUE(field.getVerticalScrollFraction(&first, nullptr));
  // A width of 0 is ignored and the old one stays.
  field.setWidth(0);
  EXPECT_EQ(field.getWidth(), 10);
  field.setWidth(4);
  EXPECT_EQ(field.getWidth(), 4);
  field.setHeight(4);
  EXPECT_EQ(field.getHeight(), 1);
  EXPECT_EQ(field.rowCount(), 1);
  EXPECT_EQ(field.rowLength(0), 30);
  EXPECT_EQ(field.rowLength(1), 0);
  field.scrollRows(5);
  EXPECT_EQ(field.scrollRow(), 0);
}

TEST(TextBoxEditField, AColourOfZeroAtTheEndStaysZero) {
  TextBoxEditField field(10);
  field.setText("ab");
  field.setColor(0);
  EXPECT_EQ(field.color(), 0);
  // At the end of the text a colour of 0 is kept and given to the new character.
  field.insertText("c");
  EXPECT_EQ(field.colors(), indices("110"));
  field.setCursor(0, 0);
  field.setColor(0);
  // Before existing text a colour of 0 is not kept: it reads as 1, which is also the colour of the
  // character at the cursor.
  EXPECT_EQ(field.color(), 1);
  field.setColor(6);
  field.insertChar('z');
  EXPECT_EQ(field.colors(), indices("6110"));
  // The text has four characters, so columns 4 and -1 are outside it and give 0.
  EXPECT_EQ(field.getColorAt(0, 4), 0);
  EXPECT_EQ(field.getColorAt(0, -1), 0);
}
