#ifndef QV_WIRING_ATTACHPOINTSET_H
#define QV_WIRING_ATTACHPOINTSET_H

#include "util/Point.h"

// A flat rectangle of attach points parallel to the ground plane of a
// model: the area of a chassis on which components are mounted, or the area
// a physical component covers. Measured in model units and in grid cells of
// gridCellSize; the centre's z is the height of the surface.
class AttachPointSet {
public:
  AttachPointSet() = default;
  AttachPointSet(float xWidth, float yWidth, const math::Point& center);
  virtual ~AttachPointSet() = default;
  AttachPointSet(const AttachPointSet&) = default;
  AttachPointSet& operator=(const AttachPointSet&) = default;

  static float gridCellSize() { return kGridCellSize; }

  // A width not above 0 is reported ("newXWidth > 0") and stored all the
  // same; the unit count follows from the width.
  void setXWidth(float newXWidth);
  void setYWidth(float newYWidth);
  float getXWidth() const { return mXWidth; }
  float getYWidth() const { return mYWidth; }
  int getXUnits() const { return mXUnits; }
  int getYUnits() const { return mYUnits; }
  const math::Point& getCenter() const { return mCenter; }
  void setCenter(const math::Point& center) { mCenter = center; }
  float getHeight() const { return mCenter.z; }

private:
  static constexpr float kGridCellSize = 0.05f;

  float mXWidth = 0.0f;
  float mYWidth = 0.0f;
  int mXUnits = 0;
  int mYUnits = 0;
  math::Point mCenter;
};

#endif
