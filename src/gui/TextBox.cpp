/*
 * Holds editable, coloured text as two parallel lists: rows of characters, and rows with one
 * colour byte per character. A row ends in '\n' for a real line break or '\r' for a break that is
 * no part of the text, and its colour row covers that terminator too, so an edit has to change
 * both lists alike. Edits replace the selection, which runs between anchor and cursor, then
 * refresh the longest row, which limits sideways scrolling, and bring the cursor into view.
 * Wrapping rebuilds rows and restores the cursor by its offset in the text.
 */
#include "gui/TextBox.h"

#include "gui/GuiMode.h"
#include "gui/WrapGetter.h"
#include "gui/WrapLineBuilder.h"
#include "gui/WrapToken.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

namespace {

// Upper bound first: an empty range gives its lower bound.
int clampUpperFirst(long long value, long long low, long long high) {
  // Three rows in a view of ten give a highest scroll row of -7: the value drops to -7 and is then
  // raised to 0, so short text stays at the top.
  value = std::min(value, high);
  value = std::max(value, low);
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// Positions come from scripts and widgets: the sum saturates.
int addSaturated(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
}

// Walks from the nearer end, as a list has no direct access: row 8 of 10 is two steps back from
// the end. A row out of range gives end(), which callers test for.
template <class List>
typename List::iterator walkTo(List& rows, int row) {
  const int count = static_cast<int>(rows.size());
  if (row < 0 || row >= count) return rows.end();
  if (count / 2 < row) return std::prev(rows.end(), count - row);
  return std::next(rows.begin(), row);
}

template <class List>
typename List::const_iterator walkTo(const List& rows, int row) {
  const int count = static_cast<int>(rows.size());
  if (row < 0 || row >= count) return rows.end();
  if (count / 2 < row) return std::prev(rows.end(), count - row);
  return std::next(rows.begin(), row);
}

bool isTerminator(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// The height comes first here, the width second.
TextBox::TextBox(int height, int width) : mHeight(height), mWidth(width) {}

// The zero move clamps the cursor again and scrolls it into the resized view; the rows are not
// wrapped anew.
void TextBox::setWidth(int columns) {
  mWidth = columns;
  moveCursor(0, 0);
}

void TextBox::setHeight(int rows) {
  mHeight = rows;
  moveCursor(0, 0);
}

int TextBox::rowLength(int row) const { return getRowLength(getRow(row)); }

// The part of the text in view, as fractions of its rows: 40 rows scrolled to row 10 with a height
// of 20 give 0.25 and 0.75. Either pointer may be null.
bool TextBox::getVerticalScrollFraction(float* first, float* last) const {
  const int rows = rowCount();
  // With nothing to show the whole of it is in view.
  if (first != nullptr) *first = rows == 0 ? 0.0f : static_cast<float>(mScroll.row) / static_cast<float>(rows);
  if (last != nullptr) {
    // Added in 64 bits so that a large height cannot overflow the sum.
    const long long bottom = static_cast<long long>(mScroll.row) + mHeight;
    *last = (rows == 0 || rows < bottom) ? 1.0f : static_cast<float>(bottom) / static_cast<float>(rows);
  }
  return true;
}

bool TextBox::getHorizontalScrollFraction(float* first, float* last) const {
  // Rows without characters (longest row 0) are all in view.
  if (first != nullptr) {
    *first = mLongestRow == 0 ? 0.0f : static_cast<float>(mScroll.col) / static_cast<float>(mLongestRow);
  }
  if (last != nullptr) {
    const long long right = static_cast<long long>(mScroll.col) + mWidth;
    *last = (mLongestRow == 0 || mLongestRow < right) ? 1.0f
                                                       : static_cast<float>(right) / static_cast<float>(mLongestRow);
  }
  return true;
}

void TextBox::setVerticalScrollFraction(float fraction) {
  // The added half rounds to the nearest row: 0.3 of 9 rows is 2.7, which becomes 3.2 and so row
  // 3.
  const int row = gui::truncateToInt(fraction * static_cast<float>(rowCount()) + 0.5f);
  mScroll.row = clampUpperFirst(row, 0, static_cast<long long>(rowCount()) - mHeight);
}

void TextBox::setHorizontalScrollFraction(float fraction) {
  const int col = gui::truncateToInt(static_cast<float>(mLongestRow) * fraction);
  mScroll.col = clampUpperFirst(col, 0, static_cast<long long>(mLongestRow) - mWidth);
}

void TextBox::scrollRows(int delta) {
  mScroll.row = clampUpperFirst(static_cast<long long>(mScroll.row) + delta, 0,
                                static_cast<long long>(rowCount()) - mHeight);
}

void TextBox::scrollColumns(int delta) {
  mScroll.col = clampUpperFirst(static_cast<long long>(mScroll.col) + delta, 0,
                                static_cast<long long>(mLongestRow) - mWidth);
}

// The right bound is inclusive, unlike the bottom one: at width 10 and scroll 0 a cursor in column
// 10, just after the last visible character, still counts as visible.
bool TextBox::isCursorVisible() const {
  const long long bottom = static_cast<long long>(mScroll.row) + mHeight;
  const long long right = static_cast<long long>(mScroll.col) + mWidth;
  return mScroll.row <= mCursor.row && mCursor.row < bottom && mScroll.col <= mCursor.col && mCursor.col <= right;
}

// Scrolls no further than needed, apart from the jump to the top. True means that the cursor was
// in view already; any scrolling here, that jump included, gives false.
bool TextBox::makeCursorVisible() {
  bool visible = false;
  // A cursor on the first page always shows the top of the text.
  if (mScroll.row != 0 && mCursor.row < mHeight) {
    mScroll.row = 0;
  } else {
    visible = isCursorVisible();
  }
  if (!isCursorVisible()) {
    const int bottom = addSaturated(mScroll.row, mHeight - 1);
    if (mCursor.row < mScroll.row) {
      scrollRows(mCursor.row - mScroll.row);
    } else if (mCursor.row > bottom) {
      scrollRows(mCursor.row - bottom);
    }
    // At width 10 and scroll 0 a cursor in column 11 is 2 past the last column, 9, so the view
    // moves by 2 if the longest row allows it.
    const int right = addSaturated(mScroll.col, mWidth - 1);
    if (mCursor.col < mScroll.col) {
      scrollColumns(mCursor.col - mScroll.col);
    } else if (mCursor.col > right) {
      scrollColumns(mCursor.col - right);
    }
  }
  return visible;
}

// Most cursor moves end here. The row is clamped first because the column's limit depends on it;
// that limit is the terminator's position, so typing at a row's end goes in before the terminator.
// Empty text gives row 0, column 0.
bool TextBox::setCursor(int row, int col) {
  mCursor.row = clampUpperFirst(row, 0, static_cast<long long>(rowCount()) - 1);
  mCursor.col = clampUpperFirst(col, 0, rowLength(mCursor.row));
  return makeCursorVisible();
}

bool TextBox::setCursorInView(int row, int col) {
  return setCursor(addSaturated(row, mScroll.row), addSaturated(col, mScroll.col));
}

bool TextBox::moveCursor(int rows, int cols) {
  return setCursor(addSaturated(mCursor.row, rows), addSaturated(mCursor.col, cols));
}

// At column 0 the cursor goes to the end of the row above; at the start of the text it stays, but
// is still scrolled into view.
bool TextBox::cursorLeft() {
  if (mCursor.col > 0) return moveCursor(0, -1);
  if (mCursor.row > 0) return setCursor(mCursor.row - 1, rowLength(mCursor.row - 1));
  return moveCursor(0, 0);
}

bool TextBox::cursorRight() {
  if (mCursor.col < rowLength(mCursor.row)) return moveCursor(0, 1);
  if (mCursor.row < rowCount() - 1) return setCursor(mCursor.row + 1, 0);
  return moveCursor(0, 0);
}

void TextBox::getCursor(int* row, int* col) const {
  if (row != nullptr) *row = mCursor.row;
  if (col != nullptr) *col = mCursor.col;
}

// Negative or beyond the view's size when the cursor is scrolled out of sight.
void TextBox::getCursorInView(int* row, int* col) const {
  if (row != nullptr) *row = mCursor.row - mScroll.row;
  if (col != nullptr) *col = mCursor.col - mScroll.col;
}

// An existing selection keeps its anchor, so repeated calls while the cursor moves extend it.
void TextBox::startSelection() {
  if (!hasSelection()) mAnchor = mCursor;
}

void TextBox::clearSelection() { mAnchor = {-1, -1}; }

// The cursor is the selection's other end, so the anchor may lie before or after it.
void TextBox::setSelectionAnchor(int row, int col) {
  // One row more than the cursor may reach: the end of the text.
  mAnchor.row = clampUpperFirst(row, 0, rowCount());
  mAnchor.col = clampUpperFirst(col, 0, rowLength(mAnchor.row));
}

// Index 0 stands for the colour already in the text at the cursor: a column past its row's end
// moves on to the start of the next row, and the default colour applies when no row is left.
void TextBox::setColor(signed char index) {
  if (index != 0) {
    mColor = index;
    return;
  }
  Rows::const_iterator colors = getColorRow(mCursor.row);
  size_t col = mCursor.col < 0 ? 0 : static_cast<size_t>(mCursor.col);
  while (colors != mColors.end() && col >= colors->size()) {
    ++colors;
    col = 0;
  }
  mColor = colors == mColors.end() ? kDefaultColor : static_cast<signed char>((*colors)[col]);
}

signed char TextBox::getColorAtCursor() const { return getColorAt(mCursor.row, mCursor.col); }

// 0 means that there is no character at that position.
signed char TextBox::getColorAt(int row, int col) const {
  Rows::const_iterator colors = getColorRow(row);
  if (colors == mColors.end() || col < 0 || static_cast<size_t>(col) >= colors->size()) return 0;
  return static_cast<signed char>((*colors)[static_cast<size_t>(col)]);
}

// False when nothing was asked for or selected. The end column is excluded: from row 1, column 3
// to row 2, column 2, row 1 is coloured from 3 through its terminator and row 2 in columns 0 and
// 1.
bool TextBox::setSelectionColor(signed char index) {
  if (index == 0 || !hasSelection()) return false;
  Cell start, end;
  selectionRange(start, end);
  Rows::iterator colors = getColorRow(start.row);
  if (colors == mColors.end()) {
    ErrorLog::suspend("TextBox", __LINE__, "it != mColors.end()");
    return true;
  }
  // An end on the row after the last one colours to the end of the text.
  for (int row = start.row; colors != mColors.end() && row <= end.row; ++row, ++colors) {
    const size_t from = row == start.row ? static_cast<size_t>(start.col) : 0;
    const size_t to = row == end.row ? std::min(static_cast<size_t>(end.col), colors->size()) : colors->size();
    for (size_t i = from; i < to; ++i) (*colors)[i] = static_cast<char>(index);
  }
  return true;
}

// Replaces the text, gives it the current colour throughout and leaves the cursor at its end. The
// old selection goes, since its anchor could point at rows that no longer exist.
void TextBox::setText(const std::string& text) {
  mRows.clear();
  mColors.clear();
  mCursor = {0, 0};
  if (!text.empty()) {
    std::vector<std::string> lines;
    splitLines(text, lines, true);
    for (const std::string& line : lines) {
      mRows.push_back(line);
      mColors.push_back(std::string(line.size(), static_cast<char>(mColor)));
    }
    mCursor.row = rowCount() - 1;
    mCursor.col = getRowLength(std::prev(mRows.cend()));
  }
  updateLongestRow();
  mAnchor = {-1, -1};
}

// Dropping '\r' joins wrapped rows again: "ab\r" and "cd\n" give "abcd\n".
std::string TextBox::getText() const {
  std::string text;
  for (const std::string& row : mRows) text += row;
  eraseChar(text, '\r');
  return text;
}

std::string TextBox::getSelectedText() const {
  if (!hasSelection()) return std::string();
  Cell start, end;
  selectionRange(start, end);
  Rows::const_iterator it = getRow(start.row);
  std::string text;
  // An end on the row after the last one takes the rest of the text.
  for (int row = start.row; it != mRows.end() && row <= end.row; ++row, ++it) {
    const size_t from = row == start.row ? static_cast<size_t>(start.col) : 0;
    const size_t to = row == end.row ? std::min(static_cast<size_t>(end.col), it->size()) : it->size();
    if (from < to) text.append(*it, from, to - from);
  }
  eraseChar(text, '\r');
  return text;
}

// Works in three cases: within one row, to the end of the text, and across rows. Colour rows are
// cut at the same places as text rows.
void TextBox::deleteSelection() {
  if (!hasSelection()) return;
  Cell start, end;
  selectionRange(start, end);
  // Both ends were copied above, so the cursor can move to the start, where the gap closes, and
  // the anchor can be cleared.
  mCursor = start;
  mAnchor = {-1, -1};
  Rows::iterator row = getRow(start.row);
  Rows::iterator colors = getColorRow(start.row);
  if (row == mRows.end()) return;
  const size_t from = static_cast<size_t>(start.col);
  if (start.row == end.row) {
    if (start.col == end.col) return;
    const size_t count = static_cast<size_t>(end.col - start.col);
    row->erase(from, count);
    colors->erase(from, count);
  } else if (end.row >= rowCount()) {
    // To the end of the text: the rows after the start row go whole, and
    // the start row too when the selection takes all of it; a row cut
    // inside keeps its own terminator.
    Rows::iterator firstGone = std::next(row);
    Rows::iterator firstGoneColors = std::next(colors);
    if (from == 0) {
      firstGone = row;
      firstGoneColors = colors;
    } else {
      row->erase(from, row->size() - 1 - from);
      colors->erase(from, colors->size() - 1 - from);
    }
    mRows.erase(firstGone, mRows.end());
    mColors.erase(firstGoneColors, mColors.end());
    // The start row itself may be gone, which would leave the cursor below the last row.
    clampCursor();
  } else {
    // This takes the start row's terminator too, so that joinRows can append what is left of the
    // end row, whose own terminator then ends the joined row.
    row->erase(from);
    colors->erase(from);
    Rows::iterator endRow = getRow(end.row);
    Rows::iterator endColors = getColorRow(end.row);
    const size_t cut = static_cast<size_t>(end.col);
    endRow->erase(0, std::min(cut, endRow->size()));
    endColors->erase(0, std::min(cut, endColors->size()));
    mRows.erase(std::next(row), endRow);
    mColors.erase(std::next(colors), endColors);
    joinRows(start.row);
  }
  updateLongestRow();
}

// Text without a terminator goes into the cursor's row; otherwise that row is split. Putting
// "X\nY" at column 2 of "abcd\n" gives "abX\n" and "Ycd\n", with the cursor after the Y.
void TextBox::insertText(const std::string& text) {
  if (hasSelection()) deleteSelection();
  if (text.empty()) return;
  const char color = static_cast<char>(newTextColor());
  // Empty text has no row to insert into, so blank ones are added until the cursor's row exists.
  while (getRow(mCursor.row) == mRows.end()) {
    mRows.push_back("\n");
    mColors.push_back(std::string(1, color));
  }
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isTerminator(text[i])) {
      lines.push_back(text.substr(begin, i + 1 - begin));
      begin = i + 1;
    }
  }
  // What follows the last terminator, possibly nothing; it goes in front of the split row's tail.
  const std::string last = text.substr(begin);

  Rows::iterator row = getRow(mCursor.row);
  Rows::iterator colors = getColorRow(mCursor.row);
  if (mCursor.col > getRowLength(row)) {
    ErrorLog::suspend("TextBox", __LINE__, "mCursor.col <= getRowLength(it)");
    mCursor.col = getRowLength(row);
  }
  const size_t col = static_cast<size_t>(mCursor.col);
  if (lines.empty()) {
    row->insert(col, last);
    colors->insert(col, last.size(), color);
    moveCursor(0, static_cast<int>(last.size()));
  } else {
    const std::string head = row->substr(0, col);
    const std::string headColors = colors->substr(0, col);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // List insertion leaves iterators valid, so row still names the original row and the new
      // ones line up above it in order.
      mRows.insert(row, i == 0 ? head + line : line);
      mColors.insert(colors, (i == 0 ? headColors : std::string()) + std::string(line.size(), color));
    }
    // The first col characters now live in the first inserted row, so the rest of the text takes
    // their place here.
    row->replace(0, col, last);
    colors->replace(0, col, std::string(last.size(), color));
    setCursor(mCursor.row + static_cast<int>(lines.size()), static_cast<int>(last.size()));
  }
  updateLongestRow();
  // The scrolling inside setCursor was limited by the old longest row; with the new length the
  // view can follow the cursor all the way.
  makeCursorVisible();
}

