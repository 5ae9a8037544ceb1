#ifndef QV_SYSTEM_SYSTEMLOGICAL_H
#define QV_SYSTEM_SYSTEMLOGICAL_H

#include "world/AbstractWorldObject.h"

class Moving;
class Visible;
class VirtualMachine;

// The built-ins with which component programs drive their vehicle: linear
// forces and torque on its body, and the last key hit.
class SystemLogical {
public:
  static void sys_getLastKeyHit(VirtualMachine& vm);
  static void sys_setLastKeyHit(VirtualMachine& vm);
  static void sys_addLocalLinearForce(VirtualMachine& vm);
  static void sys_addWorldLinearForce(VirtualMachine& vm);
  static void sys_addTorque(VirtualMachine& vm);

  // The object under the ID, or null with the lookup's line.
  static Visible* getVisible(ObjectID id);
  static Moving* getMoving(ObjectID id);
  // The last key hit while no shell is installed (tests).
  static constexpr int kNoKey = 0;
};

#endif
