#ifndef QV_WIRING_ATTACHPOINTSET_H
#define QV_WIRING_ATTACHPOINTSET_H

#include "template/Kintrovash.h"
#include "util/Point.h"

#include <string>

// A flat rectangle of attach points parallel to the ground plane of a
// model: the area of a chassis on which components are mounted, or the area
// a physical component covers. Measured in model units and in grid cells of
// gridCellSize; the centre's z is the height of the surface, which decides
// the grid the set belongs to.
class AttachPointSet {
public:
  // No side of a set or a grid has more cells: 25.6 model units, well
  // beyond any chassis. Models and documents are held to it.
  static constexpr int kMaxUnits = 512;

  AttachPointSet() = default;
  AttachPointSet(float xWidth, float yWidth, const math::Point& center);
  // Reads an attach-point set entry: widths, unit counts and centre as
  // stored (nothing is recomputed); missing terms give 0.
  explicit AttachPointSet(const Kintrovash::List& entry);
  virtual ~AttachPointSet() = default;
  AttachPointSet(const AttachPointSet&) = default;
  AttachPointSet& operator=(const AttachPointSet&) = default;

  static float gridCellSize() { return kGridCellSize; }

  // Stores the width and makes the unit count follow it: whole cells,
  // halves upward. A width not above 0 is reported ("newXWidth > 0") and
  // stored all the same; one that is no finite number or would give more
  // than kMaxUnits cells is reported as a corrupted asset and gives an
  // empty side (width and units 0).
  void setXWidth(float newXWidth);
  void setYWidth(float newYWidth);
  float getXWidth() const { return mXWidth; }
  float getYWidth() const { return mYWidth; }
  int getXUnits() const { return mXUnits; }
  int getYUnits() const { return mYUnits; }
  const math::Point& getCenter() const { return mCenter; }
  void setCenter(const math::Point& center) { mCenter = center; }
  float getHeight() const { return mCenter.z; }

  // The attach-point set entry of the wiring document.
  Kintrovash::List toDictionary() const;
  // Empty when the stored numbers are safe to lay out (finite widths and
  // centre, unit counts from 0 to kMaxUnits), else why not.
  std::string checkStored() const;

private:
  static constexpr float kGridCellSize = 0.05f;

  float mXWidth = 0.0f;
  float mYWidth = 0.0f;
  int mXUnits = 0;
  int mYUnits = 0;
  math::Point mCenter;
};

#endif
