#ifndef QV_GRAPHICS_FOOTPRINT_H
#define QV_GRAPHICS_FOOTPRINT_H

#include "util/Box.h"
#include "util/Point.h"
#include "util/Vector.h"

// The top face of an oriented box reduced to two dimensions, for the 2-D
// collision tests: corners 0 to 3 run around the face on the positive side
// of the box's third axis, and a closing copy of corner 0 follows, so edge k
// runs from corner k to corner k + 1. A collision adds its contact point and
// normal to the caller's two targets and counts the contact; the caller
// divides the sums by the count. Targets may be null when nothing is
// collided (outlines only).
class Footprint {
public:
  static constexpr int kPointCount = 5;
  static constexpr int kCornerCount = 4;  // the loop without its closing point

  // Sets the normal target to zero; the contact target is left as it is
  // (callers pass a fresh zero point).
  explicit Footprint(const math::Box& box, math::Point* contactSum = nullptr, math::Vector* normalSum = nullptr);

  const math::Point& getPoint(int index) const { return mCorners[index]; }
  math::Point& getPoint(int index) { return mCorners[index]; }
  math::Point* getContactSum() const { return mContactSum; }
  math::Vector* getNormalSum() const { return mNormalSum; }
  int getNumContacts() const { return mNumContacts; }
  // Adds one contact to the targets.
  void addContact(const math::Point& contact, const math::Vector& normal);

  // The footprint against another: contact and normals stored in both
  // footprints' targets.
  bool collideWith(const Footprint& other);

private:
  math::Point mCorners[kPointCount];
  math::Point* mContactSum;
  math::Vector* mNormalSum;
  int mNumContacts = 0;
};

#endif
