#ifndef QV_WORLD_SEGMENTLIST_H
#define QV_WORLD_SEGMENTLIST_H

#include "world/LineSegment.h"

#include <cstddef>
#include <vector>

class CollisionData;

namespace graphics {
class Group;
class Model;
}  // namespace graphics

namespace math {
class Box;
}

// An outline in the XY plane: segments in order. Up to four segments (a
// box outline) are kept inside the list itself, without heap allocation.
class SegmentList {
public:
  static constexpr size_t kInlineSegments = 4;

  SegmentList() = default;
  SegmentList(const SegmentList& other);
  SegmentList& operator=(const SegmentList& other);

  // A box's outline: the four edges between its corners (+,+), (+,-),
  // (-,-), (-,+) in its own axes, clockwise seen from +Z, so that every
  // edge's normal points out of the box.
  static void fromBox(const math::Box& box, SegmentList& out);
  // Every face edge of every model at or below the group, x and y as
  // stored.
  static void fromGroup(const graphics::Group& group, SegmentList& out);
  void addGroupEdges(const graphics::Group& group);
  void addModelEdges(const graphics::Model& model);

  void add(const LineSegment& segment);
  void clear();
  size_t size() const { return mCount; }
  const LineSegment& operator[](size_t index) const {
    return mCount <= kInlineSegments ? mInline[index] : mHeap[index];
  }

  // Crossings of the probe with the outline: the average crossing point,
  // the normalised sum of the crossed edges' normals and the earliest t.
  bool intersectSegment(const LineSegment& probe, CollisionData& data) const;
  // Crossings of the other outline's segments with this one (t = -1).
  bool intersectList(const SegmentList& other, CollisionData& data) const;
  // The same for two box outlines, where one box lying wholly inside the
  // other also counts as a hit. A room's outline never takes this test:
  // everything in a room lies inside its outline.
  bool intersectBoxOutline(const SegmentList& other, CollisionData& data) const;
  // Even-odd test with rays along +X.
  bool containsPoint(const math::Point& point) const;

private:
  LineSegment mInline[kInlineSegments];
  std::vector<LineSegment> mHeap;  // used once there are more than four
  size_t mCount = 0;
};

#endif
