#ifndef QV_GRAPHICS_CAMERA_H
#define QV_GRAPHICS_CAMERA_H

// The view through which the world is drawn: an eye point with a forward
// vector (toward the look-at point; its length is the distance to it) and
// an up vector, plus the projection: vertical field of view, aspect ratio,
// near and far clip, and an orthographic box with a viewport given as
// fractions of the window. A plain value: copies take the position and the
// settings, and start with the identity as their view rotation until they
// are applied themselves.
#include "util/Position.h"

#include <iosfwd>

class Camera : public math::Position {
public:
  enum ProjectionMode { kPerspective = 0, kOrthographic = 1 };

  Camera();
  // Position, up (through setUp), vertical field of view, aspect, near and
  // far clip, viewport size; the second keeps the position's own up.
  Camera(const math::Position& position, const math::Vector& up, float fovY, float aspect, float nearClip,
         float farClip, float viewportWidth, float viewportHeight);
  Camera(const math::Position& position, float fovY, float aspect, float nearClip, float farClip,
         float viewportWidth, float viewportHeight);
  Camera(const Camera& other);
  Camera& operator=(const Camera& other);
  ~Camera() = default;

  // Settings, stored as given.
  void setProjectionMode(int mode) { mProjectionMode = mode; }
  void setOrthoLeft(float value) { mOrthoLeft = value; }
  void setOrthoRight(float value) { mOrthoRight = value; }
  void setOrthoTop(float value) { mOrthoTop = value; }
  void setOrthoBottom(float value) { mOrthoBottom = value; }
  void setViewportOrigin(float x, float y) {
    mViewportX = x;
    mViewportY = y;
  }
  void setViewportWidth(float width) { mViewportWidth = width; }
  void setViewportHeight(float height) { mViewportHeight = height; }
  void setFovY(float degrees) { mFovY = degrees; }
  // The vertical field of view that gives this horizontal one at the
  // aspect ratio; nothing at aspect 0.
  void setFovX(float degrees);
  void setAspectRatio(float ratio) { mAspectRatio = ratio; }
  void setNearClip(float distance) { mNearClip = distance; }
  void setFarClip(float distance) { mFarClip = distance; }
  void setPosition(const math::Position& position) { math::Position::operator=(position); }

  int getProjectionMode() const { return mProjectionMode; }
  float getFovY() const { return mFovY; }
  // The horizontal field of view of the vertical one and the aspect.
  float getFovX() const;
  float getAspectRatio() const { return mAspectRatio; }
  float getNearClip() const { return mNearClip; }
  float getFarClip() const { return mFarClip; }
  // Eye plus forward.
  math::Point getLookAtPoint() const;

  // Moves; angles in radians.
  void moveForward(float distance) { moveAlong(forward(), distance); }
  void moveBackward(float distance) { moveAlong(forward(), -distance); }
  void moveLeft(float distance) { moveAlong(math::cross(up(), forward()), distance); }
  void moveRight(float distance) { moveAlong(math::cross(up(), forward()), -distance); }
  void moveUp(float distance) { moveAlong(up(), distance); }
  void moveDown(float distance) { moveAlong(up(), -distance); }
  void rotate(float azimuth, float inclination) { rotateSpherical(azimuth, inclination); }
  void turnLeft(float angle) { yaw(angle); }
  void turnRight(float angle) { yaw(-angle); }
  void pitchUp(float angle) { pitch(angle); }
  void pitchDown(float angle) { pitch(-angle); }
  void rollRight(float angle) { roll(angle); }
  void rollLeft(float angle) { roll(-angle); }
  // Moves toward the look-at point and widens the view so that the view's
  // size at that point stays; refused below a distance of 0.1 or a view
  // narrower than 2 atan(0.1).
  void dollyZoomIn(float distance);
  void dollyZoomOut(float distance) { dollyZoomIn(-distance); }
  // The eye circles the look-at point.
  void orbit(float azimuth, float inclination);
  // The eye goes to the point; the look-at point stays.
  void moveEyeTo(const math::Point& point);
  // Forward turns to point from the point to the eye, at its old length.
  void turnAwayFrom(const math::Point& point);

  // The projection onto the current GL projection matrix, and the view to
  // the engine's view matrix (perspective), or the viewport and glOrtho
  // (orthographic).
  void apply();
  // The perspective projection multiplied onto the projection matrix.
  void applyPerspective();

  // Filled by apply.
  const float* getViewRotation() const { return mViewRotation; }
  const math::Vector& getViewUp() const { return mViewUp; }
  const math::Point& getViewEye() const { return mViewEye; }
  const math::Vector& getViewLeft() const { return mViewLeft; }
  const math::Vector& getViewForward() const { return mViewForward; }

  static constexpr float kMinDollyDistance = 0.1f;

private:
  void copySettings(const Camera& other);

  int32_t mProjectionMode = kPerspective;
  float mOrthoLeft = 0;
  float mOrthoRight = 1;
  float mOrthoTop = 0;
  float mOrthoBottom = -1;
  float mViewportX = 0;
  float mViewportY = 0;
  float mViewportWidth = 640;
  float mViewportHeight = 480;
  float mAspectRatio = 1.33f;
  float mFovY = 45;
  float mNearClip = 10;
  float mFarClip = 1000;
  float mViewRotation[16];
  math::Vector mViewUp;
  math::Point mViewEye;
  math::Vector mViewLeft;
  math::Vector mViewForward;
};

// The angle of a vector about +Z from +X, 0 to 2 pi (0 for a vertical one).
float azimuthOf(const math::Vector& v);
// The angle of a vector from +Z, 0 to pi (0 for a zero one).
float inclinationOf(const math::Vector& v);

// "Camera object, Position object: ..., fov: 45, aspect ratio: 1.33, near /
// far Clipping Planes: 10 / 1000".
std::ostream& operator<<(std::ostream& out, const Camera& camera);

#endif
