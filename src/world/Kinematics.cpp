/*
 * Integrates the motion of a body that moves in three dimensions but turns only about the vertical
 * axis. Callers collect forces and torque in accumulators, and update() turns them into a
 * velocity, position and yaw rate in current, starting from previous. The accumulators outlive
 * update(), so they must be cleared before the next collection, and previous advances only through
 * commit(). Drag methods feed the same accumulators, so they have to run before update(). A NaN
 * found on the way sends both snapshots back to the last good position.
 */
#include "world/Kinematics.h"

#include "graphics/DebugDrawing.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/Matrix3.h"

#include <cmath>
#include <ostream>

namespace {
constexpr float kMaxSpeedSquared = Kinematics::kMaxSpeed * Kinematics::kMaxSpeed;
constexpr float kTwoPi = 6.2831855f;
constexpr float kMinHorizontal = 0.0001f;
// Debug arrows are drawn this many times longer than the force.
constexpr float kArrowScale = 10.0f;
constexpr int kLocalForceColour = 6;
constexpr int kTorqueColour = 7;
constexpr int kWorldForceColour = 8;
// Hull drag: the share of the squared speed that pushes.
constexpr float kHullDragShare = 0.49f;
constexpr float kMinHullDragSpeedSquared = 0.001f;
// Rotational drag.
constexpr double kFourPiSquared = 39.47841760435743;
constexpr float kTwelfth = 0.083333336f;

// Also applied to doubles' narrowed results and vector components, where an ordinary comparison
// with NaN would just be false.
bool isNaN(float v) { return std::isnan(v); }

bool isFinite(const math::Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

math::Vector toWorld(const math::Position& frame, const math::Vector& v) {
  math::Vector out = v;
  // The rotation works in place, hence the copy; a 3x3 matrix turns the vector without adding the
  // frame's position.
  math::Matrix3(frame).transformVector(out);
  return out;
}

math::Vector toBody(const math::Position& frame, const math::Vector& v) {
  math::Matrix3 m(frame);
  // The transpose of a rotation matrix is its inverse, so this undoes toWorld() as long as the
  // frame's axes stay orthonormal.
  m.transpose();
  math::Vector out = v;
  m.transformVector(out);
  return out;
}

// A debug arrow for one frame, from a point along a vector, in a palette
// colour.
void debugArrow(const math::Point& from, const math::Vector& along, int colour) {
  addDebugVector(from, along, Color(colour), 1);
}

void printVector(const char* format, const math::XyzSet& v) { ErrorLog::printError(format, v.x, v.y, v.z); }

void dumpSnapshot(const KinematicsData& data) {
  const math::Position& p = data.Pos;
  ErrorLog::printError("    Pos: %f, %f, %f  forward: %f, %f, %f  up: %f, %f, %f\n", p.point().x, p.point().y,
                       p.point().z, p.forward().x, p.forward().y, p.forward().z, p.up().x, p.up().y, p.up().z);
  printVector("    VLinear: %f, %f, %f\n", data.VLinear);
  ErrorLog::printError("    VRotational: %f\n", data.VRotational);
  ErrorLog::printError("    TickTime: %f\n", data.TickTime);
}

void writeSnapshot(std::ostream& out, const KinematicsData& data) {
  out << data.Pos << " velocity: " << data.VLinear << " Vrot: " << data.VRotational << ", TickTime: " << data.TickTime;
}
}  // namespace

Kinematics::Kinematics() { reset(); }

void Kinematics::reset() {
  current.VRotational = 0.0f;
  current.TickTime = 0.0;
  LocalLinearForce = math::Vector::ZERO;
  WorldLinearForce = math::Vector::ZERO;
  TotalLinearForce = math::Vector::ZERO;
  Torque = math::Vector::ZERO;
  BodyMass = kDefaultBodyMass;
  ChildMass = 0.0f;
  MomentOfInertia = kDefaultMomentOfInertia;
  // Copied after the yaw rate and time are cleared, so getLastStep() is 0 afterwards. The good
  // position and the constraint terms are not part of the reset.
  previous = current;
  collisionCount = 0;
}

bool Kinematics::setBodyMass(float mass) {
  // The negated comparisons also refuse NaN, for which every ordering test is false. The total is
  // checked because getAcceleration() and update() divide by it.
  if (!(mass > 0.0f) || !(mass + ChildMass > 0.0f)) {
    ErrorLog::printError("Kinematics::setBodyMass: a mass must be greater than 0 (%f); keeping %f.\n", mass, BodyMass);
    return false;
  }
  BodyMass = mass;
  return true;
}

bool Kinematics::setChildMass(float mass) {
  // Zero is allowed here, unlike for the body mass, because it simply means nothing is added.
  if (!(mass >= 0.0f) || !(BodyMass + mass > 0.0f)) {
    ErrorLog::printError("Kinematics::setChildMass: an added mass must be 0 or more (%f); keeping %f.\n", mass,
                         ChildMass);
    return false;
  }
  ChildMass = mass;
  return true;
}

bool Kinematics::setMomentOfInertia(float inertia) {
  // The inertia divides the torque in update(); infinity is refused too, since it would also make
  // the limit in addYawDrag() infinite.
  if (!(inertia > 0.0f) || std::isinf(inertia)) {
    ErrorLog::printError("Kinematics::setMomentOfInertia: a moment of inertia must be greater than 0 (%f); keeping %f.\n",
                         inertia, MomentOfInertia);
    return false;
  }
  MomentOfInertia = inertia;
  return true;
}

void Kinematics::clearLinearForces() {
  LocalLinearForce = math::Vector::ZERO;
  WorldLinearForce = math::Vector::ZERO;
}

void Kinematics::clearLinearForcesAndVelocity() {
  clearLinearForces();
  current.clearVLinear();
}

void Kinematics::clearTorqueAndYawRate() {
  clearTorque();
  current.clearVRotational();
}

// These terms are kept apart from the ordinary forces: update() does not integrate them, and
// getForceAtPoint() is what reads them.
void Kinematics::clearConstraintTerms() {
  ConstraintForce = math::Vector::ZERO;
  ConstraintTorque = math::Vector::ZERO;
}

void Kinematics::setVelocity(const math::Vector& velocity) {
  math::Vector v = velocity;
  // Written as a negation so that NaN enters the branch as well. A velocity of (6, 8, 0) has
  // squared length 100, above 25, and is scaled to (3, 4, 0).
  if (!(v.lengthSquared() <= kMaxSpeedSquared)) {
    if (ErrorLog::isEnabled('b')) ErrorLog::printString("Trying to set velocity vector too big! Clamping to 5.0.");
    v.setLength(kMaxSpeed);
    // Not a number, or too long to scale: no usable direction.
    if (!isFinite(v)) v = math::Vector::ZERO;
  }
  current.VLinear = v;
}

void Kinematics::addLocalLinearForce(const math::Vector& direction, const float& magnitude) {
  const math::Vector force = direction * magnitude;
  LocalLinearForce += force;
  // The arrow starts at the current point but is turned by the previous frame, the same
  // orientation computeTotalForce() uses for local forces.
  debugArrow(current.Pos.point(), toWorld(previous.Pos, force * kArrowScale), kLocalForceColour);
}

void Kinematics::addWorldLinearForce(const math::Vector& direction, const float& magnitude) {
  const math::Vector force = direction * magnitude;
  WorldLinearForce += force;
  debugArrow(current.Pos.point(), force * kArrowScale, kWorldForceColour);
}

void Kinematics::addTorque(const math::Vector& axis, const float& magnitude) {
  const math::Vector torque = axis * magnitude;
  Torque += torque;
  debugArrow(current.Pos.point(), torque * kArrowScale, kTorqueColour);
}

// Splits an off-centre push into a yaw torque and a force through the centre. A normal of the
// wrong length is only reported; the force is still applied with it.
void Kinematics::ApplyLocalForce(const math::Vector& forceNormal, const float& magnitude, const math::Point& point) {
  if (!forceNormal.isNormalized()) {
    ErrorLog::printError(
        "Kinematics::ApplyLocalForce: forceNormal isn't normalized.  This could be causing your physics problems!\n");
  }
  const math::Vector r = point.toVector();
  const float d = r.length();
  if (!(d <= kMinLever)) {
    math::Vector c = math::cross(math::Vector::UP, r);
    // A lever straight above or below the centre turns nothing (and has no
    // direction to normalise).
    if (c.lengthSquared() != 0.0f) {
      c.normalize();
      if (isNaN(c.x)) ErrorLog::printError("torqueVect just went NAN - tpMag = %f\n", d);
      // The component of the force along the turning direction, times the lever. With r = (2, 0,
      // 0), c is (0, 1, 0), so a force normal of (0, 1, 0) with magnitude 3 gives 1 * 2 * 3 = 6, a
      // positive yaw torque.
      const float torque = math::dot(forceNormal, c) * d * magnitude;
      addTorque(math::Vector::UP, torque);
    }
  }
  addLocalLinearForce(forceNormal, magnitude);
}

// Gives the world-frame sum. Local force is turned by the previous orientation, the one the step
// starts from, and is dropped without turning when shorter than 0.001.
void Kinematics::computeTotalForce(math::Vector& out) const {
  out = LocalLinearForce;
  if (out.lengthSquared() < kNegligibleSquared) {
    out = WorldLinearForce;
  } else {
    out = toWorld(previous.Pos, out) + WorldLinearForce;
  }
}

math::Vector Kinematics::getNetForce() const {
  math::Vector force;
  computeTotalForce(force);
  // Drops the vertical part, so a purely vertical force counts as no acceleration in checkStep(),
  // although update() still integrates it.
  force.z = 0.0f;
  return force;
}

math::Vector Kinematics::getAcceleration() const { return getNetForce() / getTotalMass(); }

// Tests the x of the previous velocity and the current yaw rate. The dump comes before the restore
// so that the log shows the bad values, and the accumulators are emptied so that they cannot bring
// the NaN back on the next step.
bool Kinematics::guard(const char* text) {
  if (!isNaN(previous.VLinear.x) && !isNaN(current.VRotational)) return true;
  dumpState();
  ErrorLog::printError("%s", text);
  restoreGoodPosition();
  clearLinearForces();
  clearTorque();
  TotalLinearForce = math::Vector::ZERO;
  return false;
}

// Each false guard has already put the object at rest, so the step must stop there or it would
// overwrite the restored state. The step length is measured from the previous snapshot's time, so
// calling again without commit() redoes the step from the same start instead of adding to it.
void Kinematics::update(double time) {
  if (!guard("kinematics 1\n")) return;
  const double dt = time - previous.TickTime;
  current.TickTime = time;
  computeTotalForce(TotalLinearForce);
  const math::Vector acceleration = TotalLinearForce / getTotalMass();
  // With mass 1, force (2, 0, 0) and dt 0.1, a body at rest gets velocity (0.2, 0, 0), then moves
  // 0.02 because the translation below uses this new velocity.
  setVelocity(previous.VLinear + acceleration * static_cast<float>(dt));
  if (!guard("kinematics 2\n")) return;
  current.Pos = previous.Pos;
  current.Pos.translate(current.VLinear * static_cast<float>(dt));
  if (!guard("kinematics 3\n")) return;
  float angularAcceleration = 0.0f;
  if (!(Torque.lengthSquared() < kNegligibleSquared)) {
    // Only the vertical component of the torque turns the body. A torque of 0.5 over inertia 0.25
    // gives 2, which adds 0.2 to the yaw rate in a step of 0.1.
    angularAcceleration = math::dot(math::Vector::UP, Torque) / MomentOfInertia;
  }
  current.VRotational = static_cast<float>(angularAcceleration * dt + previous.VRotational);
  if (!guard("kinematics 5\n")) return;
  current.Pos.rotateSpherical(static_cast<float>(dt * current.VRotational), 0.0f);
  guard("kinematics 6\n");
}

void Kinematics::checkStep() {
  // Both speed and acceleration must be small, so a resting body that is being pushed can still
  // start moving. The negations make NaN count as small.
  if (!(current.VLinear.length() >= kStopSpeed) && !(getAcceleration().length() >= kStopAcceleration)) {
    clearLinearForcesAndVelocity();
  }
  const float torque = Torque.length();
  // A NaN torque is cleared together with a slow yaw; during a faster spin it is only reported.
  if (!(std::fabs(current.VRotational) >= kStopYawRate) && (torque < kStopTorque || isNaN(torque))) {
    clearTorqueAndYawRate();
  } else if (isNaN(torque)) {
    ErrorLog::printError("Torque went kablooie.\n");
  }
}

math::Vector Kinematics::getPointVelocity(const math::Point& bodyPoint) const {
  // Works on the previous snapshot throughout, so the result does not change while the current one
  // is being computed.
  if (!(std::fabs(previous.VRotational) >= kMinPointYawRate)) return previous.VLinear;
  const math::Vector r = toWorld(previous.Pos, bodyPoint.toVector());
  math::Vector t = math::cross(math::Vector::UP, r);
  t.setLength(bodyPoint.length() * previous.VRotational);
  return t + previous.VLinear;
}

void Kinematics::getForceAtPoint(const math::Point& bodyPoint, math::Vector& out) const {
  // Forces are summed in the body frame because the point is given there; the result goes back to
  // the world frame at the end.
  math::Vector force = toBody(current.Pos, WorldLinearForce + ConstraintForce) + LocalLinearForce;
  const math::Vector p = bodyPoint.toVector();
  if (p.lengthSquared() >= kNegligibleSquared) {
    const float tau = math::dot(math::Vector::UP, Torque + ConstraintTorque);
    math::Vector c = math::cross(math::Vector::UP, p);
    // Replaces the torque by the tangential force that would produce it at this distance: a torque
    // of 6 at (2, 0, 0) becomes 3 along +Y. Points too near the centre skip this, which also
    // avoids dividing by zero.
    c.setLength(tau / p.length());
    force += c;
  }
  out = toWorld(current.Pos, force);
}

void Kinematics::toBodyFrame(math::Vector& v) const { v = toBody(current.Pos, v); }

float Kinematics::planarAzimuth(const math::Vector& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y);
  if (l < kMinHorizontal) return 0.0f;
  const float c = v.x / l;
  // This yields an angle from 0 to pi whatever the sign of y, so the lower half is mirrored: (0,
  // -1, 0) gives pi/2 first and then 3pi/2.
  float angle = std::atan2(std::sqrt(1.0f - c * c), c);
  if (v.y < 0.0f) angle = kTwoPi - angle;
  return angle;
}

