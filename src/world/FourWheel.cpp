/*
 * Drives a vehicle in two passes per tick: applyForces turns steering, throttle and wheel motion
 * into local forces, and moveParent turns the resulting acceleration into velocity, position and
 * yaw rate. applyForces takes over the requested steering and throttle, so it has to run first for
 * moveParent to use the new angle. Both measure their step from the kinematics' tick time, which
 * moveParent advances at its end. The turning radius and direction of travel found while moving
 * along the circle feed the yaw rate of the following step.
 */
#include "world/FourWheel.h"

#include "graphics/DebugDrawing.h"
#include "util/Angles.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "world/Kinematics.h"
#include "world/ResponseCurve.h"
#include "world/Vehicle.h"
#include "world/World.h"

#include <cmath>

float FourWheel::sWheelRotFriction = 0.0f;

namespace {
const char* const kAssertSource = "FourWheel";
const Color kWhite(255, 255, 255);
const Color kBlue(0, 0, 255);
const Color kCyan(0, 255, 255);
const Color kYellow(255, 255, 0);
constexpr int kArrowFrames = 1;

// The smaller operand; the second when either is not a number.
float minOrSecond(float a, float b) {
  // Both callers pass as b the force that stops the motion within the step, so a friction limit
  // that is not a number falls back to that.
  if (std::isnan(a) || std::isnan(b)) return b;
  return a < b ? a : b;
}

float heading(const Kinematics& k) { return Kinematics::planarAzimuth(k.getCurrent().Pos.forward()); }

// A world vector in the horizontal body frame.
math::Vector toHorizontalBody(math::Vector v, float headingAngle) {
  // Turning by minus the heading puts forward on x and sideways on y. For a heading of a quarter
  // turn, the world vector (0, 5, 0) becomes (5, 0, 0).
  math::Vector::UP.rotate(v, -headingAngle);
  return v;
}

math::Vector normalized(math::Vector v) {
  v.normalize();
  return v;
}
}  // namespace

void FourWheel::assertStep(float dt, int line) {
  // The negated test also reports a step that is not a number.
  if (!(dt >= 0.0f)) ErrorLog::suspend(kAssertSource, line, "deltaT >= 0");
}

Kinematics* FourWheel::assertedKinematics(int line, const char* condition) const {
  if (mParent != nullptr) return &mParent->getKinematics();
  // Without a vehicle there is nothing to move: the step ends after the
  // report.
  ErrorLog::suspend(kAssertSource, line, condition);
  return nullptr;
}

void FourWheel::setDesiredSteeringAngle(float degrees) {
  // Not a number fails both comparisons below and would be stored as it is, so it is caught first.
  if (std::isnan(degrees)) {
    desiredSteeringAngle = -maxTurningAngle;
  } else if (degrees > maxTurningAngle) {
    desiredSteeringAngle = maxTurningAngle;
  } else if (degrees < -maxTurningAngle) {
    desiredSteeringAngle = -maxTurningAngle;
  } else {
    desiredSteeringAngle = degrees;
  }
}

void FourWheel::setMaxAcceleration(float value) {
  if (value < 0.0f) return;
  maxAcceleration = value;
}

void FourWheel::setThrottle(float percent) {
  if (std::isnan(percent)) {
    throttle = kMaxThrottle;
  } else if (percent > kMaxThrottle) {
    throttle = kMaxThrottle;
  } else if (percent < -kMaxThrottle) {
    throttle = -kMaxThrottle;
  } else {
    throttle = percent;
  }
}

void FourWheel::setMaxTurningAngle(float newTurningAngle) {
  if (!(newTurningAngle >= 0.0f)) ErrorLog::printError("FourWheel::setMaxTurningAngle: newTurningAngle >= 0\n");
  // A desired angle set earlier is not clamped again; the new limit counts from the next
  // setDesiredSteeringAngle.
  maxTurningAngle = newTurningAngle;
}

void FourWheel::setTurnRate(float newTurnRate) {
  if (!(newTurnRate >= 0.0f)) ErrorLog::printError("FourWheel::setTurnRate: newTurnRate >= 0\n");
  turnRate = newTurnRate;
}

