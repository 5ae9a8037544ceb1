#include "system/SystemScenario.h"

#include "system/StackOpsX.h"
#include "system/SystemGeneral.h"
#include "system/WorldLookup.h"
#include "graphics/Camera.h"
#include "util/Angles.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/Position.h"
#include "vm/VirtualMachine.h"
#include "world/ComponentHolder.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"
#include "world/Visible.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

void SystemScenario::sys_getComponentPosition(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const VmData component = ops.pop();
  math::Position position;
  Thinking* thinking = findObject<Thinking>(id);
  if (thinking == nullptr) {
    ErrorLog::printError(
        "SystemScenario::sys_getComponentPosition(): Couldn't get component position, invalid thinking id (%d).\n", id);
  } else if (auto* holder = dynamic_cast<ComponentHolder*>(thinking)) {
    position = holder->getComponentPosition(component);
  } else {
    ErrorLog::printError("SystemScenario::sys_getComponentPosition(): Calling object must be a ComponentHolder.\n");
  }
  ops.pushPosition(position);
}

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kLevelForward = 0.0001f;
constexpr float kVerticalLook = 0.001f;
constexpr float kFovLimit = 180.0f;
constexpr const char* kOverlayText = "drawOverlayText";
constexpr const char* kFreeLookFlag = "allowFreeLook";

StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// The visible object of the ID, or null after the built-in's line (none
// for ID 0, which programs use for no object).
Visible* visibleFor(ObjectID id, const char* name) {
  Visible* visible = findObject<Visible>(id);
  if (visible == nullptr && id != 0) {
    ErrorLog::printError("SystemScenario::%s(): ObjectID %d not a valid object.\n", name, id);
  }
  return visible;
}

bool finite(const math::XyzSet& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool usableDirection(const math::Vector& v) { return finite(v) && (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f); }

void aimCamera(const math::Position& position) {
  Camera& camera = World::getInstance()->getCamera();
  camera.setPosition(position);
  camera.apply();
}

}  // namespace

float SystemScenario::headingDegrees(const math::Vector& forward) {
  const float h = std::sqrt(forward.x * forward.x + forward.y * forward.y);
  float angle = 0.0f;
  if (h >= kLevelForward) {
    const float c = forward.x / h;
    angle = std::atan2(std::sqrt(std::max(0.0f, 1.0f - c * c)), c);
  }
  if (forward.y < 0.0f) angle = kTwoPi - angle;
  return math::radToDeg(angle);
}

void SystemScenario::sys_getObjectPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  Visible* visible = visibleFor(id, "sys_getObjectPosition");
  ops.pushPoint(visible != nullptr ? visible->getPosition().point() : math::Point(0.0f, 0.0f, 0.0f));
}

void SystemScenario::sys_getObjectPositionAsIcePosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  Visible* visible = visibleFor(id, "sys_getObjectPositionAsIcePosition");
  ops.pushPosition(visible != nullptr ? visible->getPosition() : math::Position());
}

void SystemScenario::sys_setObjectPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const math::Point point = ops.popPoint();
  if (id == 0) {
    ops.pushBool(false);
    return;
  }
  Visible* visible = visibleFor(id, "sys_setObjectPosition");
  if (visible == nullptr) {
    ops.pushBool(false);
    return;
  }
  math::Position position = visible->getPosition();
  position.setPoint(point);
  visible->setPosition(position);
  ops.pushBool(true);
}

void SystemScenario::sys_getObjectOrientation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  Visible* visible = visibleFor(id, "sys_getObjectOrientation");
  ops.pushFloat(visible != nullptr ? headingDegrees(visible->getPosition().forward()) : 0.0f);
}

void SystemScenario::sys_setObjectOrientation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const float degrees = ops.popFloat();
  Visible* visible = visibleFor(id, "sys_setObjectOrientation");
  if (visible == nullptr) {
    ops.pushBool(false);
    return;
  }
  math::Position position = visible->getPosition();
  position.setAzimuth(math::degToRad(degrees));
  visible->setPosition(position);
  ops.pushBool(true);
}

