/*
 * Keeps a thumb, given by two fractions of a track, in step with pointer input and with the boxes
 * used for hit tests and drawing. The value holds the thumb's start and mThumbEnd its end; layout
 * derives the button and track boxes from the size, and computeThumb derives the thumb's box from
 * the fractions. Paging, dragging and button steps all end in scrollBy, which moves both ends
 * together. Code that changes either fraction or the size must run computeThumb afterwards, or
 * presses and drawing use an outdated box.
 */
#include "gui/vcScrollBar.h"

#include "event/EventTypes.h"
#include "gui/GuiDrawer.h"
#include "gui/GuiMode.h"
#include "gui/WidgetColor.h"
#include "util/Point.h"

#include <vector>

namespace {

constexpr float kThumbInsetPixels = 2.0f;
constexpr int kLineWidthPixels = 2;
constexpr float kArrowHalfWidthPixels = 2.0f;

// The arrows' corners as fractions of the button, apex first, by direction.
const float kArrowPoints[4][3][2] = {
    {{0.5f, 0.32f}, {0.35f, 0.7f}, {0.65f, 0.7f}},   // up
    {{0.5f, 0.68f}, {0.65f, 0.3f}, {0.35f, 0.3f}},   // down
    {{0.68f, 0.5f}, {0.3f, 0.65f}, {0.3f, 0.35f}},   // right
    {{0.32f, 0.5f}, {0.7f, 0.35f}, {0.7f, 0.65f}}};  // left

}  // namespace

bool vcScrollBar::Rect::contains(float px, float py) const {
  // A negative width or height holds no point, so the track of a bar shorter than its two buttons
  // cannot be hit.
  return x <= px && px <= x + width && y <= py && py <= y + height;
}

vcScrollBar::vcScrollBar(bool vertical)
    : ValueControl(nullptr, nullptr, false, 0.0f, 1.0f, 0.5f, 0.1f, 0.0f), mVertical(vertical) {
  if (mVertical) {
    // Setting the size also runs layout, so the boxes are valid as soon as the bar is made.
    vcScrollBar::setSize(kDefaultThickness, getHeight());
  } else {
    vcScrollBar::setSize(getWidth(), kDefaultThickness);
  }
}

void vcScrollBar::setPosition(const math::Position& position) {
  ValueControl::setPosition(position);
  layout();
}

void vcScrollBar::setSize(float width, float height) {
  // The base class must store the size first, because layout reads it back.
  ValueControl::setSize(width, height);
  layout();
}

void vcScrollBar::layout() {
  const float w = getWidth();
  const float h = getHeight();
  // Each button is a square as wide as the bar is thick, and the track gets the rest. A vertical
  // bar 160 wide and 1000 high has buttons at 0 to 160 and 840 to 1000 and a track length of 680.
  if (mVertical) {
    mBackButtonRect = Rect{0.0f, 0.0f, w, w};
    mTrackRect = Rect{0.0f, w, w, h - 2.0f * w};
    mForwardButtonRect = Rect{0.0f, h - w, w, w};
    mTrackLength = h - 2.0f * w;
  } else {
    mBackButtonRect = Rect{0.0f, 0.0f, h, h};
    mTrackRect = Rect{h, 0.0f, w - 2.0f * h, h};
    mForwardButtonRect = Rect{w - h, 0.0f, h, h};
    mTrackLength = w - 2.0f * h;
  }
  computeThumb();
}

void vcScrollBar::computeThumb() {
  const float p = pixelsToGuiX(kThumbInsetPixels);
  const float s = snappedValue();
  if (mVertical) {
    // On that 680 track, a thumb from 0.5 to 0.6 starts at 160 + 340 = 500 and is 68 long. The
    // inset applies only across the bar, so the ends stay true to the fractions.
    mThumbRect = Rect{p, mTrackRect.y + s * mTrackLength, getWidth() - 2.0f * p, (mThumbEnd - s) * mTrackLength};
  } else {
    mThumbRect = Rect{mTrackRect.x + s * mTrackLength, p, (mThumbEnd - s) * mTrackLength, getHeight() - 2.0f * p};
  }
}

void vcScrollBar::setThumb(float start, float end) {
  setValue(start);
  mThumbEnd = end;
  computeThumb();
}

void vcScrollBar::setThumbFromRows(int first, int last, int total) {
  if (total <= 0) {
    // No content: all of it is visible.
    setValue(0.0f);
    mThumbEnd = 1.0f;
    setFineStep(1.0f);
    setSnapStep(1.0f);
  } else {
    // Converted to float first, since integer division would give 0. Rows 10 to 30 of 100 give a
    // thumb from 0.1 to 0.3 and steps of 0.01; first 0 with last equal to total fills the track.
    const float rows = static_cast<float>(total);
    setValue(static_cast<float>(first) / rows);
    mThumbEnd = static_cast<float>(last) / rows;
    setFineStep(1.0f / rows);
    setSnapStep(1.0f / rows);
  }
  computeThumb();
}

void vcScrollBar::scrollBy(float delta) {
  // Cleared before the value is read, so that the length, the new start and the old value are all
  // read under the same snap step. It stays cleared after a drag or a page; step puts it back
  // itself.
  setSnapStep(0.0f);
  const float length = mThumbEnd - snappedValue();
  float start = snappedValue() + delta;
  float end = mThumbEnd + delta;
  // Both ends shift together at a limit, which keeps the length: a thumb from 0.5 to 0.6 moved by
  // 0.7 stops at 0.9 to 1.0, not at 1.2 to 1.3.
  if (getMin() > start) {
    start = getMin();
    end = getMin() + length;
  } else if (getMax() < end) {
    end = getMax();
    start = getMax() - length;
  }
  const float old = snappedValue();
  setValue(start);
  // Set before the notices go out, so that both fractions already belong to the new position.
  mThumbEnd = end;
  sendMajorChange(old);
  sendMinorChange(old);
  computeThumb();
}

