#ifndef QV_GRAPHICS_CLIPVOLUME_H
#define QV_GRAPHICS_CLIPVOLUME_H

#include "util/Plane.h"
#include "util/Point.h"

#include <vector>

class Camera;
class Portal;

namespace graphics {
class Group;
}

// Least form of a clip volume: planes whose normals point inward. The
// default volume has no planes and holds everything.
class ClipVolume {
public:
  ClipVolume() = default;
  // The camera's view volume: near, far and the four sides.
  explicit ClipVolume(const Camera& camera);
  // The volume seen from the camera through the portal's single quad: a
  // side plane through the eye and each edge, and the portal's own plane.
  // A portal without exactly one quad is reported and gives the default
  // volume.
  ClipVolume(const Portal& portal, const Camera& camera);

  // False when the sphere lies wholly outside a plane.
  bool containsSphere(const math::Point& center, float radius) const;
  // False when all four corners lie outside one plane.
  bool meetsQuad(const math::Point corners[4]) const;
  // Marks every model at or below the group visible when its bounding
  // sphere is in the volume (or forceVisible is set), hidden otherwise.
  void cullGroup(graphics::Group& group, bool forceVisible) const;

  const std::vector<Plane>& getPlanes() const { return mPlanes; }
  // "ClipVolume: %d planes" and one line per plane, to the error log.
  void print() const;
  // The debug drawing comes with the engine's volume outlines.
  void debugDraw(bool filled) const { (void)filled; }

private:
  std::vector<Plane> mPlanes;
};

#endif