bool TextBox::insertChar(char c) {
  if (hasSelection()) deleteSelection();
  // Looked up after the deletion, which may have erased the row the cursor was on.
  Rows::iterator row = getRow(mCursor.row);
  Rows::iterator colors = getColorRow(mCursor.row);
  const char color = static_cast<char>(newTextColor());
  if (isTerminator(c)) {
    if (row != mRows.end()) {
      const size_t col = static_cast<size_t>(std::min(mCursor.col, getRowLength(row)));
      // A '\n' at column 2 of "abcd\n" makes "ab\n" above and leaves "cd\n" here.
      mRows.insert(row, row->substr(0, col) + c);
      mColors.insert(colors, colors->substr(0, col) + color);
      row->erase(0, col);
      colors->erase(0, col);
      // The start of the new row, however long the split row was.
      setCursor(mCursor.row + 1, 0);
    } else {
      mRows.push_back(std::string(1, c));
      mColors.push_back(std::string(1, color));
    }
  } else {
    if (row != mRows.end()) {
      if (mCursor.col > getRowLength(row)) {
        ErrorLog::suspend("TextBox", __LINE__, "mCursor.col <= getRowLength(it)");
        mCursor.col = getRowLength(row);
      }
      const size_t col = static_cast<size_t>(mCursor.col);
      row->insert(col, 1, c);
      colors->insert(col, 1, color);
    } else {
      // The first character of an empty text still needs a terminated row; '\r' serves because
      // getText drops it, so no line break is added. The colour row gets two entries to match.
      mRows.push_back(std::string(1, c) + '\r');
      mColors.push_back(std::string(2, color));
    }
    moveCursor(0, 1);
  }
  updateLongestRow();
  return makeCursorVisible();
}

