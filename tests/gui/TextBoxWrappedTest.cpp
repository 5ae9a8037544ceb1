// Word wrapping: rows cut between words at the view's width, long words
// cut inside, re-flow after edits, and narrow views that still wrap.

#include "TextModelHelpers.h"
#include "gui/TextBoxWrapped.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::colorRowsOf;
using qvtest::CursorAt;
using qvtest::cursorOf;
using qvtest::indices;
using qvtest::Rows;
using qvtest::rowsOf;

}  // namespace

// One column of the width is kept back, so at width 8 a long word is cut after seven characters
// and its soft break makes eight. Unlike the plain model, "\r\n" counts as a single line break
// here.
TEST(TextBoxWrapped, SettingTheTextWrapsItAtTheWidth) {
  struct Case {
    int width;
    std::string text;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {8, "hello world", {"hello \r", "world\n"}},
      {8, "abcdefghijklmnop", {"abcdefg\r", "hijklmn\r", "op\n"}},
      // The blanks after a word that fills the line stay on its row.
      {8, "abcdefg  hi", {"abcdefg  \r", "hi\n"}},
      {8, "one\n\ntwo three four", {"one\n", "\n", "two \r", "three \r", "four\n"}},
      {8, "a\r\nb", {"a\n", "b\n"}},
      {20, "short\nrows", {"short\n", "rows\n"}},
      {8, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextBoxWrapped model(5, c.width);
    model.setText(c.text);
    EXPECT_EQ(rowsOf(model), c.rows);
    const Rows colors = colorRowsOf(model);
    // The loop uses the same index for both lists, so their sizes must match first.
    ASSERT_EQ(colors.size(), c.rows.size());
    for (size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(colors[i].size(), c.rows[i].size()) << "row " << i;
    // The cursor ends at the end of the last row, not past its terminator.
    const CursorAt end = c.rows.empty() ? CursorAt(0, 0)
                                        : CursorAt(static_cast<int>(c.rows.size()) - 1,
                                                   static_cast<int>(c.rows.back().size()) - 1);
    EXPECT_EQ(cursorOf(model), end);
  }
}

TEST(TextBoxWrapped, TheTextKeepsItsSoftBreaksAndItsColours) {
  TextBoxWrapped model(5, 8);
  model.setColor(7);
  model.setText("hello world");
  // The soft breaks stay in the text here, although the plain model leaves them out.
  EXPECT_EQ(model.getText(), "hello \rworld\n");
  // Wrapping keeps the characters' colours; the row ends it writes take 1.
  EXPECT_EQ(colorRowsOf(model), (Rows{indices("7777771"), indices("777771")}));
  model.setCursor(0, 4);
  model.setSelectionAnchor(1, 2);
  // The selection crosses the soft break but does not include it, so the copied text has no break
  // where the row was merely wrapped.
  EXPECT_EQ(model.getSelectedText(), "o wo");
}

// Seven columns hold "aa bbbb", and the blank after it may hang over. With the 'x' it needs eight,
// so "bbbb" moves on and in turn pushes "dd" down. The re-flow stops at the line break, so "ee ff"
// is left alone.
TEST(TextBoxWrapped, TypingIntoAFullRowMovesItsLastWordOnUntilALineEnds) {
  TextBoxWrapped model(5, 8);
  model.setText("aa bbbb cc dd\nee ff");
  ASSERT_EQ(rowsOf(model), (Rows{"aa bbbb \r", "cc dd\n", "ee ff\n"}));
  model.setCursor(0, 1);
  model.insertChar('x');
  EXPECT_EQ(rowsOf(model), (Rows{"axa \r", "bbbb cc \r", "dd\n", "ee ff\n"}));
  EXPECT_EQ(cursorOf(model), CursorAt(0, 2));
  // Taking the character away pulls the word back.
  model.deleteChar(true);
  EXPECT_EQ(rowsOf(model), (Rows{"aa bbbb \r", "cc dd\n", "ee ff\n"}));
  EXPECT_EQ(cursorOf(model), CursorAt(0, 1));
}

// The blank and "gh" make the text too long for one row. The cursor was set behind the 'h', and
// must follow it to row 1 instead of keeping its old row and column, or the next characters would
// land in the wrong place.
TEST(TextBoxWrapped, ACursorAtASoftBreakStaysWithItsText) {
  TextBoxWrapped model(5, 8);
  model.setText("abcdef");
  model.insertText(" gh");
  EXPECT_EQ(rowsOf(model), (Rows{"abcdef \r", "gh\n"}));
  EXPECT_EQ(cursorOf(model), CursorAt(1, 2));
  model.insertChar('\n');
  model.insertText("z");
  EXPECT_EQ(rowsOf(model), (Rows{"abcdef \r", "gh\n", "z\n"}));
  EXPECT_EQ(cursorOf(model), CursorAt(2, 1));
}

// Column 1 is the first place where backspace removes a character of the same row; at column 0 it
// would join rows. The re-flow that follows must leave the cursor at column 0.
TEST(TextBoxWrapped, ABackspaceAtTheSecondColumnRemovesTheFirstCharacter) {
  TextBoxWrapped model(5, 8);
  model.setText("abc");
  model.setCursor(0, 1);
  model.deleteChar(true);
  EXPECT_EQ(rowsOf(model), Rows{"bc\n"});
  EXPECT_EQ(cursorOf(model), CursorAt(0, 0));
}

// With one column kept back, these widths would leave no room for text, and wrapping could make no
// progress. At least one character is therefore put on each row, and an inserted one takes a row
// of its own.
TEST(TextBoxWrapped, ViewsNarrowerThanTwoColumnsTakeOneCharacterPerRow) {
  for (int width : {1, 0, -5}) {
    SCOPED_TRACE(width);
    TextBoxWrapped model(5, width);
    model.setText("abcdef");
    EXPECT_EQ(rowsOf(model), (Rows{"a\r", "b\r", "c\r", "d\r", "e\r", "f\n"}));
    model.setCursor(2, 0);
    model.insertChar('x');
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.getText(), "a\rb\rx\rc\rd\re\rf\n");
  }
}

// At width 4 each row takes three characters, so 40 make thirteen full rows and one with the last
// character: 14. The row sizes below include the terminator, hence the limit of 4.
TEST(TextBoxWrapped, ALongWordTypedIntoANarrowViewEnds) {
  qvtest::AssertRecorder asserts;
  TextBoxWrapped model(5, 4);
  model.insertText(std::string(40, 'w'));
  EXPECT_EQ(model.rowCount(), 14);
  for (const std::string& row : rowsOf(model)) EXPECT_LE(row.size(), 4u);
  EXPECT_EQ(asserts.count(), 0u);
}
