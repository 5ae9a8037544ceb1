/*
 * Turns faces, boxes and clip volumes into lines, each an origin and a vector, and tests whether
 * an infinite line passes through a face. The public methods for the three face types hand over to
 * the templates in the unnamed namespace, which need only a face's index list and its normal.
 * These go through cornersOf first, so a bad index is caught before a corner is used. Nothing is
 * kept between calls, and the calls need no order.
 */
#include "graphics/Clipper.h"

#include "graphics/ClipVolume.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "util/ErrorLog.h"

namespace {

// The face's corners in order; false when one lies outside the array or
// the face has none.
template <class Face>
bool cornersOf(const Face& face, const std::vector<math::Point>& vertices, std::vector<math::Point>& corners) {
  // The list is emptied first, so a reused vector holds only this face's corners. After a false
  // answer it may still hold the corners found before the bad index.
  corners.clear();
  for (int i = 0; i < face.getNumIndices(); ++i) {
    const int index = face.getIndex(i);
    // The sign is tested before the cast, because a negative index cast to size_t would become a
    // huge number.
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
    corners.push_back(vertices[static_cast<size_t>(index)]);
  }
  return !corners.empty();
}

// The caller's arrays need room for as many entries as the face has indices. They are written only
// after every index has passed, so a false answer leaves them untouched.
template <class Face>
bool edgesOf(const Face& face, const std::vector<math::Point>& vertices, math::Point* corners, math::Vector* edges) {
  std::vector<math::Point> found;
  if (!cornersOf(face, vertices, found)) return false;
  const size_t n = found.size();
  for (size_t i = 0; i < n; ++i) {
    corners[i] = found[i];
    // The modulo closes the ring: with four corners, i = 3 pairs corner 3 with corner 0.
    edges[i] = math::Vector(found[(i + 1) % n], found[i]);
  }
  return true;
}

// The line-face test: the line meets the face's plane at crossing, and
// that point lies on the same side of every edge.
template <class Face>
bool crosses(const math::Point& origin, const math::Vector& direction, const Face& face,
             const std::vector<math::Point>& vertices, math::Point& crossing) {
  const math::Vector normal(face.mNormal[0], face.mNormal[1], face.mNormal[2]);
  const float b = math::dot(normal, direction);
  // The product b grows with the lengths of both normal and direction, so the limit is an angle
  // only for unit vectors. Leaving here also keeps the division by b below away from zero.
  if (b > -Clipper::kParallel && b < Clipper::kParallel) return false;
  std::vector<math::Point> corners;
  if (!cornersOf(face, vertices, corners)) return false;
  // Solves normal · (origin + t * direction) = normal · corner 0. With normal (0, 0, 1), a face at
  // z = 0, an origin at z = 5 and direction (0, 0, -1), b is -1 and t is 5. A negative t is
  // accepted, since the line runs both ways.
  const float t = (math::dot(normal, corners[0]) - math::dot(normal, origin)) / b;
  crossing = origin + direction * t;
  int firstSign = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const math::Point& from = corners[i];
    const math::Vector edge(from, corners[(i + 1) % corners.size()]);
    // The cross product lies in the face's plane, square to the edge. For the unit square wound
    // counterclockwise about +Z, the first edge gives (0, -1, 0), and the point (0.5, 0.5) gives
    // -0.5, so sign -1. Comparing with the first sign instead of a fixed one lets either winding
    // pass, but needs a convex face. A zero counts as positive.
    const int sign = math::dot(math::cross(edge, normal), math::Vector(from, crossing)) < 0.0f ? -1 : 1;
    if (i == 0) firstSign = sign;
    if (sign != firstSign) return false;
  }
  return true;
}

// Corner pairs of the box's edges.
constexpr int kBoxPairs[Clipper::kBoxEdges][2] = {{0, 1}, {0, 2}, {0, 4}, {1, 3}, {1, 5}, {2, 3},
                                                  {2, 6}, {3, 7}, {4, 5}, {4, 6}, {5, 7}, {6, 7}};

}  // namespace

