/*
 * Range checks for the two times, made before either field changes.
 */
#include "world/CollisionData.h"

#include "util/ErrorLog.h"

#include <cmath>

void CollisionData::setTime(double time) {
  if (std::isnan(time)) {
    ErrorLog::suspend(__FILE__, __LINE__, "!_isnan(newTime)");
    return;
  }
  if (!(time >= 0.0)) {
    ErrorLog::suspend(__FILE__, __LINE__, "newTime >= 0");
    return;
  }
  mTime = time;
}

void CollisionData::setTimeOffset(double offset) {
  // NaN fails this comparison too, so it is refused like a negative offset.
  if (!(offset >= 0.0)) {
    ErrorLog::suspend(__FILE__, __LINE__, "t >= 0");
    return;
  }
  mTimeOffset = offset;
}
