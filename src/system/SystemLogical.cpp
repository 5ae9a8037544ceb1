#include "system/SystemLogical.h"

#include "system/ShellHost.h"
#include "system/StackOpsX.h"
#include "system/SystemGeneral.h"
#include "system/WorldLookup.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "world/Kinematics.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

#include <cmath>

namespace {

// The last key hit kept here while no shell is installed.
int32_t gLastKeyHit = SystemLogical::kNoKey;

bool isFinite(const math::Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The direction and magnitude of a force or torque, and the calling
// vehicle; null (with the lines logged) when nothing is to be added.
Moving* forceTarget(VirtualMachine& vm, const char* builtin, math::Vector& direction, float& magnitude) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  direction = math::Vector(ops.popPoint());
  magnitude = ops.popFloat();
  Moving* moving = SystemLogical::getMoving(id);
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

void addLinearForce(VirtualMachine& vm, bool local) {
  math::Vector direction;
  float magnitude = 0.0f;
  Moving* moving = forceTarget(vm, "sys_addLinearForce", direction, magnitude);
  if (moving == nullptr) return;
  if (direction.lengthSquared() == 0.0f) {
    ErrorLog::printError("SystemLogical::sys_addLinearForce(): direction can't be normalized, no force added.\n");
    return;
  }
  direction.normalize();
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

}  // namespace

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
  ops.pushInt(host != nullptr ? host->getLastKeyHit() : gLastKeyHit);
}

void SystemLogical::sys_setLastKeyHit(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const int32_t key = ops.popInt();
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
  if (!axis.isNormalized()) {
    ErrorLog::printError(
        "SystemLogical::sys_addTorque(): Warning, torqueAxis isn't normalized, so we may not be applying the correct "
        "amount of torque.\n");
  }
  moving->getKinematics().addTorque(axis, magnitude);
}
