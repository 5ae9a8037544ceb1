/*
 * Carries out calls from vehicle scripts by moving values between the calling machine's stack and
 * the simulation. Each handler drops one stack entry through enter() and then pops its arguments,
 * if it has any, in a fixed order. Handlers that need the calling object take its ID from the
 * machine before enter() changes the stack, then look the object up by that ID. Bad input they
 * detect is logged, and a handler that answers pushes a value on its failure paths too, so the
 * script finds a result either way.
 */
#include "system/SystemVehicle.h"

#include "graphics/DebugDrawing.h"
#include "graphics/EngineClock.h"
#include "system/StackOpsX.h"
#include "system/SystemGeneral.h"
#include "system/WorldLookup.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/ComponentHolder.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"
#include "world/Visible.h"
#include "wiring/MatchFacts.h"
#include "world/World.h"
#include "world/WorldHost.h"

#include <cmath>

namespace {

// A debug mark lives for the frame it was asked for.
constexpr int kDebugFrames = 1;
constexpr int kPaletteSize = 16;

// Removes the top entry so that the next pop yields the first argument. It must run once per
// handler, as a second call would drop an argument.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

bool isFinite(const math::XyzSet& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Adds the new component on top of the stack to the calling vehicle and
// tells the component its vehicle.
void attachComponent(VirtualMachine& vm, ObjectID id, const std::string& className) {
  // Read without popping: the entry stays on the stack as the built-in's result, whatever happens
  // below.
  const VmData component = *vm.getStackOps().top();
  const char* vehicle = vm.getName().c_str();
  Visible* visible = findObject<Visible>(id);
  // Without a Visible the component isn't told its vehicle either, though it stays on the stack.
  if (visible == nullptr) {
    ErrorLog::printError(
        "SystemVehicle::sys_getComponent(%s): Couldn't add component to vehicle %s, thinking id (%d) must also be a "
        "Visible.\n",
        className.c_str(), vehicle, id);
    return;
  }
  {
    // A Visible need not be a ComponentHolder, so the cast may give null.
    auto* holder = dynamic_cast<ComponentHolder*>(visible);
    if (holder == nullptr) {
      ErrorLog::printError("SystemVehicle::sys_getComponent(%s): vehicle %s isn't a ComponentHolder.\n",
                           className.c_str(), vehicle);
    } else if (!holder->addComponent(component)) {
      ErrorLog::printError("SystemVehicle::sys_getComponent(%s): Couldn't add component to vehicle %s.\n",
                           className.c_str(), vehicle);
    }
  }
  // Reached also when the holder is missing or refused the component; just the missing Visible
  // above skips this call.
  ICEsub tell(&vm, &component);
  StackOpsX(tell.getStackOps()).pushInt(id);
  tell.call("setParentObjectID");
}

}  // namespace


// A C++ remainder takes the sign of the dividend: 18 gives 2, -3 gives -3 and becomes 0, -16 gives
// 0. The index therefore stays within 0 to 15.
int SystemVehicle::debugPaletteIndex(int colorEnum) {
  const int index = colorEnum % kPaletteSize;
  return index >= 0 ? index : 0;
}

// The point is shown as a unit vector along z, starting at height 0.
void SystemVehicle::sys_drawDebugPoint(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const float x = ops.popFloat();
  const float y = ops.popFloat();
  const int colorEnum = ops.popInt();
  addDebugVector(math::Point(x, y, 0.0f), math::Vector(0.0f, 0.0f, 1.0f), Color(debugPaletteIndex(colorEnum)),
                 kDebugFrames);
}

void SystemVehicle::sys_drawDebugVector(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Point base = ops.popPoint();
  const math::Vector direction = ops.popVector();
  const int colorEnum = ops.popInt();
  addDebugVector(base, direction, Color(debugPaletteIndex(colorEnum)), kDebugFrames);
}

void SystemVehicle::sys_getCurrentTime(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(graphics::engineClock().getPhysicsTime());
}

void SystemVehicle::sys_getElapsedTime(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(graphics::engineClock().getPhysicsDeltaT());
}

void SystemVehicle::sys_applyLocalForce(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops = enter(vm);
  const math::Vector direction = ops.popVector();
  const float magnitude = ops.popFloat();
  const math::Point point = ops.popPoint();
  if (Moving* moving = findObject<Moving>(id)) {
    // One NaN or infinity among the seven numbers is enough to refuse the whole force, so none
    // reaches the moving object.
    if (std::isfinite(magnitude) && isFinite(direction) && isFinite(point)) {
      moving->applyLocalForce(direction, magnitude, point);
    } else {
      ErrorLog::printError("SystemVehicle::sys_applyLocalForce: a value isn't a finite number, no force applied.\n");
    }
  } else {
    ErrorLog::printError("SystemVehicle::sys_applyLocalForce: ObjectID %d is not a moving object.\n", id);
  }
  // Pushed on every path, so the value doesn't tell whether a force was applied.
  ops.pushBool(false);
}

void SystemVehicle::sys_isOnTrack(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Point point = ops.popPoint();
  const Arena* arena = World::getInstance()->getArena();
  // The null test comes first: without an arena the answer is false.
  ops.pushBool(arena != nullptr && arena->isOnTrack(point));
}

void SystemVehicle::sys_getComponent(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops = enter(vm);
  const std::string className = ops.popString();
  // The scenario's permission is checked before anything is loaded.
  if (!MatchFacts::current().isComponentAuthorized(className, &vm)) {
    ErrorLog::printError("Vehicle %s may not use %s for this scenario.\n", vm.getName().c_str(), className.c_str());
    ops.push(VmData());
    return;
  }
  // Measured after the name is popped, so a successful load leaves exactly one entry more, the
  // component.
  const int32_t depth = vm.getStackOps().depth();
  if (!vm.initWithAnySystemObject(className, kComponentSystemObjects) || vm.getStackOps().depth() != depth + 1) {
    // Whatever the failed load left above the old depth is dropped and one empty value pushed, so
    // the script still gets a single result.
    ErrorLog::printError("Vehicle %s cannot load %s for some reason.\n", vm.getName().c_str(), className.c_str());
    while (vm.getStackOps().depth() > depth) ops.discard();
    ops.push(VmData());
    return;
  }
  attachComponent(vm, id, className);
}

// Pops component, x, y and facing in that order. Separate statements fix this order; pops nested
// in the call's argument list would not.
void SystemVehicle::sys_placePhysicalComponent(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops = enter(vm);
  const VmData component = ops.pop();
  const float x = ops.popFloat();
  const float y = ops.popFloat();
  const char facing = ComponentHolder::facingLetter(ops.popInt());
  // Stays false unless a holder is found and accepts the placement.
  bool result = false;
  Thinking* thinking = findObject<Thinking>(id);
  if (thinking == nullptr) {
    ErrorLog::printError("SystemVehicle::sys_placePhysicalComponent: Invalid thinker.\n");
  } else if (auto* holder = dynamic_cast<ComponentHolder*>(thinking)) {
    result = holder->placePhysicalComponent(component, x, y, facing);
  } else {
    ErrorLog::printError("SystemVehicle::sys_placePhysicalComponent: Calling object must be a ComponentHolder.\n");
  }
  ops.pushBool(result);
}
