#include "wiring/AttachPointSet.h"

#include "util/ErrorLog.h"

namespace {
// Whole cells, halves upward.
int unitsFor(float width) { return static_cast<int>(width / AttachPointSet::gridCellSize() + 0.5f); }
}  // namespace

AttachPointSet::AttachPointSet(float xWidth, float yWidth, const math::Point& center) {
  setXWidth(xWidth);
  setYWidth(yWidth);
  mCenter = center;
}

void AttachPointSet::setXWidth(float newXWidth) {
  if (!(newXWidth > 0.0f)) ErrorLog::suspend("AttachPointSet", __LINE__, "newXWidth > 0");
  mXWidth = newXWidth;
  mXUnits = unitsFor(newXWidth);
}

void AttachPointSet::setYWidth(float newYWidth) {
  if (!(newYWidth > 0.0f)) ErrorLog::suspend("AttachPointSet", __LINE__, "newYWidth > 0");
  mYWidth = newYWidth;
  mYUnits = unitsFor(newYWidth);
}
