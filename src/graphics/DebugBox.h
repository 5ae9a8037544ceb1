#ifndef QV_GRAPHICS_DEBUGBOX_H
#define QV_GRAPHICS_DEBUGBOX_H

#include "util/Box.h"
#include "util/Color.h"

// A box drawn into the scene for debugging for a number of frames
// (negative: for ever).
class DebugBox {
public:
  DebugBox(const math::Box& box, const Color& color) : mBox(box), mColor(color) {}

  const math::Box& getBox() const { return mBox; }
  const Color& getColor() const { return mColor; }
  void setFramesLeft(int frames) { mFramesLeft = frames; }
  int getFramesLeft() const { return mFramesLeft; }
  // Counts a frame down; true when the box has no frame left.
  bool tick();
  void draw() const;

private:
  math::Box mBox;
  Color mColor;
  int mFramesLeft = 0;
};

#endif
