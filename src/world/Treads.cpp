/*
 * Drives a vehicle through two contact points, one on each side. The throttle setters turn a
 * percentage into a target speed; applyForces compares that with how the contact point really
 * moves and applies a force to close the gap, and applyFriction adds a torque about the up axis.
 * Both act through the parent's kinematics.
 */
#include "world/Treads.h"

#include "util/ErrorLog.h"
#include "world/Kinematics.h"
#include "world/ResponseCurve.h"
#include "world/Vehicle.h"

#include <cmath>

void Treads::setLeftTreadThrottle(float percent) { setTreadThrottle(percent, leftTreadSpeed, maxLeftTreadSpeed); }

void Treads::setRightTreadThrottle(float percent) { setTreadThrottle(percent, rightTreadSpeed, maxRightTreadSpeed); }

void Treads::setTreadThrottle(float percent, float& speed, float maximum) {
  // Not "> 0": a product that is not a number stops the turning as well.
  if (!(percent * speed > 0.0f) && mParent != nullptr) {
    Kinematics& k = mParent->getKinematics();
    k.clearTorque();
    k.setVRotational(0.0f);
    k.commit();
  }
  if (std::isnan(percent)) {
    percent = -kMaxThrottle;
  } else if (percent > kMaxThrottle) {
    percent = kMaxThrottle;
  } else if (percent < -kMaxThrottle) {
    percent = -kMaxThrottle;
  }
  // With a maximum of 10 and a throttle of 50 the target is 10 * 0.01 * 50 = 5. A later change of
  // the maximum leaves it as it is until the next throttle call.
  speed = maximum * 0.01f * percent;
}

void Treads::setMaxTreadSpeed(float value) {
  const float maximum = value >= 0.0f ? value : 0.0f;
  maxLeftTreadSpeed = maximum;
  maxRightTreadSpeed = maximum;
}

void Treads::applyForces(double time) {
  Kinematics* k = parentKinematics("Treads", __LINE__, "mParent != NULL");
  if (k == nullptr || mParent->isInContact()) return;
  const double step = time - k->getTickTime();
  if (!(step > 0.0)) {
    ErrorLog::printError("tread: deltaT = %f\n", step);
    return;
  }
  const float dt = static_cast<float>(step);
  const float m = k->getTotalMass();
  const math::Point left(0.0f, getWheelBase() / 2.0f, 0.0f);
  const math::Point right(0.0f, -getWheelBase() / 2.0f, 0.0f);
  math::Vector vL = k->getPointVelocity(left);
  math::Vector vR = k->getPointVelocity(right);
  // With a wheel base of 0 both points coincide and the treads have no lever arm, so leftover
  // turning is stopped here.
  if (left == right) {
    k->clearTorque();
    k->setVRotational(0.0f);
  }
  const float heading = Kinematics::planarAzimuth(k->getCurrent().Pos.forward());
  // Turning the velocities back by the heading puts forward on the x axis, so pullTread can
  // compare them with (speed, 0, 0); sideways slip then counts as a difference too.
  math::Vector::UP.rotate(vL, -heading);
  math::Vector::UP.rotate(vR, -heading);
  pullTread(vL, leftTreadSpeed, left, m, dt);
  pullTread(vR, rightTreadSpeed, right, m, dt);
}

void Treads::pullTread(const math::Vector& pointVelocity, float speed, const math::Point& contact, float mass,
                       float dt) {
  math::Vector difference = math::Vector(speed, 0.0f, 0.0f) - pointVelocity;
  if (difference.lengthSquared() < kNegligibleSquared) return;
  // Each tread answers for half the mass: a gap of 2 with mass 100 and dt 0.1 gives 2 * 0.5 * 100
  // / 0.1 = 1000.
  const float magnitude = difference.length() * 0.5f * mass / dt;
  difference.normalize();
  mParent->applyLocalForce(difference, magnitude, contact);
}

void Treads::applyFriction(double time) {
  if (mParent != nullptr && mParent->isInContact()) return;
  const ResponseCurve& curve = ResponseCurve::treadRotFriction();
  if (!(time > 0.0)) {
    ErrorLog::printError("tread: deltaT = %f\n", time);
    return;
  }
  Kinematics* k = parentKinematics("Treads", __LINE__, "mParent");
  if (k == nullptr) return;
  const float x = -k->getMomentOfInertia() * k->getVRotational() / static_cast<float>(time);
  const float torque = curve.lookup(x) * x;
  k->addTorque(math::Vector::UP, torque);
}
