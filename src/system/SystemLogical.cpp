/*
 * Carries the driving requests of a running program to the kinematics or chassis of the vehicle it
 * runs on, and keeps the last key hit. A handler that drives the vehicle takes the caller's ID
 * from the machine, drops the receiver and pops its arguments before it looks the vehicle up, so
 * the stack ends up the same whether or not the lookup succeeds. Setters of chassis values answer
 * a bool and getters a number, while the forces, the torque and the key setter push nothing.
 * Values that are not finite are stopped here, before they reach the world objects.
 */
#include "system/SystemLogical.h"

#include "system/ShellHost.h"
#include "system/StackOpsX.h"
#include "system/SystemGeneral.h"
#include "system/WorldLookup.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "world/Chassis.h"
#include "world/FourWheel.h"
#include "world/Kinematics.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/Treads.h"
#include "world/Vehicle.h"
#include "world/Visible.h"

#include <cmath>

namespace {

// The last key hit kept here while no shell is installed.
int32_t gLastKeyHit = SystemLogical::kNoKey;

// One NaN or infinite component is enough to refuse the whole vector.
bool isFinite(const math::Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The direction and magnitude of a force or torque, and the calling
// vehicle; null (with the lines logged) when nothing is to be added.
Moving* forceTarget(VirtualMachine& vm, const char* builtin, math::Vector& direction, float& magnitude) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  // The point is popped first and the magnitude second; swapping the two would read the stack
  // wrongly. Both are popped before the lookup, so a failed lookup leaves no argument behind.
  direction = math::Vector(ops.popPoint());
  magnitude = ops.popFloat();
  Moving* moving = SystemLogical::getMoving(id);
  // getMoving has already logged its own line, so a failed lookup gives two: the general one, then
  // this one naming the built-in.
  if (moving == nullptr) {
    ErrorLog::printError("SystemLogical::%s(): VehicleID %d isn't a moving object.\n", builtin, id);
    return nullptr;
  }
  if (!std::isfinite(magnitude) || !isFinite(direction)) {
    // A value that is no number would spread through the kinematics.
    ErrorLog::printError("SystemLogical::%s(): direction or magnitude isn't a finite number, nothing added.\n",
                         builtin);
    return nullptr;
  }
  return moving;
}

// The direction is reduced to unit length, so only the magnitude sets the strength: direction (0,
// 3, 4) with magnitude 10 is passed on as (0, 0.6, 0.8) with 10. The local flag chooses only which
// kinematics call receives them.
void addLinearForce(VirtualMachine& vm, bool local) {
  math::Vector direction;
  float magnitude = 0.0f;
  Moving* moving = forceTarget(vm, "sys_addLinearForce", direction, magnitude);
  if (moving == nullptr) return;
  // A zero direction has no length to divide by, so it is refused before normalize() is called.
  if (direction.lengthSquared() == 0.0f) {
    ErrorLog::printError("SystemLogical::sys_addLinearForce(): direction can't be normalized, no force added.\n");
    return;
  }
  direction.normalize();
  // Finite input doesn't guarantee a finite quotient, so the result is tested again before it is
  // handed to the kinematics.
  if (!isFinite(direction)) {
    ErrorLog::printError("SystemLogical::sys_addLinearForce(): direction can't be normalized, no force added.\n");
    return;
  }
  if (local) {
    moving->getKinematics().addLocalLinearForce(direction, magnitude);
  } else {
    moving->getKinematics().addWorldLinearForce(direction, magnitude);
  }
}

// A chassis setter: the float is popped whatever happens; a value that is
// no number is refused like a missing chassis, so none reaches the chassis.
template <class Kind>
void setChassisValue(VirtualMachine& vm, Kind* (*lookUp)(ObjectID), void (*set)(Kind&, float),
                     const char* failureFormat) {
  // Exactly one bool is pushed on either path, which lets the calling program test whether the
  // value was set. The lookup and the setter come in as plain function pointers, so the lambdas
  // passed for them must capture nothing.
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const float value = ops.popFloat();
  Kind* chassis = lookUp(id);
  // A non-finite value shares the failure line of a missing chassis, so that line alone doesn't
  // tell which of the two happened.
  if (chassis == nullptr || !std::isfinite(value)) {
    // The line may show the value asked for.
    ErrorLog::printError(failureFormat, static_cast<double>(value));
    ops.pushBool(false);
    return;
  }
  set(*chassis, value);
  ops.pushBool(true);
}

}  // namespace

