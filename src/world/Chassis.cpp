#include "world/Chassis.h"

#include "util/ErrorLog.h"
#include "world/Vehicle.h"

void Chassis::initFromClass(VirtualMachine*, const VmData&) {}

void Chassis::setParent(Vehicle* newParent) {
  if (newParent == nullptr) ErrorLog::printError("Chassis::setParent: newParent != NULL\n");
  mParent = newParent;
}

void Chassis::setWheelBase(float newWheelBase) {
  if (!(newWheelBase > 0.0f)) ErrorLog::printError("Chassis::setWheelBase: newWheelBase > 0\n");
  mWheelBase = newWheelBase;
}

void Chassis::setLength(float newLength) {
  if (!(newLength > 0.0f)) ErrorLog::printError("Chassis::setLength: newLength > 0\n");
  mLength = newLength;
}

Kinematics* Chassis::parentKinematics(const char* operation, const char* condition) const {
  if (mParent == nullptr) {
    ErrorLog::printError("%s: %s\n", operation, condition);
    return nullptr;
  }
  return &mParent->getKinematics();
}

math::Vector Chassis::getParentForce() const {
  const Kinematics* k = parentKinematics("Chassis::getParentForce", "mParent");
  return k != nullptr ? k->getNetForce() : math::Vector::ZERO;
}

math::Vector Chassis::getParentAcceleration() const {
  const Kinematics* k = parentKinematics("Chassis::getParentAcceleration", "mParent");
  return k != nullptr ? k->getAcceleration() : math::Vector::ZERO;
}
