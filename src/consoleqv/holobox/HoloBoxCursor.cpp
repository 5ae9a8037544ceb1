/*
 * Keeps a cursor and a scrolling window over a grid of rows of unequal length. The scroll as seen
 * is the stored scroll plus the glide's offset, so setScroll, dragBy, settle and moveCursor fold
 * that offset in before they start from it. Drags are clamped to the rows, settling aims at whole
 * cells, and cursor moves glide just far enough to show the cursor's cell. The row lengths must be
 * set first, because these limits come from them.
 */
#include "consoleqv/holobox/HoloBoxCursor.h"

#include "util/NamedValueTable.h"

#include <cmath>

bool HoloBoxCursor::clipping() {
  const bool* flag = namedFlags().find("useGLScissor");
  // A flag that was never set counts as on.
  return flag == nullptr || *flag;
}

void HoloBoxCursor::setViewSize(float columns, float rows) {
  mViewColumns = columns;
  mViewRows = rows;
  if (!mRowLengths.empty()) {
    mScrollX = 0.0f;
    mScrollZ = 0.0f;
  }
}

void HoloBoxCursor::getViewSize(float& columns, float& rows) const {
  columns = mViewColumns;
  rows = mViewRows;
}

void HoloBoxCursor::getCursor(int& column, int& row) const {
  column = mCursorX;
  row = mCursorZ;
}

void HoloBoxCursor::setCursor(int column, int row) {
  mCursorX = column;
  mCursorZ = row;
}

void HoloBoxCursor::getScroll(float& x, float& z) {
  // The offset depends on the time, so the glide is brought up to now before it is read.
  mAnimation.update();
  const math::Vector offset = mAnimation.getPosition();
  x = mScrollX + offset.x;
  z = mScrollZ + offset.z;
}

void HoloBoxCursor::setScroll(float x, float z) {
  stopAnimation();
  mScrollX = x;
  mScrollZ = z;
}

void HoloBoxCursor::stopAnimation() {
  mAnimation.update();
  const math::Vector offset = mAnimation.getPosition();
  // The offset goes into the stored scroll before the mover is cleared, so the view does not jump:
  // 2 with an offset of 0.4 becomes 2.4 with none.
  mScrollX += offset.x;
  mScrollZ += offset.z;
  mAnimation.placeAt(0.0f, 0.0f, 0.0f);
}

// Halves go up: 2.5 gives 3 and -0.5 gives 0.
void HoloBoxCursor::roundToCell(float& value) { value = std::floor(value + 0.5f); }

void HoloBoxCursor::dragBy(float dx, float dz) {
  stopAnimation();
  mScrollX += dx;
  mScrollZ += dz;
  // Without rows there is no length to look up below.
  if (mRowLengths.empty()) {
    mScrollX = 0.0f;
    mScrollZ = 0.0f;
    return;
  }
  const float lastRow = static_cast<float>(rowCount() - 1);
  if (mScrollZ > lastRow) mScrollZ = lastRow;
  if (mScrollZ < 0.0f) mScrollZ = 0.0f;
  // The row nearest to the scroll sets the column limit: at 1.6 it is row 2.
  float nearest = mScrollZ;
  roundToCell(nearest);
  int row = static_cast<int>(nearest);
  if (row >= rowCount()) row = rowCount() - 1;
  const float limit = static_cast<float>(mRowLengths[static_cast<size_t>(row)]) - mViewColumns;
  // A row of 12 cells in a window of 9 scrolls to 3 at most. A row of 5 gives a limit of -4, so
  // the check against 0 must come last to hold short rows at the left edge.
  if (mScrollX >= limit) mScrollX = limit;
  if (mScrollX < 0.0f) mScrollX = 0.0f;
}

bool HoloBoxCursor::stepIntoView(int& dx, int& dz) {
  dx = 0;
  dz = 0;
  bool result = false;
  float sx = 0.0f;
  float sz = 0.0f;
  getScroll(sx, sz);
  // The cell's centre decides: at scroll 2.6 the centre of column 2, 2.5, is outside and dx
  // becomes 1. The result can be true with a step of 0, when there is no cell to step to.
  const float cx = static_cast<float>(mCursorX) + 0.5f;
  const float cz = static_cast<float>(mCursorZ) + 0.5f;
  if (sz > cz) {
    result = true;
    if (mCursorZ < rowCount() - 1) dz = 1;
  }
  if (sz + mViewRows < cz) {
    result = true;
    if (mCursorZ > 0) dz = -1;
  }
  if (cx < sx) {
    result = true;
    // The row after the row step counts, since its length may differ from the present one.
    const int row = mCursorZ + dz;
    if (hasRow(row) && mCursorX < mRowLengths[static_cast<size_t>(row)] - 1) dx = 1;
  }
  if (sx + mViewColumns < cx) {
    result = true;
    if (mCursorX > 0) dx = -1;
  }
  return result;
}

