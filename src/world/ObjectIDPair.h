#ifndef QV_WORLD_OBJECTIDPAIR_H
#define QV_WORLD_OBJECTIDPAIR_H

#include "world/AbstractWorldObject.h"

// Two object IDs in either order, stored smaller first, so that (a, b) and
// (b, a) are the same key.
class ObjectIDPair {
public:
  ObjectIDPair(ObjectID a, ObjectID b) : mFirst(a < b ? a : b), mSecond(a < b ? b : a) {}
  ObjectID first() const { return mFirst; }
  ObjectID second() const { return mSecond; }
  bool operator==(const ObjectIDPair& other) const { return mFirst == other.mFirst && mSecond == other.mSecond; }
  bool operator<(const ObjectIDPair& other) const {
    return mFirst < other.mFirst || (mFirst == other.mFirst && mSecond < other.mSecond);
  }

private:
  ObjectID mFirst;
  ObjectID mSecond;
};

#endif
