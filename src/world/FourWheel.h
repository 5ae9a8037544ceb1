#ifndef QV_WORLD_FOURWHEEL_H
#define QV_WORLD_FOURWHEEL_H

#include "util/Point.h"
#include "world/Chassis.h"

// The chassis of wheeled vehicles. Each frame it adds sideways grip,
// rolling resistance at both axles and the drive force, then moves the
// vehicle itself: straight ahead, or along the circle that the steering
// angle gives a bicycle with the chassis length as wheel base. The yaw rate
// is set, not integrated; the torque and force the motion needed are
// recorded as constraint terms for the collision responses. While the
// vehicle is in contact after a collision the chassis does nothing and the
// kinematics integrate it.
//
// Angles are in degrees, positive to the left; throttle is in percent.
class FourWheel : public Chassis {
public:
  static constexpr float lateralGrip = 0.95f;
  static constexpr float maxTurningRadius = 30.0f;
  static constexpr float kHalfPi = 1.5707964f;
  static constexpr float kDefaultTurnRate = 30.0f;
  static constexpr float kDefaultMaxTurningAngle = 50.0f;
  static constexpr float kMaxThrottle = 100.0f;
  // Steering below this drives straight.
  static constexpr float kStraightAngle = 0.5f;
  // Radii at or below this give no yaw rate.
  static constexpr float kMinTurningRadius = 0.05f;
  // Angles at or beyond this (radians) are not handed to tan().
  static constexpr float kLegalTanRange = 263.0f;
  static constexpr float kNegligibleSquared = 1e-6f;
  static constexpr const char* kWheelRotFrictionKey = "user/physics/wheelRotFriction";

  FourWheel() = default;

  void applyForces(double time) override;
  bool moveParent(double time) override;
  void applyFriction(double) override {}

  // Clamped to the maximum turning angle; not a number gives its negative.
  virtual void setDesiredSteeringAngle(float degrees);
  virtual float getActualSteeringAngle() const { return actualSteeringAngle; }
  // A negative value is ignored.
  virtual void setMaxAcceleration(float value);
  // Clamped to [-100, 100]; not a number gives 100.
  virtual void setThrottle(float percent);
  virtual float getThrottle() const { return throttle; }

  // Negative values are reported and stored all the same.
  void setMaxTurningAngle(float newTurningAngle);
  float getMaxTurningAngle() const { return maxTurningAngle; }
  void setTurnRate(float newTurnRate);
  float getTurnRate() const { return turnRate; }
  void setActualSteeringAngle(float degrees) { actualSteeringAngle = degrees; }

  float getDesiredSteeringAngle() const { return desiredSteeringAngle; }
  float getMaxAcceleration() const { return maxAcceleration; }
  float getAppliedThrottle() const { return appliedThrottle; }
  float getTurningRadius() const { return turningRadius; }
  const math::Point& getTurningCentre() const { return turningCentre; }
  bool isMovingForward() const { return movingForward; }

  // Into (-pi, pi]; exactly -pi stays.
  static float normalizeAngle(float angle);
  // The factor of the turning step's speed: the setting's value, else 1.0,
  // read until it is not 0.
  static float wheelRotFriction();
  // Forgets the factor, so the next turning step reads the setting again.
  static void resetWheelRotFriction() { sWheelRotFriction = 0.0f; }

  // The steps of moveParent, for a step dt not below 0.
  void updateYawRate(float dt);
  void updateVelocityStraight(float dt);
  void updatePositionStraight(float dt);
  void updateVelocityInTurn(float dt);
  void projectVehicleInCircle(float dt);

private:
  void applyThrottleForce();
  // Rolling resistance of one axle.
  void brakeAxle(const math::Vector& rolling, const math::Point& axle, float mass, float dt);
  math::Vector getHeadingAcceleration() const;
  // The assertion that a step is not negative; the step goes on.
  static void assertStep(float dt, int line);
  // The vehicle's kinematics; none, after the assertion, without a vehicle.
  Kinematics* assertedKinematics(int line, const char* condition) const;

  math::Point turningCentre;
  float turningRadius = 0.0f;
  float turnRate = kDefaultTurnRate;
  float maxAcceleration = 0.0f;
  float desiredSteeringAngle = 0.0f;
  float actualSteeringAngle = 0.0f;
  float maxTurningAngle = kDefaultMaxTurningAngle;
  float throttle = 0.0f;
  float appliedThrottle = 0.0f;
  bool movingForward = true;

  static float sWheelRotFriction;
};

#endif