// Takes off or adds whole turns until the angle is in range: 4.0 becomes 4.0 - 6.2832 = -2.2832.
// Not a number enters neither loop and is returned unchanged.
float FourWheel::normalizeAngle(float angle) {
  while (angle > math::kPi) angle -= math::kTwoPi;
  while (angle < -math::kPi) angle += math::kTwoPi;
  return angle;
}

float FourWheel::wheelRotFriction() {
  if (sWheelRotFriction == 0.0f) {
    util::RegEntry& entry = util::RegistryMap::lookup(kWheelRotFrictionKey);
    return entry.exists() ? (sWheelRotFriction = entry.getFloat()) : (sWheelRotFriction = 1.0f);
  }
  return sWheelRotFriction;
}

void FourWheel::applyForces(double time) {
  Kinematics* k = assertedKinematics(__LINE__, "mParent != NULL");
  // Contact is tested before the constraint terms are cleared, so the terms of the last free step
  // survive into the contact.
  if (k == nullptr || mParent->isInContact()) return;
  k->clearConstraintTerms();
  const double step = time - k->getTickTime();
  // The stopping forces below divide by the step, so a second call for the same time must end
  // here.
  if (step == 0.0) return;
  if (step < 0.0 || std::isnan(step)) {
    ErrorLog::printError("fourwheel: deltaT = %f\n", step);
    return;
  }
  const float dt = static_cast<float>(step);
  actualSteeringAngle = desiredSteeringAngle;
  appliedThrottle = throttle;

  const float m = k->getTotalMass();
  const math::Point front(getLength() / 2.0f, 0.0f, 0.0f);
  const math::Point rear(-getLength() / 2.0f, 0.0f, 0.0f);
  const float h = heading(*k);
  const math::Vector vF = toHorizontalBody(k->getPointVelocity(front), h);
  const math::Vector vR = toHorizontalBody(k->getPointVelocity(rear), h);
  const math::Vector vB = toHorizontalBody(k->getVelocity(), h);

  const math::Vector rearRolling(vR.x, 0.0f, 0.0f);
  math::Vector wheel(1.0f, 0.0f, 0.0f);
  math::Vector::UP.rotate(wheel, math::degToRad(actualSteeringAngle));
  // Only the velocity along the steered wheel rolls. Steered 30 degrees with vF = (10, 0, 0), the
  // dot product is 8.66 and the result (7.5, 4.33, 0).
  const math::Vector frontRolling = wheel * math::dot(vF, wheel);

  const math::Vector sideways(0.0f, vB.y, 0.0f);
  // Slip slower than 0.001 is left alone, which keeps near-zero vectors away from normalized.
  if (sideways.lengthSquared() >= kNegligibleSquared) {
    const float g = World::getInstance()->getGravity();
    // Grip is limited by friction and by what stops the slip within the step, so it cannot throw
    // the vehicle the other way. With m = 1000, slip 1, dt = 0.05 and g = 9.81, stopping needs
    // 20000 but grip gives 9319.5, which is used.
    const float force = minOrSecond(lateralGrip * g * m, sideways.length() * m / dt);
    mParent->applyLocalForce(normalized(sideways * -1.0f), force, math::Point(0.0f, 0.0f, 0.0f));
  }
  brakeAxle(frontRolling, front, m, dt);
  brakeAxle(rearRolling, rear, m, dt);
  applyThrottleForce();
}

void FourWheel::brakeAxle(const math::Vector& rolling, const math::Point& axle, float mass, float dt) {
  if (rolling.lengthSquared() < kNegligibleSquared) return;
  const float g = World::getInstance()->getGravity();
  const float speed = rolling.length();
  // Each axle carries half the mass. The second limit stops that half within the step, so
  // resistance slows the rolling without reversing it.
  const float force =
      minOrSecond(g * 0.5f * mass * ResponseCurve::wheelRollFriction().lookup(speed), speed * 0.5f * mass / dt);
  mParent->applyLocalForce(normalized(rolling * -1.0f), force, axle);
}

void FourWheel::applyThrottleForce() {
  Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return;
  // The mass does not enter, so maxAcceleration acts as the force at full throttle: 5000 at 50
  // percent gives 2500, and a negative throttle pushes backwards.
  const float force = maxAcceleration * 0.01f * appliedThrottle;
  mParent->applyLocalForce(math::Vector(1.0f, 0.0f, 0.0f), force, math::Point(0.0f, 0.0f, 0.0f));
  addDebugVector(k->getCurrent().Pos.point(), k->getCurrent().Pos.forward() * force, kWhite, kArrowFrames);
}