void Kinematics::applyHullDrag(float coefficient, float faceAngle, const math::Point* point) {
  const math::Vector v = current.VLinear;
  const float s2 = v.x * v.x + v.y * v.y + v.z * v.z;
  const math::Vector vb = toBody(previous.Pos, v);
  // Leaves before the direction is normalised, which needs a velocity of some length.
  if (s2 <= kMinHullDragSpeedSquared) return;
  const float k = kHullDragShare * s2;
  const float shift = faceAngle * std::fabs(std::sin(faceAngle));
  const float a1 = planarAzimuth(current.Pos.forward());
  const float a2 = planarAzimuth(vb);
  const float factor = std::fabs(std::cos(a2 - (a1 + shift)));
  // At speed 2, k is 0.49 * 4 = 1.96; a coefficient of 0.5 and a factor of 1 give a drag of 0.98.
  const float drag = factor * coefficient * k;
  // A negative coefficient would push the body along its motion, so it adds nothing.
  if (drag < 0.0f) return;
  math::Vector direction = vb.negate();
  direction.normalize();
  if (point != nullptr) {
    ApplyLocalForce(direction, drag, *point);
  } else {
    addLocalLinearForce(direction, drag);
  }
}

void Kinematics::applyRotationalDrag(float a, float b, float c, float d) {
  addTorque(math::Vector::UP, rotationalDragTorque(a, b, c, d));
}