// viewRow counts from the top of the view. The terminator is taken off before the row is cut to
// the visible columns.
std::string TextBox::getVisibleRowText(int viewRow) const {
  std::string text;
  if (viewRow < rowCount()) {
    Rows::const_iterator row = getRow(addSaturated(viewRow, mScroll.row));
    if (row == mRows.end()) return std::string();
    text = *row;
    const int logicalEnd = static_cast<int>(text.size()) - 1;
    if (logicalEnd < 0) {
      ErrorLog::suspend("TextBox", __LINE__, "logicalEnd >= 0");
    } else {
      if (!isTerminator(text[static_cast<size_t>(logicalEnd)])) {
        ErrorLog::suspend("TextBox", __LINE__, "c == '\\n' || c == '\\r'");
      }
      text.erase(static_cast<size_t>(logicalEnd));
    }
  }
  return cutToView(text, mScroll.col, mWidth, ' ');
}

std::string TextBox::getVisibleRowColors(int viewRow) const {
  std::string colors;
  const int row = addSaturated(viewRow, mScroll.row);
  if (viewRow < rowCount()) {
    Rows::const_iterator colorRow = getColorRow(row);
    if (colorRow == mColors.end()) return std::string();
    colors = *colorRow;
    // The last entry belongs to the terminator, which is not shown.
    if (!colors.empty()) colors.pop_back();
  }
  colors = cutToView(colors, mScroll.col, mWidth, static_cast<char>(kDefaultColor));
  const char bit = static_cast<char>(getSelectionBit());
  for (size_t i = 0; i < colors.size(); ++i) {
    // The selection bit is added to the colour, not put in its place. The selection is kept in
    // text positions, hence the scroll column added to i.
    if (isSelected(row, addSaturated(static_cast<int>(i), mScroll.col))) colors[i] = static_cast<char>(colors[i] | bit);
  }
  return colors;
}