bool FourWheel::moveParent(double time) {
  Kinematics* k = assertedKinematics(__LINE__, "mParent != NULL");
  if (k == nullptr) return false;
  if (!(time >= 0.0)) ErrorLog::suspend(kAssertSource, __LINE__, "tickTime >= 0");
  // False tells the caller that the chassis moved nothing; the tick time is left as it was.
  if (mParent->isInContact()) return false;
  double step = time - k->getTickTime();
  if (step < 0.0 || std::isnan(step)) {
    ErrorLog::printError("FourWheel: deltaT < 0 = %g\n", step);
    step = 0.0;
  }
  // A step of no length moves nothing and divides by nothing.
  if (step == 0.0) {
    k->setTickTime(time);
    return true;
  }
  const float dt = static_cast<float>(step);
  updateYawRate(dt);
  addDebugVector(k->getCurrent().Pos.point(), getParentForce(), kBlue, kArrowFrames);
  // In both branches the velocity is updated first, because the position step travels with the new
  // velocity.
  if (std::fabs(actualSteeringAngle) < kStraightAngle) {
    updateVelocityStraight(dt);
    updatePositionStraight(dt);
  } else {
    updateVelocityInTurn(dt);
    projectVehicleInCircle(dt);
  }
  k->setTickTime(time);
  return true;
}

void FourWheel::updateYawRate(float dt) {
  assertStep(dt, __LINE__);
  Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return;
  const float w = k->getVRotational();
  if (w == 0.0f) {
    k->clearTorque();
    k->setVRotational(0.0f);
    return;
  }
  float target = 0.0f;
  if (turningRadius > kMinTurningRadius) {
    const float speed = k->getVelocity().length();
    // The full circles cancel to speed over radius: speed 6 on a radius of 12 turns at 0.5 radians
    // per second.
    const float t = math::kTwoPi * speed / (math::kTwoPi * turningRadius);
    if (movingForward) {
      target = w >= 0.0f ? t : -t;
    } else {
      target = w <= 0.0f ? t : -t;
    }
  }
  // The rate is set directly, so the torque that would have caused the change is recorded. Inertia
  // 200, from 1 to 0.5 in 0.1 seconds, gives -1000. The division needs a dt above 0.
  k->addConstraintTorque(-k->getMomentOfInertia() * (w - target) / dt);
  k->setVRotational(target);
}

void FourWheel::updateVelocityStraight(float dt) {
  assertStep(dt, __LINE__);
  Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return;
  const math::Vector a = k->getAcceleration();
  k->addConstraintForce(a * k->getTotalMass());
  k->setVelocity(k->getVelocity() + a * dt);
}

void FourWheel::updatePositionStraight(float dt) {
  assertStep(dt, __LINE__);
  Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return;
  k->getPosition().point() += k->getVelocity() * dt;
  // A radius of 0 is below kMinTurningRadius, so the next updateYawRate aims for a yaw rate of 0.
  turningRadius = 0.0f;
}

math::Vector FourWheel::getHeadingAcceleration() const {
  const Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return math::Vector::ZERO;
  math::Vector a = getParentAcceleration();
  const math::Vector& f = k->getCurrent().Pos.forward();
  // Keeps only the part of the acceleration along the nose, so a sideways pull adds no speed in a
  // turn. Facing along x, (-3, 4, 0) gives along = -3 and the result (-3, 0, 0); the length is set
  // unsigned and the sign restored afterwards.
  const float along = math::dot(a, f);
  a.setAzimuth(heading(*k));
  a.setLength(std::fabs(along));
  return along < 0.0f ? a * -1.0f : a;
}

void FourWheel::updateVelocityInTurn(float dt) {
  assertStep(dt, __LINE__);
  Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return;
  const math::Point& here = k->getCurrent().Pos.point();
  addDebugVector(here, math::Vector(turningCentre.x - here.x, turningCentre.y - here.y, turningCentre.z - here.z),
                 kCyan, kArrowFrames);
  const math::Vector before = k->getVelocity();
  math::Vector v = before + getHeadingAcceleration() * dt;
  const float h = heading(*k);
  const float along = math::dot(v, k->getCurrent().Pos.forward());
  // Turns the velocity onto the line of the nose, pointing backwards when it opposes the nose, so
  // no side slip remains.
  v.setAzimuth(along > 0.0f || std::isnan(along) ? h : h + math::kPi);
  // The recorded force covers the change of direction as well as the change of speed.
  k->addConstraintForce((v - before) / dt * k->getTotalMass());
  k->setVelocity(v);
}

