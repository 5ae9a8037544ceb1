/*
 * Keeps an eye position with its forward and up vectors, moves it about a look-at point, and turns
 * the result into GL matrices. The length of forward is the distance to the look-at point, so the
 * movement methods rely on it and must preserve or deliberately change it. They touch no GL state;
 * apply() does that, working from normalized copies. The projection is multiplied onto GL's
 * current one, so the caller prepares that matrix before calling apply().
 */
#include "graphics/Camera.h"

#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "util/Angles.h"

#include <cmath>
#include <ostream>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfDegreeToRad = 0.0087266471f;  // pi / 360
constexpr float kRadToDegExact = 57.2957763671875f;
constexpr float kMinMeasuredLength = 0.0001f;
constexpr float kMinViewSlope = 0.1f;  // half-height over distance

void setIdentity(float* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

// The angle in the x-y plane from +x, in radians from 0 to two pi. acos covers only half a turn,
// so a negative y is mirrored: (0, -1, 0) gives 3/2 pi. A nearly vertical vector has no usable
// direction there and answers 0.
float azimuthOf(const math::Vector& v) {
  const float c = std::sqrt(v.x * v.x + v.y * v.y);
  if (c < kMinMeasuredLength) return 0;
  const float angle = std::acos(v.x / c);
  return v.y < 0 ? kTwoPi - angle : angle;
}

// The angle from +Z in radians: 0 is straight up, pi straight down.
float inclinationOf(const math::Vector& v) {
  const float d = v.length();
  if (d < kMinMeasuredLength) return 0;
  return std::acos(v.z / d);
}

Camera::Camera() {
  setUp(math::Vector(0, 0, 1));
  setIdentity(mViewRotation);
}

Camera::Camera(const math::Position& position, const math::Vector& up, float fovY, float aspect, float nearClip,
               float farClip, float viewportWidth, float viewportHeight)
    : Camera(position, fovY, aspect, nearClip, farClip, viewportWidth, viewportHeight) {
  setUp(up);
}

Camera::Camera(const math::Position& position, float fovY, float aspect, float nearClip, float farClip,
               float viewportWidth, float viewportHeight)
    : math::Position(position),
      mViewportWidth(viewportWidth),
      mViewportHeight(viewportHeight),
      mAspectRatio(aspect),
      mFovY(fovY),
      mNearClip(nearClip),
      mFarClip(farClip) {
  setIdentity(mViewRotation);
}

// The view worked out by apply() is not copied: the rotation starts as identity until the copy is
// applied itself.
Camera::Camera(const Camera& other) : math::Position(other) {
  copySettings(other);
  setIdentity(mViewRotation);
}

Camera& Camera::operator=(const Camera& other) {
  math::Position::operator=(other);
  copySettings(other);
  setIdentity(mViewRotation);
  return *this;
}

// Copying is written out by hand, so a new projection or viewport setting must be added here as
// well.
void Camera::copySettings(const Camera& other) {
  mProjectionMode = other.mProjectionMode;
  mOrthoLeft = other.mOrthoLeft;
  mOrthoRight = other.mOrthoRight;
  mOrthoTop = other.mOrthoTop;
  mOrthoBottom = other.mOrthoBottom;
  mViewportX = other.mViewportX;
  mViewportY = other.mViewportY;
  mViewportWidth = other.mViewportWidth;
  mViewportHeight = other.mViewportHeight;
  mAspectRatio = other.mAspectRatio;
  mFovY = other.mFovY;
  mNearClip = other.mNearClip;
  mFarClip = other.mFarClip;
}

// Only the vertical angle is stored. With aspect 2, 90 degrees across gives tan 45 / 2 = 0.5, so
// mFovY becomes about 53.13.
void Camera::setFovX(float degrees) {
  if (mAspectRatio == 0) return;
  mFovY = math::radToDeg(2.0f * std::atan(std::tan(math::degToRad(degrees / 2.0f)) / mAspectRatio));
}

float Camera::getFovX() const {
  return math::radToDeg(2.0f * std::atan(std::tan(math::degToRad(mFovY / 2.0f)) * mAspectRatio));
}

math::Point Camera::getLookAtPoint() const { return point() + forward(); }

// Moves the eye while the height seen at the look-at point stays the same. From length 10 at 90
// degrees, going in by 5 leaves half-height 10 over 5, about 126.87 degrees. A move that would end
// too close, or with too narrow a view, is refused whole.
void Camera::dollyZoomIn(float distance) {
  const float length = forward().length();
  const float newLength = length - distance;
  const float halfHeight = length * std::tan(mFovY * kHalfDegreeToRad);
  if (newLength < kMinDollyDistance || halfHeight / newLength < kMinViewSlope) return;
  moveForward(distance);
  setForwardLength(newLength);
  mFovY = 2.0f * std::atan(halfHeight / forward().length()) * kRadToDegExact;
}

void Camera::orbit(float azimuth, float inclination) {
  // Taken first, because it derives from the point and forward that are overwritten below.
  const math::Point lookAt = getLookAtPoint();
  math::Vector offset = -forward();
  offset.rotateSpherical(azimuth, inclination);
  point() = lookAt + offset;
  forward() = -offset;
  up().rotateSpherical(azimuth, inclination);
}

// Brings the eye to the target with the same look-at point: orbit sets the direction, then the
// dolly closes the difference in distance, 10 - 4 = 6 inwards for example. If the dolly is
// refused, the eye keeps its old distance in the new direction.
void Camera::moveEyeTo(const math::Point& target) {
  const math::Point lookAt = getLookAtPoint();
  const math::Vector v(lookAt, target);
  const math::Vector back = -forward();
  orbit(azimuthOf(v) - azimuthOf(back), inclinationOf(v) - inclinationOf(back));
  dollyZoomIn(back.length() - v.length());
}

void Camera::turnAwayFrom(const math::Point& target) {
  const math::Vector v(target, point());
  const float length = forward().length();
  // Both differences are measured before anything turns, so up and forward get the same rotation.
  const float dAzimuth = azimuthOf(v) - azimuthOf(forward());
  const float dInclination = inclinationOf(v) - inclinationOf(forward());
  up().rotateSpherical(dAzimuth, dInclination);
  forward().rotateSpherical(dAzimuth, dInclination);
  setForwardLength(length);
}

void Camera::apply() {
  mViewUp = up();
  mViewUp.normalize();
  mViewEye = point();
  mViewForward = forward();
  mViewForward.normalize();
  // The rows form a pure rotation only if up and forward are at right angles.
  mViewLeft = math::cross(mViewUp, mViewForward);
  // Column-major: rows right (minus left), up, minus forward.
  float* m = mViewRotation;
  setIdentity(m);
  // Looking along -z with +y up gives left (-1, 0, 0), and the matrix comes out as identity.
  m[0] = -mViewLeft.x;
  m[4] = -mViewLeft.y;
  m[8] = -mViewLeft.z;
  m[1] = mViewUp.x;
  m[5] = mViewUp.y;
  m[9] = mViewUp.z;
  m[2] = -mViewForward.x;
  m[6] = -mViewForward.y;
  m[10] = -mViewForward.z;
  setMatrixMode(GL_PROJECTION);
  if (mProjectionMode == kPerspective) {
    applyPerspective();
    setMatrixMode(GL_MODELVIEW);
    setViewMatrix(mViewRotation, -mViewEye.x, -mViewEye.y, -mViewEye.z);
  } else if (mProjectionMode == kOrthographic) {
    const graphics::EngineHost& host = graphics::EngineHost::current();
    const float width = static_cast<float>(host.getWindowWidth());
    const float height = static_cast<float>(host.getWindowHeight());
    // Viewport settings are fractions of the window: 0.25 of 800 pixels is 200, and any remainder
    // is cut off.
    graphics::glCalls().glViewport(static_cast<GLint>(width * mViewportX), static_cast<GLint>(height * mViewportY),
                                   static_cast<GLsizei>(width * mViewportWidth),
                                   static_cast<GLsizei>(height * mViewportHeight));
    graphics::glCalls().glOrtho(mOrthoLeft, mOrthoRight, mOrthoBottom, mOrthoTop, mNearClip, mFarClip);
  }
}

void Camera::applyPerspective() {
  setMatrixMode(GL_PROJECTION);
  const float f = 1.0f / std::tan(math::degToRad(mFovY * 0.5f));
  float m[16] = {};
  m[0] = f / mAspectRatio;
  m[5] = f;
  // These two terms map the near plane to -1 and the far plane to 1 after division by w. With near
  // 1 and far 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The planes must
  // differ.
  m[10] = (mFarClip + mNearClip) / (mNearClip - mFarClip);
  m[11] = -1;
  m[14] = 2 * mFarClip * mNearClip / (mNearClip - mFarClip);
  graphics::glCalls().glMultMatrixf(m);
  setMatrixMode(GL_MODELVIEW);
}

std::ostream& operator<<(std::ostream& out, const Camera& camera) {
  return out << "Camera object, Position object: " << static_cast<const math::Position&>(camera)
             << ", fov: " << camera.getFovY() << ", aspect ratio: " << camera.getAspectRatio()
             << ", near / far Clipping Planes: " << camera.getNearClip() << " / " << camera.getFarClip();
}
