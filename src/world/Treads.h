#ifndef QV_WORLD_TREADS_H
#define QV_WORLD_TREADS_H

#include "util/Point.h"
#include "world/Chassis.h"

// The chassis of tracked vehicles: a tread on each side, wheel base apart,
// each pulling its contact point towards its own target speed along the
// chassis's forward axis; different speeds turn the vehicle. A rotational
// friction damps the yaw. The kinematics integrate the forces. While the
// vehicle is in contact after a collision the treads do nothing.
//
// The friction torque is divided by the simulation time itself, so it
// weakens as a scenario goes on.
class Treads : public Chassis {
public:
  static constexpr float kDefaultMaxTreadSpeed = 10.0f;
  static constexpr float kDefaultMaxTreadAcceleration = 5.0f;
  static constexpr float kMaxThrottle = 100.0f;
  static constexpr float kNegligibleSquared = 1e-6f;

  Treads() = default;

  void applyForces(double time) override;
  bool moveParent(double) override { return false; }
  void applyFriction(double time) override;

  // A throttle that reverses a tread, or starts or stops one, first stops
  // the vehicle's turning. Clamped to [-100, 100]; not a number gives -100.
  void setLeftTreadThrottle(float percent);
  void setRightTreadThrottle(float percent);
  // Both maxima; a negative value or not a number gives 0.
  void setMaxTreadSpeed(float value);
  void setMaxTreadAcceleration(float value) { maxTreadAcceleration = value; }

  float getLeftTreadSpeed() const { return leftTreadSpeed; }
  float getRightTreadSpeed() const { return rightTreadSpeed; }
  float getMaxLeftTreadSpeed() const { return maxLeftTreadSpeed; }
  float getMaxRightTreadSpeed() const { return maxRightTreadSpeed; }
  float getMaxTreadAcceleration() const { return maxTreadAcceleration; }

private:
  void setTreadThrottle(float percent, float& speed, float maximum);
  // Pulls the contact point towards the tread's speed.
  void pullTread(const math::Vector& pointVelocity, float speed, const math::Point& contact, float mass, float dt);

  float leftTreadSpeed = 0.0f;
  float rightTreadSpeed = 0.0f;
  float maxLeftTreadSpeed = kDefaultMaxTreadSpeed;
  float maxRightTreadSpeed = kDefaultMaxTreadSpeed;
  float maxTreadAcceleration = kDefaultMaxTreadAcceleration;
};

#endif
