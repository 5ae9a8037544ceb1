/*
 * Keeps what the kinds of chassis share: the link to the vehicle and the checked dimensions. The
 * force and acceleration getters read the vehicle's kinematics through parentKinematics, which
 * reports a missing parent and gives null, turned into a zero vector.
 */
#include "world/Chassis.h"

#include "util/ErrorLog.h"
#include "world/Vehicle.h"

void Chassis::initFromClass(VirtualMachine*, const VmData&) {}

void Chassis::setParent(Vehicle* newParent) {
  if (newParent == nullptr) ErrorLog::suspend("Chassis", __LINE__, "newParent != NULL");
  mParent = newParent;
}

void Chassis::setWheelBase(float newWheelBase) {
  // Written as a negated comparison so that NaN is reported too, which a plain test for 0 or less
  // would let through.
  if (!(newWheelBase > 0.0f)) ErrorLog::printError("Chassis::setWheelBase: newWheelBase > 0\n");
  mWheelBase = newWheelBase;
}

void Chassis::setLength(float newLength) {
  if (!(newLength > 0.0f)) ErrorLog::printError("Chassis::setLength: newLength > 0\n");
  mLength = newLength;
}

Kinematics* Chassis::parentKinematics(const char* source, int line, const char* condition) const {
  if (mParent == nullptr) {
    ErrorLog::suspend(source, line, condition);
    return nullptr;
  }
  return &mParent->getKinematics();
}

math::Vector Chassis::getParentForce() const {
  const Kinematics* k = parentKinematics("Chassis", __LINE__, "mParent");
  return k != nullptr ? k->getNetForce() : math::Vector::ZERO;
}

math::Vector Chassis::getParentAcceleration() const {
  const Kinematics* k = parentKinematics("Chassis", __LINE__, "mParent");
  return k != nullptr ? k->getAcceleration() : math::Vector::ZERO;
}
