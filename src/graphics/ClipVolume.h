#ifndef QV_GRAPHICS_CLIPVOLUME_H
#define QV_GRAPHICS_CLIPVOLUME_H

#include "util/Box.h"
#include "util/Plane.h"
#include "util/Point.h"
#include "util/Vector.h"

#include <cstdint>

class Camera;
class Portal;

namespace graphics {
class Group;
class Model;
}  // namespace graphics

// An open viewing pyramid: four side planes meeting at the eye, with an
// optional front plane through the eye that cuts away what lies behind it.
// Every normal points into the volume; a point is inside a plane when
// n . p + d > 0, strictly. There is no far plane.
class ClipVolume {
public:
  static constexpr int kSides = 4;
  // Outside codes of a vertex, one bit per side plane.
  static constexpr uint8_t kOutsideLeft = 8;
  static constexpr uint8_t kOutsideRight = 4;
  static constexpr uint8_t kOutsideBottom = 2;
  static constexpr uint8_t kOutsideTop = 1;

  ClipVolume();
  // The camera's view.
  explicit ClipVolume(const Camera& camera);
  // The view from the eye through the portal's single quad. The enclosing
  // volume does not narrow it. A portal without exactly one quad is
  // reported and keeps the default planes.
  ClipVolume(const ClipVolume& enclosing, const Portal& portal, const math::Point& eye);

  bool contains(const math::Point& point) const;
  bool intersectsSphere(const math::Point& center, float radius) const;
  // False when all four corners lie outside one plane.
  bool intersectsQuad(const math::Point& p0, const math::Point& p1, const math::Point& p2,
                      const math::Point& p3) const;
  bool intersectsBox(const math::Box& box) const;

  // Marks the group's nodes visible or not and lists the faces of visible
  // models that may be seen; nodes with keyframes, and everything when
  // forced, are kept whole.
  void cullGroup(graphics::Group& group, bool force) const;
  void cullModel(graphics::Model& model, bool force) const;

  // The pyramid's edge directions, not normalised: top left, top right,
  // bottom right, bottom left.
  void getCornerRays(math::Vector& r0, math::Vector& r1, math::Vector& r2, math::Vector& r3) const;
  void getEye(math::Point& eye) const { eye = mEye.toPoint(); }

  void draw(bool filled) const;
  void print(int indent) const;

  const Plane& getTopPlane() const { return mTopPlane; }
  const Plane& getBottomPlane() const { return mBottomPlane; }
  const Plane& getLeftPlane() const { return mLeftPlane; }
  const Plane& getRightPlane() const { return mRightPlane; }
  const Plane& getFrontPlane() const { return mFrontPlane; }
  bool usesFrontPlane() const { return mUseFrontPlane; }
  // Colour of a side: 0 top, 1 right, 2 bottom, 3 left.
  const float* getSideColor(int side) const { return mSideColors[side]; }

private:
  // Logs the self-check of a new volume at its middle point.
  void selfCheck(const char* kind, const math::Point& middle) const;
  void setSideColors(const float colors[kSides][3]);
  uint8_t outsideCode(const math::Point& p) const;

  Plane mTopPlane;
  Plane mBottomPlane;
  Plane mLeftPlane;
  Plane mRightPlane;
  bool mUseFrontPlane = false;
  Plane mFrontPlane;
  math::Vector mEye;
  float mSideColors[kSides][3];
};

#endif
