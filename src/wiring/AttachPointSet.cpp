/*
 * Holds the size and centre of a rectangle of attach points and converts them to and from a
 * document entry. Sides given to the setters pass through setSide, which derives the cell count
 * from the width. Sides read from a document are taken as they stand, so checkStored must be asked
 * before their counts are used to lay out cells.
 */
#include "wiring/AttachPointSet.h"

#include "util/ErrorLog.h"
#include "wiring/KintPointList.h"
#include "wiring/WiringKeys.h"

#include <cmath>

namespace {

// The side of a set: the width and its whole cells, halves upward. A width
// that would give no sane count is refused.
void setSide(float newWidth, const char* setter, const char* condition, float& width, int& units) {
  // Written as a negation so that NaN, for which every comparison is false, is reported too.
  if (!(newWidth > 0.0f)) {
    // A flat attach-point polygon in a model gets here: the model's fault,
    // not a reason to stop the game.
    ErrorLog::printError("AttachPointSet::%s(%g): %s failed\n", setter, newWidth, condition);
  }
  // The added half makes the later cast round to the nearest cell: with cells of 0.05, a width of
  // 0.12 gives 2.9 and so 2 cells, 0.13 gives 3.1 and so 3.
  const float count = newWidth / AttachPointSet::gridCellSize() + 0.5f;
  // Comes before the cast, as converting a float beyond the int range is undefined. The count
  // already includes the half, so anything below 513 truncates to 512 at most.
  if (!std::isfinite(newWidth) || !(std::fabs(count) < AttachPointSet::kMaxUnits + 1)) {
    ErrorLog::printError("CORRUPTED ASSET?: AttachPointSet::%s(%g): more than %d cells, side left empty\n", setter,
                         newWidth, AttachPointSet::kMaxUnits);
    width = 0.0f;
    units = 0;
    return;
  }
  width = newWidth;
  units = static_cast<int>(count);
}

}  // namespace

AttachPointSet::AttachPointSet(float xWidth, float yWidth, const math::Point& center) {
  setXWidth(xWidth);
  setYWidth(yWidth);
  mCenter = center;
}

AttachPointSet::AttachPointSet(const Kintrovash::List& entry) {
  const KintPointList points(entry);
  points.getFloat(WiringKeys::kXWidth, mXWidth);
  points.getFloat(WiringKeys::kYWidth, mYWidth);
  points.getInt(WiringKeys::kXUnits, mXUnits);
  points.getInt(WiringKeys::kYUnits, mYUnits);
  points.getVector(WiringKeys::kCenter, mCenter);
}

void AttachPointSet::setXWidth(float newXWidth) {
  setSide(newXWidth, "setXWidth", "newXWidth > 0", mXWidth, mXUnits);
}

void AttachPointSet::setYWidth(float newYWidth) {
  setSide(newYWidth, "setYWidth", "newYWidth > 0", mYWidth, mYUnits);
}

Kintrovash::List AttachPointSet::toDictionary() const {
  Kintrovash::List entry;
  entry.addFloat(WiringKeys::kXWidth, mXWidth);
  entry.addFloat(WiringKeys::kYWidth, mYWidth);
  entry.addInt(WiringKeys::kXUnits, mXUnits);
  entry.addInt(WiringKeys::kYUnits, mYUnits);
  entry.addNamedVector(Kintrovash::NamedVectorOf<math::Point>{WiringKeys::kCenter, &mCenter});
  return entry;
}

std::string AttachPointSet::checkStored() const {
  if (mXUnits < 0 || mXUnits > kMaxUnits || mYUnits < 0 || mYUnits > kMaxUnits) return "unit count out of range";
  // isfinite turns down infinities as well as NaN.
  if (!std::isfinite(mXWidth) || !std::isfinite(mYWidth)) return "width not a number";
  if (!std::isfinite(mCenter.x) || !std::isfinite(mCenter.y) || !std::isfinite(mCenter.z)) {
    return "centre not a number";
  }
  return std::string();
}
