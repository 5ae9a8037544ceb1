// Compiled alone: its kWhiteEntry has the name of another file's constant here.
#include "gui/vcColor.h"

#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "gui/WidgetColor.h"

namespace {

constexpr int kWhiteEntry = 8;
constexpr float kBorderPixels = 2.0f;
constexpr int kLineWidthPixels = 2;

}  // namespace

// Eight colours give the values 0 to 7, and cellCount adds the one back to the maximum. nColors
// must be at least 1, because setSize divides by the count.
vcColor::vcColor(int nColors)
    : ValueControl(nullptr, nullptr, false, 0.0f, static_cast<float>(nColors - 1), 0.0f, 1.0f, 1.0f),
      mFrameColor(kWhiteEntry) {}

int vcColor::cellCount() const { return gui::truncateToInt(getMax() + 1.0f); }

void vcColor::setSize(float width, float height) {
  ValueControl::setSize(width, height);
  const float n = static_cast<float>(cellCount());
  mBorder = 2.0f;
  const float b = pixelsToGuiX(kBorderPixels);
  // A square chooser becomes a row. With eight cells, a width of 402 and b = 4, each cell is (402
  // - 2) / 8 = 50 wide and starts 50 after the one before. The zero step on the other axis lets
  // the hit test and the drawing use one formula for both layouts.
  if (height <= width) {
    mCellWidth = (width - b / 2.0f) / n;
    mCellHeight = height - b / 2.0f;
    mCellStepX = mCellWidth;
    mCellStepY = 0.0f;
  } else {
    mCellWidth = width - b / 2.0f;
    mCellHeight = (height - b / 2.0f) / n;
    mCellStepX = 0.0f;
    mCellStepY = mCellHeight;
  }
}

bool vcColor::mouseDown(bool, float x, float y) {
  mPressX = x;
  mPressY = y;
  mButtonHeld = true;
  return true;
}

bool vcColor::mouseDrag(float x, float y) {
  // A drag overwrites the press point, so the release chooses the cell under the last reported
  // position, not the one first pressed.
  mPressX = x;
  mPressY = y;
  return true;
}

bool vcColor::mouseUp(bool) {
  mButtonHeld = false;
  const float old = static_cast<float>(gui::truncateToInt(snappedValue()));
  for (int i = 0; i < cellCount(); ++i) {
    const float x0 = static_cast<float>(i) * mCellStepX;
    const float y0 = static_cast<float>(i) * mCellStepY;
    // Strictly inside: a press on a boundary chooses nothing.
    if (x0 < mPressX && mPressX < x0 + mCellWidth && y0 < mPressY && mPressY < y0 + mCellHeight) {
      // Cells abut, so at most one matches; without a match the value stays and nothing is sent.
      setValue(static_cast<float>(i));
      sendMajorChange(old);
    }
  }
  return true;
}

void vcColor::drawSelf() {
  const int n = cellCount();
  const int selected = gui::truncateToInt(snappedValue());
  const float b = pixelsToGuiX(kBorderPixels);
  const unsigned a = gui::opacityByte(getAlpha());
  const Color frame = gui::scaleAlpha(mFrameColor, getAlpha());
  Color white(kWhiteEntry);
  white.setAlpha(a);
  GuiDrawer drawer;
  drawer.drawRectangle(0.0f, 0.0f, getWidth(), getHeight(), frame, false, kLineWidthPixels);
  for (int i = 0; i < n; ++i) {
    const float x0 = static_cast<float>(gui::truncateToInt(static_cast<float>(i) * mCellStepX + mBorder));
    const float y0 = static_cast<float>(gui::truncateToInt(static_cast<float>(i) * mCellStepY + mBorder));
    // Entries past the palette are black.
    Color cell(i + 1);
    cell.setAlpha(a);
    // The fill is inset by b on each side, which leaves room for the selection frame.
    drawer.drawRectangle(x0 + b, y0 + b, x0 + mCellWidth - b, y0 + mCellHeight - b, cell, true, 0);
    if (i == selected) drawer.drawRectangle(x0, y0, x0 + mCellWidth, y0 + mCellHeight, white, false, kLineWidthPixels);
  }
}
