#ifndef QV_WORLD_LINEVISIBLESCOLLIDER_H
#define QV_WORLD_LINEVISIBLESCOLLIDER_H

#include "world/AbstractWorldObject.h"
#include "world/LineProbe.h"
#include "world/LineProbeHit.h"
#include "world/SegmentList.h"
#include "world/UnaryObjectFunctor.h"

#include <vector>

class Arena;
class CollisionData;
class Visible;

namespace graphics {
class Group;
}

namespace math {
class Box;
}

// The search of one line test over the visibles: the arena's room outlines
// and the merged collision box of every other visible are crossed with the
// probe, and the earliest crossing wins. Ignored objects are passed over;
// the arena never is.
class LineVisiblesCollider : public UnaryObjectFunctor<Visible> {
public:
  LineVisiblesCollider(const LineProbe& probe, const std::vector<ObjectID>& ignored);

  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override;

  void testArena(Arena& arena);
  void testVisible(Visible& object);
  void testStructure(const graphics::Group& structure, ObjectID id);
  void testBox(const math::Box& box, ObjectID id);
  // ID -1 is never ignored.
  bool isIgnored(ObjectID id) const;

  bool isHit() const { return mHit.isHit(); }
  float getT() const { return mHit.getT(); }
  const math::Point& getPoint() const { return mHit.getPoint(); }
  ObjectID getHitObject() const { return mHit.getObject(); }

private:
  LineProbeHit mHit;
  std::vector<ObjectID> mIgnored;
  SegmentList mOutline;  // reused by every test of the walk
};

// The first object the probe meets among all visibles. On a hit the data
// gets the t, the point and the object as objectA (objectB 0); its normal
// and times stay. A miss leaves the data untouched.
bool probeLineAgainstVisibles(const LineProbe& probe, const std::vector<ObjectID>& ignored, CollisionData* data);

#endif
