#ifndef QV_WORLD_COLLISIONDATA_H
#define QV_WORLD_COLLISIONDATA_H

#include "util/Point.h"
#include "util/Vector.h"
#include "world/AbstractWorldObject.h"

// One collision: the two objects (the moving or testing one first), when
// it was found, where, the contact normal in the XY plane, and the
// parameter along the tested segment (-1 for outline against outline).
class CollisionData {
public:
  void setObjects(ObjectID a, ObjectID b) {
    mObjectA = a;
    mObjectB = b;
  }
  ObjectID getObjectA() const { return mObjectA; }
  ObjectID getObjectB() const { return mObjectB; }
  // Times must be 0 or more; a bad one is reported and not stored.
  void setTime(double time);
  double getTime() const { return mTime; }
  void setTimeOffset(double offset);
  double getTimeOffset() const { return mTimeOffset; }
  void setPoint(const math::Point& point) { mPoint = point; }
  const math::Point& getPoint() const { return mPoint; }
  void setNormal(const math::Vector& normal) { mNormal = normal; }
  const math::Vector& getNormal() const { return mNormal; }
  void flipNormal() { mNormal = mNormal.negate(); }
  void setT(float t) { mT = t; }
  float getT() const { return mT; }

private:
  ObjectID mObjectA = 0;
  ObjectID mObjectB = 0;
  double mTime = 0.0;
  double mTimeOffset = 0.0;
  math::Point mPoint;
  math::Vector mNormal;
  float mT = 0.0f;
};

#endif
