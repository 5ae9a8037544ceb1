/*
 * Finds the first object a line meets by walking the visibles and offering their outlines to one
 * shared hit record. The arena contributes its room boundaries, other visibles the bounding box of
 * their collision area. Each test refills the shared outline and offers it at once, and the result
 * is read after the walk.
 */
#include "world/LineVisiblesCollider.h"

#include "graphics/Room.h"
#include "util/Box.h"
#include "world/Arena.h"
#include "world/CollisionData.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

#include <algorithm>

LineVisiblesCollider::LineVisiblesCollider(const LineProbe& probe, const std::vector<ObjectID>& ignored)
    : mHit(probe), mIgnored(ignored) {}

void LineVisiblesCollider::operator()(ObjectID, Visible* object) {
  if (Arena* arena = dynamic_cast<Arena*>(object)) {
    testArena(*arena);
  } else {
    testVisible(*object);
  }
}

void LineVisiblesCollider::testArena(Arena& arena) {
  // Edges of all rooms are gathered into one outline, so leftovers from the preceding object must
  // go first.
  mOutline.clear();
  for (int index = 0; index < arena.getRoomCount(); ++index) {
    if (Room* room = arena.getRoom(index)) mOutline.addGroupEdges(room->getBoundary());
  }
  mHit.offer(mOutline, arena.getID());
}

void LineVisiblesCollider::testVisible(Visible& object) {
  CollisionArea& area = object.getCollisionArea();
  // An object with no enabled primitive cannot stop the line.
  if (!area.hasEnabledPrimitive()) return;
  testBox(area.getBoundingBox(), object.getID());
}

void LineVisiblesCollider::testStructure(const graphics::Group& structure, ObjectID id) {
  if (isIgnored(id)) return;
  SegmentList::fromGroup(structure, mOutline);
  mHit.offer(mOutline, id);
}

void LineVisiblesCollider::testBox(const math::Box& box, ObjectID id) {
  if (isIgnored(id)) return;
  SegmentList::fromBox(box, mOutline);
  mHit.offer(mOutline, id);
}

bool LineVisiblesCollider::isIgnored(ObjectID id) const {
  if (id == -1) return false;
  return std::find(mIgnored.begin(), mIgnored.end(), id) != mIgnored.end();
}

bool probeLineAgainstVisibles(const LineProbe& probe, const std::vector<ObjectID>& ignored, CollisionData* data) {
  LineVisiblesCollider collider(probe, ignored);
  ObjectPool::forEachVisible(collider);
  if (!collider.isHit()) return false;
  // For an unbounded probe the direction only sets the scale of t, so a hit past 1 is kept.
  if (probe.isBounded() && collider.getT() > 1.0f) return false;
  if (data != nullptr) {
    data->setT(collider.getT());
    data->setPoint(collider.getPoint());
    data->setObjects(collider.getHitObject(), 0);
  }
  return true;
}
