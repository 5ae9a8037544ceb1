#ifndef QV_GRAPHICS_CLIPPER_H
#define QV_GRAPHICS_CLIPPER_H

#include "util/Box.h"
#include "util/Point.h"
#include "util/Vector.h"

#include <vector>

class ClipVolume;

namespace graphics {
class TriStruct;
class QuadStruct;
class PolyStruct;
}  // namespace graphics

// Line work on faces, boxes and clip volumes: their edges as lines (an
// origin and a vector each), and whether an infinite line passes through a
// face. Faces name their corners in the model's vertex array; a face with a
// corner outside the array gives no edges and is never crossed.
class Clipper {
public:
  static constexpr int kBoxEdges = 12;
  static constexpr int kVolumeEdges = 4;
  // A line closer than this to the face's plane direction is parallel.
  static constexpr float kParallel = 0.00001f;

  // Corner i and the vector corner i minus corner i + 1 (the last pairs
  // with the first). The polygon's give as many as it has corners and
  // answer the count.
  static bool getTriangleEdges(const graphics::TriStruct& face, const std::vector<math::Point>& vertices,
                               math::Point corners[3], math::Vector edges[3]);
  static bool getQuadEdges(const graphics::QuadStruct& face, const std::vector<math::Point>& vertices,
                           math::Point corners[4], math::Vector edges[4]);
  static int getPolygonEdges(const graphics::PolyStruct& face, const std::vector<math::Point>& vertices,
                             std::vector<math::Point>& corners, std::vector<math::Vector>& edges);
  // Twelve edges from one corner towards another (origin minus end).
  static void getBoxEdges(const math::Box& box, math::Point origins[kBoxEdges], math::Vector edges[kBoxEdges]);
  // The eye four times and the four corner rays.
  static void getClipVolumeEdges(const ClipVolume& volume, math::Point origins[kVolumeEdges],
                                 math::Vector edges[kVolumeEdges]);

  static bool lineCrossesTriangle(const math::Point& origin, const math::Vector& direction,
                                  const graphics::TriStruct& face, const std::vector<math::Point>& vertices);
  static bool lineCrossesQuad(const math::Point& origin, const math::Vector& direction,
                              const graphics::QuadStruct& face, const std::vector<math::Point>& vertices);
  static bool lineCrossesPolygon(const math::Point& origin, const math::Vector& direction,
                                 const graphics::PolyStruct& face, const std::vector<math::Point>& vertices);

  // The point where a line meets a face is not offered: each of these ends
  // the program with a fatal error.
  static bool getLinePolyIntersection(const math::Point& origin, const math::Vector& direction,
                                      const graphics::TriStruct& face, const std::vector<math::Point>& vertices,
                                      math::Point& crossing);
  static bool getLinePolyIntersection(const math::Point& origin, const math::Vector& direction,
                                      const graphics::QuadStruct& face, const std::vector<math::Point>& vertices,
                                      math::Point& crossing);
  static bool getLinePolyIntersection(const math::Point& origin, const math::Vector& direction,
                                      const graphics::PolyStruct& face, const std::vector<math::Point>& vertices,
                                      math::Point& crossing);
};

#endif