// The same line covers an ID with no vehicle under it and a vehicle whose chassis pointer is null.
Chassis* SystemLogical::getChassis(ObjectID id) {
  auto* vehicle = findObject<Vehicle>(id);
  Chassis* chassis = vehicle != nullptr ? vehicle->getChassis() : nullptr;
  if (chassis == nullptr) ErrorLog::printError("SystemLogical::getChassis(): Visible is not a vehicle.\n");
  return chassis;
}

FourWheel* SystemLogical::getFourWheel(ObjectID id) {
  Chassis* chassis = getChassis(id);
  // With no chassis at all, this line follows the one from getChassis, and the calling built-in
  // may add a third.
  if (chassis == nullptr) {
    ErrorLog::printError("SystemLogical::getFourWheel(): Vehicle doesn't have a four wheeled chassis.\n");
    return nullptr;
  }
  // A chassis of another kind makes the cast give null without a line from here, so callers must
  // test for null and do their own reporting.
  return dynamic_cast<FourWheel*>(chassis);
}

Treads* SystemLogical::getTreads(ObjectID id) {
  Chassis* chassis = getChassis(id);
  if (chassis == nullptr) {
    ErrorLog::printError("SystemLogical::getTreads(): Vehicle doesn't have a treaded chassis.\n");
    return nullptr;
  }
  return dynamic_cast<Treads*>(chassis);
}

void SystemLogical::sys_setMaxTurningAngle(VirtualMachine& vm) {
  // The kind is spelled out because a lambda's type can't be used to deduce it; once it is fixed,
  // the lambda converts to the setter pointer.
  setChassisValue<FourWheel>(
      vm, &getFourWheel, [](FourWheel& chassis, float value) { chassis.setMaxTurningAngle(value); },
      "SystemLogical::sys_setMaxTurningAngle: Chassis is NULL or isn't a four wheel, couldn't set max turning "
      "angle.\n");
}

void SystemLogical::sys_setTurnRate(VirtualMachine& vm) {
  setChassisValue<FourWheel>(
      vm, &getFourWheel, [](FourWheel& chassis, float value) { chassis.setTurnRate(value); },
      "SystemLogical::sys_setTurnRate: Chassis is NULL or isn't a four wheel, couldn't set turn rate.\n");
}

void SystemLogical::sys_setDesiredSteeringAngle(VirtualMachine& vm) {
  setChassisValue<FourWheel>(
      vm, &getFourWheel, [](FourWheel& chassis, float value) { chassis.setDesiredSteeringAngle(value); },
      "SystemLogical::sys_setSteeringAngle(%f): Chassis is NULL or isn't a four wheel.  Couldn't set steering "
      "angle.\n");
}

void SystemLogical::sys_getActualSteeringAngle(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  // The angle stays 0 when there is no four-wheeled chassis, so the program gets a float either
  // way and can't tell a failure from a real angle of 0.
  float angle = 0.0f;
  if (FourWheel* chassis = getFourWheel(id)) {
    angle = chassis->getActualSteeringAngle();
  } else {
    ErrorLog::printError(
        "SystemLogical::sys_getSteeringAngle(): Chassis is NULL or isn't a four wheel, couldn't get steering "
        "angle.\n");
  }
  ops.pushFloat(angle);
}

void SystemLogical::sys_setMaxAcceleration(VirtualMachine& vm) {
  setChassisValue<FourWheel>(
      vm, &getFourWheel, [](FourWheel& chassis, float value) { chassis.setMaxAcceleration(value); },
      "SystemLogical::sys_setMaxAcceleration: Chassis is NULL or not a four wheel.\n");
}

void SystemLogical::sys_setThrottle(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const float percent = ops.popFloat();
  FourWheel* chassis = getFourWheel(id);
  if (chassis == nullptr || !std::isfinite(percent)) {
    // This built-in has its own body instead of using setChassisValue because its line depends on
    // the 'w' log setting. The false answer is pushed whether or not the line is logged.
    if (ErrorLog::isEnabled('w')) {
      ErrorLog::printString("SystemLogical::sys_setThrottle(): Chassis is NULL or isn't four wheeled, can't set "
                            "throttle.\n");
    }
    ops.pushBool(false);
    return;
  }
  chassis->setThrottle(percent);
  ops.pushBool(true);
}