float Kinematics::rotationalDragTorque(float a, float b, float c, float d) const {
  const float w = current.VRotational;
  const float sign = w >= 0.0f ? 1.0f : -1.0f;
  const float big = static_cast<float>(0.5 * b * w * w * kFourPiSquared);
  // The leading minus turns the torque against the spin for positive arguments. With a = 2, b = c
  // = d = 1 and a yaw rate of 1, big is about 19.74, the bracket is 1.333 and the result about
  // -26.3.
  return -sign * big * (c * c + a * a * kTwelfth * 0.5f * a) * d;
}

void Kinematics::addYawDrag(float torque, double step) {
  if (step > 0.0) {
    // The torque that brings the yaw rate to exactly 0 in one step: rate 2, inertia 0.25 and step
    // 0.1 give 5, so -8 is cut to -5. Without a positive step there is no limit.
    const float stopping = static_cast<float>(std::fabs(current.VRotational) * MomentOfInertia / step);
    if (std::fabs(torque) > stopping) torque = std::copysign(stopping, torque);
  }
  addTorque(math::Vector::UP, torque);
}

void Kinematics::quantizeSnapshots() {
  current.quantize();
  previous.quantize();
}

// Both snapshots are reset because update() starts from previous; restoring only current would let
// the bad state return. The tick times stay.
void Kinematics::restoreGoodPosition() {
  current.Pos = goodPosition;
  previous.Pos = goodPosition;
  current.clearVLinear();
  previous.clearVLinear();
  current.clearVRotational();
  previous.clearVRotational();
}

