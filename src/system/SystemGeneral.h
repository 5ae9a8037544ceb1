#ifndef QV_SYSTEM_SYSTEMGENERAL_H
#define QV_SYSTEM_SYSTEMGENERAL_H

#include "world/AbstractWorldObject.h"

#include <string>

class Visible;
class VirtualMachine;

// The built-ins not tied to one kind of world object: console and log
// output, heap sizes, handler and timer registration, HUD messages, global
// properties, named data, the motion of the calling object and keyframe
// animations.
class SystemGeneral {
public:
  static void sys_display(VirtualMachine& vm);
  static void sys_printToLog(VirtualMachine& vm);
  static void sys_printFloatToLog(VirtualMachine& vm);
  static void sys_printIntToLog(VirtualMachine& vm);
  static void sys_getAllocatedHeapSize(VirtualMachine& vm);
  static void sys_getAllocatedPoolSize(VirtualMachine& vm);
  static void sys_registerUpdateHandler(VirtualMachine& vm);
  static void sys_unregisterUpdateHandler(VirtualMachine& vm);
  static void sys_registerTimerHandler(VirtualMachine& vm);
  static void sys_pauseTimer(VirtualMachine& vm);
  static void sys_unregisterTimerHandler(VirtualMachine& vm);
  static void sys_registerCollisionHandler(VirtualMachine& vm);
  static void sys_unregisterCollisionHandler(VirtualMachine& vm);
  static void sys_registerNamedHandler(VirtualMachine& vm);
  static void sys_unregisterNamedHandler(VirtualMachine& vm);
  static void sys_registerCollision2Handler(VirtualMachine& vm);
  static void sys_unregisterCollision2Handler(VirtualMachine& vm);
  static void sys_displayString(VirtualMachine& vm);
  static void sys_getObjectAbsolutePosition(VirtualMachine& vm);
  static void sys_getObjectLinearVelocity(VirtualMachine& vm);
  static void sys_setObjectLinearVelocity(VirtualMachine& vm);
  static void sys_getObjectLinearVelocityAt(VirtualMachine& vm);
  static void sys_highlightObject(VirtualMachine& vm);
  static void sys_getGlobalProperty(VirtualMachine& vm);
  static void sys_setGlobalProperty(VirtualMachine& vm);
  static void sys_getNamedData(VirtualMachine& vm);
  static void sys_playAnimation(VirtualMachine& vm);
  static void sys_animationJustFinished(VirtualMachine& vm);

  // The visible object under the ID; null with "Invalid objectID: " and the
  // caller text when the pool has none.
  static Visible* getVisible(ObjectID id, const std::string& caller);
  // The ObjectID of the owner of the machine that owns the receiver on top
  // of the stack (which stays there); 0 when it has none.
  static ObjectID callerID(VirtualMachine& vm);
  // Adds the HUD cleanup to the world's handler registry, run at the start
  // and end of every scenario run. Start-up calls it; calling it again
  // changes nothing.
  static void installHudCleanup();
  // The number of HUD messages in the table.
  static int hudMessageCount();
};

#endif