void SystemLogical::sys_getThrottle(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  int32_t throttle = 0;
  if (FourWheel* chassis = getFourWheel(id)) {
    // The fraction is lost, not rounded: 49.9 is answered as 49 and -0.5 as 0. A failed lookup
    // also answers 0.
    throttle = static_cast<int32_t>(chassis->getThrottle());  // toward zero
  } else {
    ErrorLog::printError("SystemLogical::sys_getThrottle(): Chassis is NULL or isn't four wheeled, can't get "
                         "throttle.\n");
  }
  ops.pushInt(throttle);
}

void SystemLogical::sys_setMaxTreadAcceleration(VirtualMachine& vm) {
  // The tread setters follow the same path with getTreads as the lookup, so a chassis that isn't
  // treaded is refused with false.
  setChassisValue<Treads>(
      vm, &getTreads, [](Treads& chassis, float value) { chassis.setMaxTreadAcceleration(value); },
      "SystemLogical::sys_setMaxTreadAcceleration: Chassis is NULL or not a treaded chassis.\n");
}

void SystemLogical::sys_setMaxTreadSpeed(VirtualMachine& vm) {
  setChassisValue<Treads>(
      vm, &getTreads, [](Treads& chassis, float value) { chassis.setMaxTreadSpeed(value); },
      "SystemLogical::sys_setMaxTreadSpeed: Chassis is NULL or not a treaded chassis.\n");
}

void SystemLogical::sys_setLeftTreadThrottle(VirtualMachine& vm) {
  setChassisValue<Treads>(
      vm, &getTreads, [](Treads& chassis, float value) { chassis.setLeftTreadThrottle(value); },
      "SystemLogical::sys_setLeftTreadThrottle: Chassis is NULL or not a treaded chassis.\n");
}

void SystemLogical::sys_setRightTreadThrottle(VirtualMachine& vm) {
  setChassisValue<Treads>(
      vm, &getTreads, [](Treads& chassis, float value) { chassis.setRightTreadThrottle(value); },
      "SystemLogical::sys_setRightTreadThrottle: Chassis is NULL or not a treaded chassis.\n");
}

Visible* SystemLogical::getVisible(ObjectID id) {
  Visible* visible = findObject<Visible>(id);
  if (visible == nullptr) ErrorLog::printError("SystemLogical::getVisible(): GetVisible(%d) failed.\n", id);
  return visible;
}

Moving* SystemLogical::getMoving(ObjectID id) {
  Moving* moving = findObject<Moving>(id);
  if (moving == nullptr) ErrorLog::printError("SystemLogical::getMoving(): GetMoving(%d) failed.\n", id);
  return moving;
}

void SystemLogical::sys_getLastKeyHit(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  ShellHost* host = ShellHost::installed();
  // The shell's value wins while one is installed; the key kept here is read only without one.
  ops.pushInt(host != nullptr ? host->getLastKeyHit() : gLastKeyHit);
}

void SystemLogical::sys_setLastKeyHit(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const int32_t key = ops.popInt();
  // The key goes to one place only. A key kept here is not copied to a shell installed later, so
  // the getter then answers the shell's own value.
  if (ShellHost* host = ShellHost::installed()) {
    host->setLastKeyHit(key);
  } else {
    gLastKeyHit = key;
  }
}

void SystemLogical::sys_addLocalLinearForce(VirtualMachine& vm) { addLinearForce(vm, true); }

void SystemLogical::sys_addWorldLinearForce(VirtualMachine& vm) { addLinearForce(vm, false); }

void SystemLogical::sys_addTorque(VirtualMachine& vm) {
  math::Vector axis;
  float magnitude = 0.0f;
  Moving* moving = forceTarget(vm, "sys_addTorque", axis, magnitude);
  if (moving == nullptr) return;
  // This only warns. Unlike the direction of a linear force, the axis is passed on as given, so a
  // caller that wants exactly the stated magnitude must supply an axis of length 1.
  if (!axis.isNormalized()) {
    ErrorLog::printError(
        "SystemLogical::sys_addTorque(): Warning, torqueAxis isn't normalized, so we may not be applying the correct "
        "amount of torque.\n");
  }
  moving->getKinematics().addTorque(axis, magnitude);
}