// Wraps the rows from firstRow through lastRow again, or to the end when lastRow is negative;
// reading may go on past lastRow until the builder has closed its row.
void TextBox::wrapText(int firstRow, int lastRow) {
  // Rows and columns change with wrapping, but an offset that leaves out '\r' still names the same
  // character afterwards.
  const int offset = getCursorOffset();
  Rows::iterator first = getRow(firstRow);
  Rows::iterator firstColors = getColorRow(firstRow);
  Rows::iterator stop = mRows.end();
  if (lastRow >= 0) {
    stop = getRow(lastRow);
    if (stop != mRows.end()) ++stop;
  }
  WrapGetter reader(mRows, mColors, first, firstColors, stop);
  WrapLineBuilder builder(mWidth - 1);
  WrapToken token;
  while (true) {
    const bool mayStop = reader.next(token);
    const bool closed = builder.add(token);
    if (mayStop && closed && reader.stopReached()) break;
  }
  // The rows read are removed and the built ones moved in before the first unread row; the colour
  // list follows in step.
  mRows.erase(first, reader.currentRow());
  mRows.splice(reader.currentRow(), builder.rows());
  mColors.erase(firstColors, reader.currentColorRow());
  mColors.splice(reader.currentColorRow(), builder.colorRows());
  // An offset just after a row's '\n' lies one past that row's end: left
  // and right again put it at the start of the next row.
  setCursorOffset(offset);
  if (offset != 0) {
    cursorLeft();
    cursorRight();
  }
}

