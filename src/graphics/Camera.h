#ifndef QV_GRAPHICS_CAMERA_H
#define QV_GRAPHICS_CAMERA_H

// Least form of the camera: its eye and orientation and the free-look
// moves. Projection and view matrices come with the 3D engine; apply only
// counts the frames it was asked for.
#include "util/Position.h"

class Camera {
public:
  Camera();  // at the origin, looking along +X with +Z up
  explicit Camera(const math::Position& position) : mPosition(position) {}

  // Turns the view and up vectors about the vertical axis (azimuth) and
  // towards it (inclination), in radians.
  void rotate(float azimuth, float inclination);
  // Raises the view by the angle in radians (negative lowers it).
  void pitchUp(float angle);
  void moveForward(float distance);
  void moveBackward(float distance);
  void moveRight(float distance);
  void moveUp(float distance);

  void setAspectRatio(float ratio) { mAspect = ratio; }
  float getAspectRatio() const { return mAspect; }
  void apply() { ++mApplied; }
  int getApplyCount() const { return mApplied; }

  const math::Position& getPosition() const { return mPosition; }
  void setPosition(const math::Position& position) { mPosition = position; }

private:
  math::Position mPosition;
  float mAspect = 4.0f / 3.0f;
  int mApplied = 0;
};

#endif