bool Clipper::getTriangleEdges(const graphics::TriStruct& face, const std::vector<math::Point>& vertices,
                               math::Point corners[3], math::Vector edges[3]) {
  return edgesOf(face, vertices, corners, edges);
}

bool Clipper::getQuadEdges(const graphics::QuadStruct& face, const std::vector<math::Point>& vertices,
                           math::Point corners[4], math::Vector edges[4]) {
  return edgesOf(face, vertices, corners, edges);
}

int Clipper::getPolygonEdges(const graphics::PolyStruct& face, const std::vector<math::Point>& vertices,
                             std::vector<math::Point>& corners, std::vector<math::Vector>& edges) {
  const size_t n = static_cast<size_t>(face.getNumIndices() > 0 ? face.getNumIndices() : 0);
  corners.resize(n);
  edges.resize(n);
  // Both vectors already have n entries here, because edgesOf writes through plain pointers and
  // cannot grow them.
  if (n == 0 || !edgesOf(face, vertices, corners.data(), edges.data())) {
    corners.clear();
    edges.clear();
    return 0;
  }
  return static_cast<int>(n);
}

void Clipper::getBoxEdges(const math::Box& box, math::Point origins[kBoxEdges], math::Vector edges[kBoxEdges]) {
  math::Point corners[math::Box::kCornerCount];
  for (int i = 0; i < math::Box::kCornerCount; ++i) box.getCorner(i, corners[i]);
  // The two corner numbers of each pair differ in exactly one bit, so this relies on getCorner
  // numbering neighbouring corners that way. Pair {1, 3} starts at corner 1 and holds corner 1
  // minus corner 3.
  for (int e = 0; e < kBoxEdges; ++e) {
    origins[e] = corners[kBoxPairs[e][0]];
    edges[e] = math::Vector(corners[kBoxPairs[e][1]], corners[kBoxPairs[e][0]]);
  }
}

void Clipper::getClipVolumeEdges(const ClipVolume& volume, math::Point origins[kVolumeEdges],
                                 math::Vector edges[kVolumeEdges]) {
  for (int i = 0; i < kVolumeEdges; ++i) volume.getEye(origins[i]);
  volume.getCornerRays(edges[0], edges[1], edges[2], edges[3]);
}

bool Clipper::lineCrossesTriangle(const math::Point& origin, const math::Vector& direction,
                                  const graphics::TriStruct& face, const std::vector<math::Point>& vertices) {
  math::Point crossing;
  return crosses(origin, direction, face, vertices, crossing);
}

bool Clipper::lineCrossesQuad(const math::Point& origin, const math::Vector& direction,
                              const graphics::QuadStruct& face, const std::vector<math::Point>& vertices) {
  math::Point crossing;
  return crosses(origin, direction, face, vertices, crossing);
}

bool Clipper::lineCrossesPolygon(const math::Point& origin, const math::Vector& direction,
                                 const graphics::PolyStruct& face, const std::vector<math::Point>& vertices) {
  math::Point crossing;
  return crosses(origin, direction, face, vertices, crossing);
}

namespace {
[[noreturn]] void lineFaceIntersectionMissing() {
  ErrorLog::fatalError("Clipper::getLinePolyIntersection called -- this function is not implemented!!\n");
}
}  // namespace

bool Clipper::getLinePolyIntersection(const math::Point&, const math::Vector&, const graphics::TriStruct&,
                                      const std::vector<math::Point>&, math::Point&) {
  lineFaceIntersectionMissing();
}

bool Clipper::getLinePolyIntersection(const math::Point&, const math::Vector&, const graphics::QuadStruct&,
                                      const std::vector<math::Point>&, math::Point&) {
  lineFaceIntersectionMissing();
}

bool Clipper::getLinePolyIntersection(const math::Point&, const math::Vector&, const graphics::PolyStruct&,
                                      const std::vector<math::Point>&, math::Point&) {
  lineFaceIntersectionMissing();
}