void FourWheel::projectVehicleInCircle(float dt) {
  if (!(dt > 0.0f)) {
    ErrorLog::printError("projectVehicleInCircle: deltaT is not positive! (%f)\n", dt);
    return;
  }
  Kinematics* k = assertedKinematics(__LINE__, "mParent");
  if (k == nullptr) return;
  // A copy, written back on the last line, so each early return leaves the vehicle where it was.
  math::Position p = k->getCurrent().Pos;
  math::Vector v = k->getVelocity();
  // At rest there is no direction of travel; the radius and movingForward of the step before are
  // kept.
  if (v.lengthSquared() < kNegligibleSquared) return;
  const float factor = wheelRotFriction();
  // Scales the local velocity only: the distance covered in this step changes, the stored velocity
  // does not.
  if (factor != 1.0f) v = v * factor;

  const float pHeading = Kinematics::planarAzimuth(p.forward());
  const float relative = Kinematics::planarAzimuth(v) - pHeading;
  movingForward = std::cos(relative) >= 0.0f;
  const math::Point raised(p.point().x, p.point().y, 1.0f);
  addDebugVector(raised, math::Vector(std::cos(relative), std::sin(relative), 0.0f), kCyan, kArrowFrames);

  float sigma = math::degToRad(actualSteeringAngle);
  if (std::fabs(sigma) >= kLegalTanRange) {
    ErrorLog::printWarning(
        "FourWheel::projectVehicleInCircle: actualSteeringAngle outside legal tan() range.  Returning.\n");
    return;
  }
  sigma = normalizeAngle(sigma);
  const float tau = std::fabs(std::tan(sigma));
  if (std::isnan(tau)) {
    ErrorLog::printWarning("FourWheel::projectVehicleInCircle: tan() returned NAN.  Returning.\n");
    return;
  }
  // Wheel base over the tangent: a length of 3 steered 45 degrees gives a radius of 3. Tangents of
  // 1/30 or less take the fixed radius, so the division never meets 0.
  const float radius = tau > 1.0f / maxTurningRadius ? getLength() / tau : maxTurningRadius;
  const bool left = actualSteeringAngle > 0.0f;
  const float alpha = normalizeAngle(left ? pHeading + kHalfPi : pHeading - kHalfPi);
  // 1 is counter-clockwise seen from above: forwards with the centre on the left, or backwards
  // with it on the right.
  const float sense = (movingForward && left) || (!movingForward && !left) ? 1.0f : -1.0f;

  const math::Vector offset(radius * std::cos(alpha), radius * std::sin(alpha), 0.0f);
  turningCentre = math::Point(p.point().x + offset.x, p.point().y + offset.y, p.point().z + offset.z);
  turningRadius = offset.length();
  addDebugVector(turningCentre, v, kYellow, kArrowFrames);

  const float arc = (v * dt).length();
  const float beta = Kinematics::planarAzimuth(offset * -1.0f);
  // The distance is laid off as a tangent, so one step turns less than a quarter circle at any
  // speed. From the origin with heading 0, radius 10 to the left and arc 1, beta is -1.5708 and
  // turned -1.4711; the vehicle lands at (0.995, 0.050) with azimuth 0.0997.
  const float turned = normalizeAngle(beta + sense * std::atan(arc / radius));
  const float x = radius * std::cos(turned);
  const float y = radius * std::sin(turned);
  if (std::isnan(x)) {
    ErrorLog::printError("FourWheel::projectVehicleInCircle: xTrans is NAN.  Returning.\n");
    return;
  }
  if (std::isnan(y)) {
    ErrorLog::printError("FourWheel::projectVehicleInCircle: yTrans is NAN.  Returning.\n");
    return;
  }
  p.point() = math::Point(turningCentre.x + x, turningCentre.y + y, turningCentre.z);
  // The nose stays at right angles to the radius, whether the vehicle drives forwards or
  // backwards.
  p.setAzimuth(left ? turned + kHalfPi : turned - kHalfPi);
  k->getPosition() = p;
}
