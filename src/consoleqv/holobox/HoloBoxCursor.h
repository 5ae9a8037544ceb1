#ifndef QV_CONSOLEQV_HOLOBOX_HOLOBOXCURSOR_H
#define QV_CONSOLEQV_HOLOBOX_HOLOBOXCURSOR_H

#include "consoleqv/holobox/TimedMover.h"

#include <utility>
#include <vector>

// The grid of a holo box in cell units: the length of every displayed row,
// the cursor cell ((-1, -1) for none), the scroll (the column and row at
// the window's left and top edge) with its glide, and the window's size.
// Columns count from 0 at the left, rows from 0 at the top. The glides and
// the visible cells follow the named flag "useGLScissor": with clipping
// on, glides take 0.4 s (settling) or 0.6 s (following the cursor) and
// cells partly inside the window count as visible; with it off, glides
// take 0.05 s, and only whole cells of one row, and none during a glide.
class HoloBoxCursor {
public:
  using Cell = std::pair<int, int>;

  static constexpr float kSettleSeconds = 0.4f;
  static constexpr float kFollowSeconds = 0.6f;
  static constexpr float kUnclippedSeconds = 0.05f;
  // Scrolls this close to a whole cell count as on it for whole cells.
  static constexpr float kCellTolerance = 1e-3f;

  HoloBoxCursor() = default;

  void setRowLengths(const std::vector<int>& lengths) { mRowLengths = lengths; }
  const std::vector<int>& getRowLengths() const { return mRowLengths; }
  // With rows, also scrolls back to (0, 0).
  void setViewSize(float columns, float rows);
  void getViewSize(float& columns, float& rows) const;
  void getCursor(int& column, int& row) const;
  void setCursor(int column, int row);
  // The scroll as seen now, glide included.
  void getScroll(float& x, float& z);
  void setScroll(float x, float z);
  // Freezes a glide where it is seen.
  void stopAnimation();
  // Whether the glide has ended, as of now.
  bool isSettled() {
    mAnimation.update();
    return mAnimation.isAtRest();
  }
  static void roundToCell(float& value);

  void dragBy(float dx, float dz);
  // Whether the cursor cell has left the window, and the one-cell step
  // back into it.
  bool stepIntoView(int& dx, int& dz);
  // Snaps the window to whole cells.
  void settle(bool animate);
  void moveCursor(int dx, int dz, bool keepVisible, bool settleFirst);
  void stepLeft(bool keepVisible);
  void stepRight(bool keepVisible);
  void stepUp(bool keepVisible);
  void stepDown(bool keepVisible);
  // The existing cells in the window, row by row.
  std::vector<Cell> visibleCells();

  const TimedMover& getAnimation() const { return mAnimation; }

private:
  static bool clipping();
  int rowCount() const { return static_cast<int>(mRowLengths.size()); }
  bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
  bool cursorIsCell() const;
  void step(int dx, int dz, bool keepVisible);

  std::vector<int> mRowLengths;
  TimedMover mAnimation;
  int mCursorX = -1;
  int mCursorZ = -1;
  float mScrollX = 0.0f;
  float mScrollZ = 0.0f;
  float mViewColumns = 0.0f;
  float mViewRows = 0.0f;
};

#endif