// Has to run after an edit and before scrolling sideways, as the result limits the scroll column.
// Terminators are not counted.
void TextBox::updateLongestRow() {
  mLongestRow = 0;
  for (Rows::const_iterator row = mRows.begin(); row != mRows.end(); ++row) {
    mLongestRow = std::max(mLongestRow, getRowLength(row));
  }
}

TextBox::Rows::iterator TextBox::getRow(int row) { return walkTo(mRows, row); }
TextBox::Rows::iterator TextBox::getColorRow(int row) { return walkTo(mColors, row); }
TextBox::Rows::const_iterator TextBox::getRow(int row) const { return walkTo(mRows, row); }
TextBox::Rows::const_iterator TextBox::getColorRow(int row) const { return walkTo(mColors, row); }

// The end cell itself is outside, so a selection whose ends coincide contains nothing.
bool TextBox::isSelected(int row, int col) const {
  if (!hasSelection()) return false;
  Cell start, end;
  selectionRange(start, end);
  const Cell cell = {row, col};
  return !(cell < start) && cell < end;
}

// Appends the following row to this one and returns the length before that, which is where the
// appended part starts. The caller removes this row's terminator first, or it would end up inside
// the joined row.
int TextBox::joinRows(int row) {
  Rows::iterator it = getRow(row);
  Rows::iterator colors = getColorRow(row);
  if (it == mRows.end() || std::next(it) == mRows.end()) return it == mRows.end() ? 0 : static_cast<int>(it->size());
  const int length = static_cast<int>(it->size());
  Rows::iterator next = std::next(it);
  Rows::iterator nextColors = std::next(colors);
  it->append(*next);
  colors->append(*nextColors);
  mRows.erase(next);
  mColors.erase(nextColors);
  return length;
}

