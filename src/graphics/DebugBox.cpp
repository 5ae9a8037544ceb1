/*
 * Counts a debugging box's frames down to zero and draws it.
 */
#include "graphics/DebugBox.h"

#include "graphics/DebugDrawing.h"

bool DebugBox::tick() {
  if (mFramesLeft > 0) --mFramesLeft;
  return mFramesLeft == 0;
}

void DebugBox::draw() const { drawBoundingBox(mBox, mColor); }