void HoloBoxCursor::settle(bool animate) {
  stopAnimation();
  float rx = mScrollX;
  float rz = mScrollZ;
  roundToCell(rx);
  roundToCell(rz);
  if (!animate) {
    mScrollX = rx;
    mScrollZ = rz;
    return;
  }
  // The stored scroll stays put and the offset carries the rest: from 2.7 the glide covers 0.3.
  mAnimation.moveBy(rx - mScrollX, 0.0f, rz - mScrollZ, clipping() ? kSettleSeconds : kUnclippedSeconds);
}

bool HoloBoxCursor::cursorIsCell() const {
  return hasRow(mCursorZ) && mCursorX >= 0 && mCursorX < mRowLengths[static_cast<size_t>(mCursorZ)];
}

namespace {
// The signed distance from the nearer end of the span [first, last] (the
// second on a tie), or 0 inside it.
float scrollAmount(int cell, float first, float last) {
  const float value = static_cast<float>(cell);
  if (first <= value && value <= last) return 0.0f;
  const float toFirst = value - first;
  const float toLast = value - last;
  return std::fabs(toFirst) < std::fabs(toLast) ? toFirst : toLast;
}
}  // namespace

void HoloBoxCursor::moveCursor(int dx, int dz, bool keepVisible, bool settleFirst) {
  // A new glide never drops a running one: the view is frozen where it is
  // seen, also when the move starts from no valid cell.
  if (settleFirst && cursorIsCell()) {
    settle(false);
  } else {
    stopAnimation();
  }
  // The row moves first, because the column is then limited by the length of the row reached. A
  // step past the first or last row keeps the row but still applies dx.
  if (hasRow(mCursorZ + dz)) mCursorZ += dz;
  if (hasRow(mCursorZ)) {
    const int length = mRowLengths[static_cast<size_t>(mCursorZ)];
    const int nx = mCursorX + dx;
    if (nx < 0) {
      // the column stays
    } else if (nx < length) {
      mCursorX = nx;
    } else {
      // Going from column 7 into a row of 4 cells lands on column 3.
      mCursorX = length > 0 ? length - 1 : 0;
    }
  }
  if (!keepVisible) return;
  float sx = 0.0f;
  float sz = 0.0f;
  getScroll(sx, sz);
  // Scroll 2 with 9 columns spans 2 to 10, so column 12 asks for a glide of 2 and column 0 for one
  // of -2.
  const float columnAmount = scrollAmount(mCursorX, sx, sx + mViewColumns - 1.0f);
  const float rowAmount = scrollAmount(mCursorZ, sz, sz + mViewRows - 1.0f);
  if (columnAmount != 0.0f || rowAmount != 0.0f) {
    mAnimation.moveBy(columnAmount, 0.0f, rowAmount, clipping() ? kFollowSeconds : kUnclippedSeconds);
  }
}

void HoloBoxCursor::step(int dx, int dz, bool keepVisible) {
  // Stepping needs a cursor; moveCursor itself can also start from (-1, -1).
  if (mCursorX != -1 || mCursorZ != -1) moveCursor(dx, dz, keepVisible, true);
}

void HoloBoxCursor::stepLeft(bool keepVisible) { step(-1, 0, keepVisible); }
void HoloBoxCursor::stepRight(bool keepVisible) { step(1, 0, keepVisible); }
void HoloBoxCursor::stepUp(bool keepVisible) { step(0, -1, keepVisible); }
void HoloBoxCursor::stepDown(bool keepVisible) { step(0, 1, keepVisible); }

std::vector<HoloBoxCursor::Cell> HoloBoxCursor::visibleCells() {
  std::vector<Cell> cells;
  mAnimation.update();
  const math::Vector offset = mAnimation.getPosition();
  const float sx = mScrollX + offset.x;
  const float sz = mScrollZ + offset.z;
  const bool clip = clipping();
  if (!clip && !mAnimation.isAtRest()) return cells;
  int firstColumn = 0;
  int lastColumn = 0;
  int firstRow = 0;
  int lastRow = 0;
  if (clip) {
    firstColumn = static_cast<int>(sx);
    lastColumn = static_cast<int>(std::ceil(sx + mViewColumns));
    firstRow = static_cast<int>(sz);
    lastRow = static_cast<int>(std::ceil(sz + mViewRows));
  } else {
    // A glide ends on a whole cell up to float rounding, which must not
    // cost the window a cell.
    firstColumn = static_cast<int>(std::ceil(sx - kCellTolerance));
    // Scroll 2 with 9 columns ends at column 10. Without the tolerance a scroll of 2.0004 would
    // start at column 3.
    lastColumn = static_cast<int>(std::floor(sx + mViewColumns - 1.0f + kCellTolerance));
    // Picks the nearest row, the upper one on a half: 1.5 gives 1 and 1.6 gives 2.
    firstRow = lastRow = static_cast<int>(std::ceil(sz - 0.5f - kCellTolerance));
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    if (!hasRow(row)) continue;
    const int length = mRowLengths[static_cast<size_t>(row)];
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // Rows differ in length, so the window's columns are checked against each row.
      if (column >= 0 && column < length) cells.emplace_back(column, row);
    }
  }
  return cells;
}