void SystemScenario::sys_deleteObject(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  if (id != 0) {
    if (Visible* visible = findObject<Visible>(id)) {
      visible->markDead();
    } else {
      ErrorLog::printError("SystemScenario::sys_deleteObject(): Couldn't find object.\n");
    }
  }
  ops.pushBool(false);
}

void SystemScenario::sys_getCameraEye(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushPoint(World::getInstance()->getCamera().point());
}

void SystemScenario::sys_getCameraCenter(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushPoint(World::getInstance()->getCamera().getLookAtPoint());
}

void SystemScenario::sys_setCameraFovY(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const float fov = ops.popFloat();
  if (!std::isfinite(fov) || fov <= 0.0f || fov >= kFovLimit) {
    ErrorLog::printError("SystemScenario::sys_setCameraFovY(): field of view %f refused, the camera is unchanged.\n",
                         fov);
    return;
  }
  World::getInstance()->getCamera().setFovY(fov);
}

void SystemScenario::sys_getCameraFovY(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(World::getInstance()->getCamera().getFovY());
}

void SystemScenario::sys_getCameraFovX(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Camera& camera = World::getInstance()->getCamera();
  const float halfY = math::degToRad(camera.getFovY()) / 2.0f;
  ops.pushFloat(math::radToDeg(2.0f * std::atan(std::tan(halfY) * camera.getAspectRatio())));
}

void SystemScenario::sys_getCameraAspect(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(World::getInstance()->getCamera().getAspectRatio());
}

void SystemScenario::sys_setCameraPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Point eye = ops.popPoint();
  const math::Point lookat = ops.popPoint();
  const math::Vector forward = lookat - eye;
  if (!finite(eye) || !usableDirection(forward)) {
    ErrorLog::printError(
        "SystemScenario::sys_setCameraPosition(): eye (%f,%f,%f) and lookat (%f,%f,%f) give no direction, the camera "
        "is unchanged.\n",
        eye.x, eye.y, eye.z, lookat.x, lookat.y, lookat.z);
    return;
  }
  math::Vector up(0.0f, 0.0f, 1.0f);
  if (std::fabs(eye.x - lookat.x) + std::fabs(eye.y - lookat.y) < kVerticalLook) {
    up = math::Vector(1.0f, 0.0f, 0.0f);
    ErrorLog::printError(
        "ICE set a camera to look vertically... this can cause discontinuities... camera was at (%f,%f,%f) looking "
        "at (%f,%f,%f).\n",
        eye.x, eye.y, eye.z, lookat.x, lookat.y, lookat.z);
  }
  math::Position position = World::getInstance()->getCamera();
  position.setPoint(eye);
  position.setForward(forward);
  position.setUp(up);
  aimCamera(position);
}

void SystemScenario::sys_setupCamera(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Position position = ops.popPosition();
  if (!finite(position.point()) || !usableDirection(position.forward()) || !usableDirection(position.up())) {
    ErrorLog::printError(
        "SystemScenario::sys_setupCamera(): the position's point, forward or up vector is unusable, the camera is "
        "unchanged.\n");
    return;
  }
  aimCamera(position);
}

void SystemScenario::sys_showStatus(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.popString();
  ErrorLog::printError("SystemScenario:::sys_showStatus() not implemented.\n");
}

void SystemScenario::sys_endScenario(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.popInt();
  ErrorLog::printError(
      "SystemScenario::sys_endScenario(): This function is no longer supported.  Use ScenarioEnd instead.\n");
}

void SystemScenario::sys_displayText(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  namedTexts().set(kOverlayText, ops.popString());
}

void SystemScenario::sys_setFreeLook(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  namedFlags().set(kFreeLookFlag, ops.popBool());
}