// With rows "ab\n" and "cd\r", a cursor at row 1, column 1 has offset 3 + 1 = 4.
int TextBox::getCursorOffset() const {
  int offset = 0;
  Rows::const_iterator row = mRows.begin();
  for (int i = 0; i < mCursor.row && row != mRows.end(); ++i, ++row) offset += getRowTextLength(row);
  return offset + mCursor.col;
}

// Reverses getCursorOffset by taking off row lengths: offset 4 in "ab\n", "cd\r" is more than 3,
// so 1 is left for row 1. Sets the cursor without clamping or scrolling.
void TextBox::setCursorOffset(int offset) {
  int row = 0;
  for (Rows::const_iterator it = mRows.begin(); it != mRows.end(); ++it, ++row) {
    const int length = getRowTextLength(it);
    if (length >= offset) {
      mCursor = {row, offset};
      return;
    }
    offset -= length;
  }
  // Past the end of the text: the end of the last row.
  mCursor = {0, 0};
  if (!mRows.empty()) mCursor = {rowCount() - 1, getRowLength(std::prev(mRows.cend()))};
}

// The columns before the terminator, which is also the furthest cursor column in the row.
int TextBox::getRowLength(Rows::const_iterator row) const {
  if (row == mRows.end()) return 0;
  checkRow(*row);
  return row->empty() ? 0 : static_cast<int>(row->size()) - 1;
}

// What the row adds to getText: '\n' counts and '\r' does not, so "ab\n" gives 3 and "ab\r" gives
// 2.
int TextBox::getRowTextLength(Rows::const_iterator row) const {
  if (row == mRows.end()) return 0;
  const int length = static_cast<int>(row->size());
  return !row->empty() && row->back() == '\r' ? length - 1 : length;
}

// Puts anchor and cursor in text order, so callers need not care which way the selection was made.
void TextBox::selectionRange(Cell& start, Cell& end) const {
  start = std::min(mAnchor, mCursor);
  end = mAnchor < mCursor ? mCursor : mAnchor;
}

// Like setCursor, but without scrolling.
void TextBox::clampCursor() {
  mCursor.row = clampUpperFirst(mCursor.row, 0, static_cast<long long>(rowCount()) - 1);
  mCursor.col = clampUpperFirst(mCursor.col, 0, rowLength(mCursor.row));
}

// Reports a row that breaks the terminator rule but does not mend it; the caller carries on with
// the row as it is.
void TextBox::checkRow(const std::string& row) const {
  if (row.empty()) {
    ErrorLog::suspend("TextBox", __LINE__, "it->length() > 0");
    return;
  }
  if (!isTerminator(row.back())) ErrorLog::suspend("TextBox", __LINE__, "c == '\\n' || c == '\\r'");
}
