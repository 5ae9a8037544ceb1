/*
 * Builds 2D outlines from boxes or model faces and tests them against segments, other outlines and
 * points. add() decides where segments are stored, and the other methods read them back through
 * operator[], which picks the same storage from mCount. The tests build on each other:
 * intersectBoxOutline tries intersectList, which runs intersectSegment for each segment of the
 * other outline, and falls back to containsPoint when nothing crosses.
 */
#include "world/SegmentList.h"

#include "graphics/Group.h"
#include "util/Box.h"
#include "world/CollisionData.h"
#include "graphics/Footprint.h"

SegmentList::SegmentList(const SegmentList& other) { *this = other; }

SegmentList& SegmentList::operator=(const SegmentList& other) {
  // Without this check, clear() would empty the very list about to be copied.
  if (this == &other) return *this;
  clear();
  for (size_t i = 0; i < other.size(); ++i) add(other[i]);
  return *this;
}

void SegmentList::add(const LineSegment& segment) {
  if (mCount < kInlineSegments) {
    mInline[mCount++] = segment;
    return;
  }
  // The fifth segment moves the list to the heap: the four inline ones are copied first, then the
  // new one is appended. From then on operator[] reads mHeap alone, so it must hold the whole
  // list, not just the overflow.
  if (mCount == kInlineSegments) mHeap.assign(mInline, mInline + kInlineSegments);
  mHeap.push_back(segment);
  ++mCount;
}

void SegmentList::clear() {
  mHeap.clear();
  mCount = 0;
}

void SegmentList::fromBox(const math::Box& box, SegmentList& out) {
  out.clear();
  const Footprint footprint(box);
  for (int i = 0; i < Footprint::kCornerCount; ++i) {
    const math::Point& from = footprint.getPoint(i);
    // The last pass asks for index kCornerCount, which has to give the first corner again to close
    // the outline.
    const math::Point& to = footprint.getPoint(i + 1);
    out.add(LineSegment(from.x, from.y, to.x, to.y));
  }
}

void SegmentList::fromGroup(const graphics::Group& group, SegmentList& out) {
  out.clear();
  out.addGroupEdges(group);
}

// Appends without clearing, so the recursion through subgroups gathers everything in one list.
void SegmentList::addGroupEdges(const graphics::Group& group) {
  for (const graphics::Model& model : group.getSubModels()) addModelEdges(model);
  for (const graphics::Group& sub : group.getSubGroups()) addGroupEdges(sub);
}

namespace {

template <class Face>
void addFaceEdges(const std::vector<Face>& faces, const std::vector<math::Point>& vertices, SegmentList& out) {
  for (const Face& face : faces) {
    const int corners = face.getNumIndices();
    for (int e = 0; e < corners; ++e) {
      const int from = face.getIndex(e);
      // The modulo closes the face: a triangle gives 0-1, 1-2 and 2-0. An edge shared by two faces
      // is added once for each.
      const int to = face.getIndex((e + 1) % corners);
      // A face naming a vertex the model does not have adds no edge.
      if (from < 0 || to < 0 || static_cast<size_t>(from) >= vertices.size() ||
          static_cast<size_t>(to) >= vertices.size()) {
        continue;
      }
      const math::Point& a = vertices[static_cast<size_t>(from)];
      const math::Point& b = vertices[static_cast<size_t>(to)];
      out.add(LineSegment(a.x, a.y, b.x, b.y));
    }
  }
}

}  // namespace

void SegmentList::addModelEdges(const graphics::Model& model) {
  addFaceEdges(model.getTriangles(), model.getVertices(), *this);
  addFaceEdges(model.getQuads(), model.getVertices(), *this);
  addFaceEdges(model.getPolys(), model.getVertices(), *this);
}

bool SegmentList::intersectSegment(const LineSegment& probe, CollisionData& data) const {
  math::Point pointSum(0.0f, 0.0f, 0.0f);
  math::Vector normalSum(0.0f, 0.0f, 0.0f);
  float earliest = 0.0f;
  int hits = 0;
  for (size_t i = 0; i < size(); ++i) {
    const LineSegment& edge = (*this)[i];
    // data serves as scratch space for each edge; the combined result overwrites it after the
    // loop.
    if (!edge.intersect(probe, data)) continue;
    pointSum = pointSum + data.getPoint();
    normalSum = normalSum + edge.getNormal();
    if (hits == 0 || data.getT() < earliest) earliest = data.getT();
    ++hits;
  }
  if (hits == 0) return false;
  // A single hit keeps its edge's point and normal as they are. A probe through two opposite sides
  // of a box gets the midpoint between them as its point, their outward normals cancel in the sum,
  // and t is that of the earlier crossing.
  if (hits > 1) {
    const float k = static_cast<float>(hits);
    pointSum = math::Point(pointSum.x / k, pointSum.y / k, pointSum.z / k);
    normalSum.normalizeSafe();
  }
  data.setPoint(pointSum);
  data.setNormal(normalSum);
  data.setT(earliest);
  return true;
}

bool SegmentList::intersectList(const SegmentList& other, CollisionData& data) const {
  math::Point pointSum(0.0f, 0.0f, 0.0f);
  math::Vector normalSum(0.0f, 0.0f, 0.0f);
  int hits = 0;
  for (size_t i = 0; i < other.size(); ++i) {
    CollisionData crossing;
    // Each segment of the other outline counts once in the average, however many edges it crosses.
    if (!intersectSegment(other[i], crossing)) continue;
    pointSum = pointSum + crossing.getPoint();
    normalSum = normalSum + crossing.getNormal();
    ++hits;
  }
  data.setT(-1.0f);
  if (hits > 0) {
    if (hits > 1) {
      const float k = static_cast<float>(hits);
      pointSum = math::Point(pointSum.x / k, pointSum.y / k, pointSum.z / k);
      normalSum.normalizeSafe();
    }
    data.setPoint(pointSum);
    data.setNormal(normalSum);
    return true;
  }
  data.setPoint(pointSum);
  data.setNormal(math::Vector());
  return false;
}

bool SegmentList::intersectBoxOutline(const SegmentList& other, CollisionData& data) const {
  if (intersectList(other, data)) return true;
  // Four segments are taken to mean a box; outlines of another size get no containment test.
  if (size() != kInlineSegments || other.size() != kInlineSegments) return false;
  const math::Point ownCorner((*this)[0].getX0(), (*this)[0].getY0(), 0.0f);
  // When the outlines don't cross, a box lies wholly inside the other or wholly outside it, so
  // testing one corner settles it. On such a hit the normal and t stay as intersectList left them:
  // a default vector and -1.
  if (other.containsPoint(ownCorner)) {
    data.setPoint(ownCorner);
    return true;
  }
  const math::Point otherCorner(other[0].getX0(), other[0].getY0(), 0.0f);
  if (containsPoint(otherCorner)) {
    data.setPoint(otherCorner);
    return true;
  }
  return false;
}

// From inside a box the ray crosses one edge, from outside two or none. An empty outline contains
// nothing.
bool SegmentList::containsPoint(const math::Point& point) const {
  int crossings = 0;
  for (size_t i = 0; i < size(); ++i) crossings += (*this)[i].crossesRay(point) ? 1 : 0;
  return crossings % 2 == 1;
}