void Kinematics::dumpState() const {
  ErrorLog::printError("Kinematics data:\n");
  ErrorLog::printError("  Previous kinematics data:\n");
  dumpSnapshot(previous);
  ErrorLog::printError("  Current kinematics data:\n");
  dumpSnapshot(current);
  ErrorLog::printError("  Internal kinematics data:\n");
  printVector("    LocalLinearForce: %f, %f, %f\n", LocalLinearForce);
  printVector("    WorldLinearForce: %f, %f, %f\n", WorldLinearForce);
  printVector("    Torque: %f, %f, %f\n", Torque);
  ErrorLog::printError("    BodyMass: %f\n", BodyMass);
  ErrorLog::printError("    ChildMass: %f\n", ChildMass);
  ErrorLog::printError("    MomentOfInertia: %f\n", MomentOfInertia);
}

std::ostream& operator<<(std::ostream& out, const Kinematics& k) {
  out << "Kinematics Object\n";
  out << "Current {";
  writeSnapshot(out, k.current);
  out << "}\nPrevious {";
  writeSnapshot(out, k.previous);
  out << "}\nLocalLinearForce: " << k.LocalLinearForce << "\nWorldLinearForce: " << k.WorldLinearForce
      << "\nTotalLinearForce: " << k.TotalLinearForce << "\nTorque: " << k.Torque << "\nBodyMass: " << k.BodyMass
      << ", ChildMass: " << k.ChildMass << ", MomentOfInertia: " << k.MomentOfInertia << "\n";
  return out;
}
