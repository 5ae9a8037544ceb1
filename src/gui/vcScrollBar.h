#ifndef QV_GUI_VCSCROLLBAR_H
#define QV_GUI_VCSCROLLBAR_H

// The scroll bar: an arrow button at each end, the track between them and
// a thumb in the track that shows which part of a longer content is
// visible. The value is the thumb's start as a fraction (0 to 1) and the
// thumb's end a second fraction. Dragging the thumb moves it by the
// pointer's movement, a press on the track beside it pages by one thumb
// length, and the arrow buttons step by the fine step. Every movement made
// with the pointer reports MajorChange and MinorChange with the new start.
#include "gui/ValueControl.h"
#include "util/Color.h"

class vcScrollBar : public ValueControl {
public:
  // A box in GUI units from the bar's top left corner.
  struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Edges included.
    bool contains(float px, float py) const;
  };

  // The thickness of a new bar, in GUI units.
  static constexpr float kDefaultThickness = 160.0f;

  explicit vcScrollBar(bool vertical);
  ~vcScrollBar() override = default;

  void drawSelf() override;
  void setPosition(const math::Position& position) override;
  void setSize(float width, float height) override;
  // The value stays where the pointer put it.
  void snapToGrid() override {}
  void increment(float step) override { scrollBy(step); }
  void decrement(float step) override { scrollBy(-step); }
  bool step(int kind) override;
  bool mouseDown(bool left, float x, float y) override;
  bool mouseDrag(float x, float y) override;

  // The visible part as fractions; nothing is reported.
  virtual void setThumb(float start, float end);
  virtual float getThumbStart() const { return snappedValue(); }
  virtual float getThumbEnd() const { return mThumbEnd; }
  virtual void setColor(const Color& color) { mColor = color; }
  // Rows first to last of total are visible; steps of one row.
  virtual void setThumbFromRows(int first, int last, int total);

  bool isVertical() const { return mVertical; }
  float getTrackLength() const { return mTrackLength; }
  const Rect& getBackButtonRect() const { return mBackButtonRect; }
  const Rect& getTrackRect() const { return mTrackRect; }
  const Rect& getForwardButtonRect() const { return mForwardButtonRect; }
  const Rect& getThumbRect() const { return mThumbRect; }

private:
  // Arrow directions of drawArrowButton.
  enum Direction { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };

  void layout();
  void computeThumb();
  // Moves the thumb by delta, keeping its length and stopping at the ends,
  // and reports the movement.
  void scrollBy(float delta);
  void drawArrowButton(const Rect& rect, int direction, Color frame, Color arrow) const;

  float mThumbEnd = 0.6f;
  bool mVertical;
  Color mColor{0, 255, 0, 255};
  float mDragOrigin = 0.0f;
  float mTrackLength = 0.0f;
  Rect mBackButtonRect;
  Rect mTrackRect;
  Rect mForwardButtonRect;
  Rect mThumbRect;
};

#endif