bool vcScrollBar::step(int kind) {
  const float old = snappedValue();
  // Scrolling clears the snap step; every kind gives back the one it found.
  const float saved = getSnapStep();
  // increment and decrement go through scrollBy, which sends its own notices and clears the snap
  // step. Kinds 0 and 1 move by the fine step, 2 and 3 by the snap step found on entry. An unknown
  // kind moves nothing but still sends the notice below.
  switch (kind) {
    case 0:
      setSnapStep(getFineStep());
      increment(getFineStep());
      snapToGrid();
      break;
    case 1:
      setSnapStep(getFineStep());
      decrement(getFineStep());
      snapToGrid();
      break;
    case 2:
      increment(saved);
      break;
    case 3:
      decrement(saved);
      break;
    default:
      break;
  }
  setSnapStep(saved);
  sendMajorChange(old);
  return true;
}

bool vcScrollBar::mouseDown(bool, float x, float y) {
  const float along = mVertical ? y : x;
  // The thumb lies inside the track, so it must be tested first. Boxes include their edges, so a
  // press on the line between track and button counts as the track.
  if (mThumbRect.contains(x, y)) {
    mDragOrigin = along;
    mDragging = true;
  } else if (mTrackRect.contains(x, y)) {
    const float thumbStart = mVertical ? mThumbRect.y : mThumbRect.x;
    const float thumbEnd = thumbStart + (mVertical ? mThumbRect.height : mThumbRect.width);
    const float page = mThumbEnd - snappedValue();
    // A thumb from 0.5 to 0.6 pages to 0.4 to 0.5 here. A press level with the thumb but in its
    // side inset moves nothing.
    if (along < thumbStart) {
      scrollBy(-page);
    } else if (along > thumbEnd) {
      scrollBy(page);
    }
  } else if (mBackButtonRect.contains(x, y)) {
    const float old = snappedValue();
    step(1);
    sendMinorChange(old);
  } else if (mForwardButtonRect.contains(x, y)) {
    const float old = snappedValue();
    step(0);
    sendMinorChange(old);
  }
  mButtonHeld = true;
  sendNotification(EvDownUI);
  return true;
}

bool vcScrollBar::mouseDrag(float x, float y) {
  const float along = mVertical ? y : x;
  const float moved = along - mDragOrigin;
  // The origin follows the pointer even while the thumb is stopped at an end, so the thumb moves
  // again as soon as the pointer turns back. On a 680 track, 68 units of movement scroll by 0.1.
  mDragOrigin = along;
  // A bar shorter than its buttons has no track to map the pointer onto.
  if (mTrackLength > 0.0f) scrollBy(moved / mTrackLength);
  return true;
}

void vcScrollBar::drawSelf() {
  Color frame = gui::scaleRgb(mColor, 0.5f);
  Color thumb = gui::scaleRgb(mColor, mActive ? 0.75f : 0.5f);
  Color arrow = mActive ? mColor : gui::scaleRgb(mColor, 0.75f);
  // Runs after the active colours are chosen, so a disabled bar looks the same whether active or
  // not.
  if (!isEnabled()) {
    thumb = gui::scaleAlpha(gui::scaleRgb(mColor, 0.5f), 0.25f);
    arrow = gui::scaleAlpha(gui::scaleRgb(mColor, 0.75f), 0.25f);
    frame = gui::scaleAlpha(frame, 0.25f);
  }
  const float opacity = getAlpha();
  // The control's opacity multiplies whatever alpha is already there: a disabled part at a quarter
  // becomes an eighth at opacity 0.5.
  frame = gui::scaleAlpha(frame, opacity);
  thumb = gui::scaleAlpha(thumb, opacity);
  arrow = gui::scaleAlpha(arrow, opacity);

  GuiDrawer drawer;
  drawer.drawRectangle(mTrackRect.x, mTrackRect.y, mTrackRect.x + mTrackRect.width,
                       mTrackRect.y + mTrackRect.height, frame, false, kLineWidthPixels);
  drawArrowButton(mBackButtonRect, mVertical ? kUp : kLeft, frame, arrow);
  drawArrowButton(mForwardButtonRect, mVertical ? kDown : kRight, frame, arrow);
  drawer.drawChamferedRectangle(mThumbRect.x, mThumbRect.y, mThumbRect.x + mThumbRect.width,
                                mThumbRect.y + mThumbRect.height, thumb, true, kLineWidthPixels);
}

// The direction is the row index into kArrowPoints, so the Direction values and the table's order
// must change together.
void vcScrollBar::drawArrowButton(const Rect& rect, int direction, Color frame, Color arrow) const {
  GuiDrawer drawer;
  drawer.drawRectangle(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, frame, false, kLineWidthPixels);
  static std::vector<math::Point> corners;  // reused from frame to frame
  // The vector is shared by all bars and still holds the previous arrow.
  corners.clear();
  for (const auto& corner : kArrowPoints[direction]) {
    corners.emplace_back(rect.x + corner[0] * rect.width, 0.0f, rect.y + corner[1] * rect.height);
  }
  drawer.drawLines(corners, arrow, true, pixelsToGuiX(kArrowHalfWidthPixels), false, nullptr);
}
