#include "graphics/Camera.h"

#include "util/Vector.h"

Camera::Camera() = default;

void Camera::rotate(float azimuth, float inclination) { mPosition.rotateSpherical(azimuth, inclination); }
void Camera::pitchUp(float angle) { mPosition.pitch(angle); }
void Camera::moveForward(float distance) { mPosition.moveAlong(mPosition.forward(), distance); }
void Camera::moveBackward(float distance) { mPosition.moveAlong(mPosition.forward(), -distance); }

void Camera::moveRight(float distance) {
  mPosition.moveAlong(math::cross(mPosition.forward(), mPosition.up()), distance);
}

void Camera::moveUp(float distance) { mPosition.moveAlong(mPosition.up(), distance); }
