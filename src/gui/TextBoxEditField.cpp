/*
 * Holds one row as two parallel strings, characters and palette indices, which are edited at the
 * same positions so that a column means the same cell in both. The cursor, the anchor and the
 * first visible column are each clamped against the text's length when they are set, and cursor
 * moves finish in makeCursorVisible, which scrolls only if the cursor has left the view.
 * Insertions delete the selection first; that also resets the anchor to -1, so no anchor outlives
 * the text it was clamped against.
 */
#include "gui/TextBoxEditField.h"

#include "util/StringUtil.h"

#include <algorithm>

namespace {

const char* const kLineEnds = "\r\n";

// The first run of the text without line ends (empty when there is none).
std::string firstLine(const std::string& text) {
  // Leading line ends are skipped rather than ending the run: "\r\nab\ncd" has begin 2 and end 4
  // and gives "ab".
  const size_t begin = text.find_first_not_of(kLineEnds);
  if (begin == std::string::npos) return std::string();
  const size_t end = text.find_first_of(kLineEnds, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

void TextBoxEditField::setWidth(int columns) {
  if (columns == 0) return;
  mWidth = columns;
  // A move by nothing still scrolls, so a cursor that a narrower view would cut off is brought
  // back in.
  moveCursor(0, 0);
}

int TextBoxEditField::rowLength(int row) const { return row == 0 ? length() : 0; }

bool TextBoxEditField::getVerticalScrollFraction(float* first, float* last) const {
  if (first != nullptr) *first = 0.0f;
  if (last != nullptr) *last = 1.0f;
  return true;
}

bool TextBoxEditField::getHorizontalScrollFraction(float* first, float* last) const {
  return getVerticalScrollFraction(first, last);
}

void TextBoxEditField::scrollColumns(int delta) {
  // The sum is widened to long long so that a large delta reaches the clamp instead of overflowing
  // int.
  mFirstColumn = clampColumn(static_cast<long long>(mFirstColumn) + delta);
}

bool TextBoxEditField::isCursorVisible() const {
  return mFirstColumn <= mCursorColumn &&
         static_cast<long long>(mCursorColumn) <= static_cast<long long>(mFirstColumn) + mWidth - 1;
}

// Scrolls by the least amount that shows the cursor. The result tells whether it was visible
// before the call, so false means the view was asked to move.
bool TextBoxEditField::makeCursorVisible() {
  if (isCursorVisible()) return true;
  if (mCursorColumn < mFirstColumn) {
    scrollColumns(mCursorColumn - mFirstColumn);
  } else {
    // The cursor becomes the last visible column.
    const long long delta = static_cast<long long>(mCursorColumn) + 1 - (static_cast<long long>(mFirstColumn) + mWidth);
    // With width 10, first column 0 and cursor 12, delta is 13 - 10 = 3, and the view then covers
    // columns 3 to 12.
    mFirstColumn = clampColumn(static_cast<long long>(mFirstColumn) + delta);
  }
  return false;
}

bool TextBoxEditField::setCursor(int, int col) {
  mCursorColumn = clampColumn(col);
  return makeCursorVisible();
}

bool TextBoxEditField::setCursorInView(int, int col) {
  mCursorColumn = clampColumn(static_cast<long long>(col) + mFirstColumn);
  return makeCursorVisible();
}

bool TextBoxEditField::moveCursor(int, int cols) {
  mCursorColumn = clampColumn(static_cast<long long>(mCursorColumn) + cols);
  return makeCursorVisible();
}

bool TextBoxEditField::cursorLeft() { return moveCursor(0, mCursorColumn > 0 ? -1 : 0); }

// The upper limit is the length itself, not the last character, because the cursor may stand after
// the text.
bool TextBoxEditField::cursorRight() { return moveCursor(0, mCursorColumn < length() ? 1 : 0); }

void TextBoxEditField::getCursor(int* row, int* col) const {
  if (row != nullptr) *row = 0;
  if (col != nullptr) *col = mCursorColumn;
}

void TextBoxEditField::getCursorInView(int* row, int* col) const {
  if (row != nullptr) *row = 0;
  if (col != nullptr) *col = mCursorColumn - mFirstColumn;
}

void TextBoxEditField::startSelection() {
  // An existing anchor stays put, so repeated calls during a shifted move extend one selection. A
  // fresh anchor equals the cursor, which counts as a selection although its range is still empty.
  if (!hasSelection()) mAnchorColumn = mCursorColumn;
}

void TextBoxEditField::setSelectionAnchor(int, int col) { mAnchorColumn = clampColumn(col); }

void TextBoxEditField::setColor(signed char index) {
  // Index 0 is resolved here, once, from the character at the cursor. At the text's end that
  // lookup gives 0 too, and newTextColor then looks again at each insertion.
  mColor = index != 0 ? index : getColorAtCursor();
}

signed char TextBoxEditField::getColorAt(int, int col) const {
  if (col < 0 || col >= static_cast<int>(mColors.size())) return 0;
  return static_cast<signed char>(mColors[static_cast<size_t>(col)]);
}

bool TextBoxEditField::setSelectionColor(signed char index) {
  if (index == 0 || !hasSelection()) return false;
  int start = 0, end = 0;
  selectionRange(start, end);
  for (int col = start; col < end; ++col) mColors[static_cast<size_t>(col)] = static_cast<char>(index);
  return true;
}

void TextBoxEditField::setText(const std::string& text) {
  mText = firstLine(text);
  // The colours are rebuilt to the new length in the current colour; the old ones are not carried
  // over.
  mColors.assign(mText.size(), static_cast<char>(mColor));
  mCursorColumn = length();
  mAnchorColumn = -1;
}

std::string TextBoxEditField::getText() const {
  std::string text = mText;
  eraseChars(text, kLineEnds);
  return text;
}

std::string TextBoxEditField::getSelectedText() const {
  if (!hasSelection()) return std::string();
  int start = 0, end = 0;
  selectionRange(start, end);
  std::string text = mText.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  eraseChars(text, kLineEnds);
  return text;
}

void TextBoxEditField::deleteSelection() {
  if (!hasSelection()) return;
  int start = 0, end = 0;
  selectionRange(start, end);
  mText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  mColors.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  // The cursor may have been at either end of the range; the start is the one column that remains
  // valid after the erase.
  mCursorColumn = start;
  mAnchorColumn = -1;
}

void TextBoxEditField::insertText(const std::string& text) {
  if (hasSelection()) deleteSelection();
  if (text.empty()) {
    makeCursorVisible();
    return;
  }
  // Read after the deletion and before the insertion: with a model colour of 0 this is the colour
  // of the character now at the cursor, which the new text is about to push right.
  const char color = static_cast<char>(newTextColor());
  const std::string run = firstLine(text);
  if (run.empty()) return;
  const size_t col = static_cast<size_t>(mCursorColumn);
  mText.insert(col, run);
  mColors.insert(col, run.size(), color);
  moveCursor(0, static_cast<int>(run.size()));
  makeCursorVisible();
}

bool TextBoxEditField::insertChar(char c) {
  if (hasSelection()) deleteSelection();
  const char color = static_cast<char>(newTextColor());
  // Neither line end may enter the one row.
  if (c != '\n' && c != '\r') {
    const size_t col = static_cast<size_t>(mCursorColumn);
    mText.insert(col, 1, c);
    mColors.insert(col, 1, color);
    moveCursor(0, 1);
  }
  return makeCursorVisible();
}

std::string TextBoxEditField::getVisibleRowText(int) const { return cutToView(mText, mFirstColumn, mWidth, ' '); }

std::string TextBoxEditField::getVisibleRowColors(int) const {
  std::string colors = cutToView(mColors, mFirstColumn, mWidth, 1);
  const char bit = static_cast<char>(getSelectionBit());
  for (size_t i = 0; i < colors.size(); ++i) {
    // View cells are turned into text columns before the test: with first column 3 and selection 4
    // to 6 (excluded), cells 1 and 2 get the bit. Padding never does, since both selection ends
    // lie within the text.
    if (isSelected(static_cast<int>(i) + mFirstColumn)) colors[i] = static_cast<char>(colors[i] | bit);
  }
  return colors;
}

bool TextBoxEditField::isSelected(int col) const {
  if (!hasSelection()) return false;
  int start = 0, end = 0;
  selectionRange(start, end);
  return start <= col && col < end;
}

int TextBoxEditField::clampColumn(long long col) const {
  col = std::max(col, 0LL);
  col = std::min(col, static_cast<long long>(length()));
  return static_cast<int>(col);
}

// The anchor may lie on either side of the cursor. Callers check hasSelection first, as an anchor
// of -1 would become the start.
void TextBoxEditField::selectionRange(int& start, int& end) const {
  start = std::min(mAnchorColumn, mCursorColumn);
  end = std::max(mAnchorColumn, mCursorColumn);
}
