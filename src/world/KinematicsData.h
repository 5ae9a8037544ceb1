#ifndef QV_WORLD_KINEMATICSDATA_H
#define QV_WORLD_KINEMATICSDATA_H

#include "util/Position.h"
#include "util/Vector.h"

// One snapshot of a moving object's motion: where it is, its linear
// velocity (world frame, units per second), its yaw rate (radians per
// second about +Z) and the simulation time the snapshot holds for.
class KinematicsData {
public:
  KinematicsData() = default;
  KinematicsData(const KinematicsData&) = default;
  KinematicsData& operator=(const KinematicsData&) = default;
  virtual ~KinematicsData() = default;

  // Velocity, yaw rate and time to 0; the position stays.
  void reset();
  void clearVLinear() { VLinear = math::Vector::ZERO; }
  void clearVRotational() { VRotational = 0.0f; }
  // Point, velocity and yaw rate to the nearest multiple of 1/16384.
  void quantize();

  math::Position Pos;
  math::Vector VLinear = math::Vector::ZERO;
  float VRotational = 0.0f;
  double TickTime = 0.0;
};

#endif
