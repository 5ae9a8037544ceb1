#ifndef QV_WORLD_KINEMATICS_H
#define QV_WORLD_KINEMATICS_H

#include "util/Point.h"
#include "util/Position.h"
#include "util/Vector.h"
#include "world/KinematicsData.h"

#include <iosfwd>

// The rigid-body state of a moving object. It moves in three dimensions but
// turns only about +Z. Forces and torque collect during a frame; update()
// integrates by explicit Euler from the snapshot committed at the end of
// the previous frame (previous) into the one being computed (current).
//
// Masses and the moment of inertia stay positive: a setter refuses a value
// that is not greater than 0 (or not a number) with an error line and keeps
// the old one. A state that goes NaN during update() is reported and the
// object goes back to its last good position at rest, instead of ending
// the program.
class Kinematics {
public:
  static constexpr float kMaxSpeed = 5.0f;
  static constexpr float kDefaultBodyMass = 1.0f;
  static constexpr float kDefaultMomentOfInertia = 0.25f;
  // Squared lengths below this count as no force or torque.
  static constexpr float kNegligibleSquared = 1e-6f;
  // Yaw rates below this do not add to a point's velocity.
  static constexpr float kMinPointYawRate = 0.1f;
  // A force this close to the centre has no lever.
  static constexpr float kMinLever = 0.001f;
  // checkStep stops motion below these.
  static constexpr float kStopSpeed = 0.01f;
  static constexpr float kStopAcceleration = 0.01f;
  static constexpr float kStopYawRate = 0.1f;
  static constexpr float kStopTorque = 0.01f;

  Kinematics();
  virtual ~Kinematics() = default;

  // Yaw rate, time, forces, masses and the collision count back to their
  // defaults, previous := current; the current position and velocity stay.
  void reset();

  math::Position& getPosition() { return current.Pos; }
  math::Position& getPreviousPosition() { return previous.Pos; }
  const KinematicsData& getCurrent() const { return current; }
  const KinematicsData& getPrevious() const { return previous; }
  float getVRotational() const { return current.VRotational; }
  void setVRotational(float rate) { current.VRotational = rate; }
  double getTickTime() const { return current.TickTime; }
  void setTickTime(double time) { current.TickTime = time; }
  const math::Vector& getVelocity() const { return current.VLinear; }
  const math::Vector& getPreviousVelocity() const { return previous.VLinear; }
  float getPreviousVRotational() const { return previous.VRotational; }
  const math::Position& getGoodPosition() const { return goodPosition; }

  float getBodyMass() const { return BodyMass; }
  bool setBodyMass(float mass);
  float getChildMass() const { return ChildMass; }
  // Refused when negative or when it would leave the total at or below 0.
  bool setChildMass(float mass);
  float getTotalMass() const { return BodyMass + ChildMass; }
  float getMomentOfInertia() const { return MomentOfInertia; }
  bool setMomentOfInertia(float inertia);

  const math::Vector& getLocalLinearForce() const { return LocalLinearForce; }
  const math::Vector& getWorldLinearForce() const { return WorldLinearForce; }
  const math::Vector& getTotalLinearForce() const { return TotalLinearForce; }
  const math::Vector& getTorque() const { return Torque; }
  void setLocalLinearForce(const math::Vector& force) { LocalLinearForce = force; }
  void setWorldLinearForce(const math::Vector& force) { WorldLinearForce = force; }
  void setTorque(const math::Vector& torque) { Torque = torque; }
  int getCollisionCount() const { return collisionCount; }
  void clearCollisionCount() { collisionCount = 0; }
  void incrementCollisionCount() { ++collisionCount; }

  void clearLinearForces();
  void clearTorque() { Torque = math::Vector::ZERO; }
  void clearLinearForcesAndVelocity();
  void clearTorqueAndYawRate();

  // Longer than 5.0 is clamped to 5.0 (under 'b'); not a number is stored
  // as the zero vector.
  void setVelocity(const math::Vector& velocity);
  double getLastStep() const { return current.TickTime - previous.TickTime; }

  void addLocalLinearForce(const math::Vector& direction, const float& magnitude);
  void addWorldLinearForce(const math::Vector& direction, const float& magnitude);
  void addTorque(const math::Vector& axis, const float& magnitude);
  // A body-frame force at a body-frame point: its yaw torque, then the force.
  void ApplyLocalForce(const math::Vector& forceNormal, const float& magnitude, const math::Point& point);
  void addConstraintForce(const math::Vector& force) { ConstraintForce += force; }
  void addConstraintTorque(float torque) { ConstraintTorque += math::Vector::UP * torque; }
  void clearConstraintTerms();
  void applyHullDrag(float coefficient, float faceAngle, const math::Point* point = nullptr);
  void applyRotationalDrag(float a, float b, float c, float d);
  // The torque applyRotationalDrag would add at the current yaw rate.
  float rotationalDragTorque(float a, float b, float c, float d) const;
  // Adds a drag torque against the yaw, no larger than what stops the spin
  // within the step: drag that grows with the square of the yaw rate would
  // otherwise overshoot and reverse the spin, ever faster.
  void addYawDrag(float torque, double step);

  void update(double time);
  void checkStep();
  math::Vector getPointVelocity(const math::Point& bodyPoint) const;
  void computeTotalForce(math::Vector& out) const;
  math::Vector getNetForce() const;
  math::Vector getAcceleration() const;
  void getForceAtPoint(const math::Point& bodyPoint, math::Vector& out) const;
  void toBodyFrame(math::Vector& v) const;

  void commit() { previous = current; }
  void rollBack() { current = previous; }
  void quantizeSnapshots();
  void rememberGoodPosition() { goodPosition = current.Pos; }
  void restoreGoodPosition();

  void dumpState() const;

  // The planar azimuth of a vector: its horizontal part's angle from +X
  // towards +Y, in [0, 2pi]; 0 when the horizontal part is too short.
  static float planarAzimuth(const math::Vector& v);

private:
  // False (after reporting) when the state went NaN; the object is then
  // back at its last good position at rest.
  bool guard(const char* text);

  KinematicsData current;
  KinematicsData previous;
  math::Position goodPosition;
  math::Vector LocalLinearForce = math::Vector::ZERO;
  math::Vector WorldLinearForce = math::Vector::ZERO;
  math::Vector TotalLinearForce = math::Vector::ZERO;
  math::Vector Torque = math::Vector::ZERO;
  float BodyMass = kDefaultBodyMass;
  float ChildMass = 0.0f;
  float MomentOfInertia = kDefaultMomentOfInertia;
  int collisionCount = 0;
  math::Vector ConstraintForce = math::Vector::ZERO;
  math::Vector ConstraintTorque = math::Vector::ZERO;

  friend std::ostream& operator<<(std::ostream& out, const Kinematics& kinematics);
};

std::ostream& operator<<(std::ostream& out, const Kinematics& kinematics);

#endif
