#ifndef QV_SYSTEM_SYSTEMLOGICAL_H
#define QV_SYSTEM_SYSTEMLOGICAL_H

#include "world/AbstractWorldObject.h"

class Chassis;
class FourWheel;
class Moving;
class Treads;
class Visible;
class VirtualMachine;

// The built-ins with which component programs drive their vehicle: steer
// and throttle a four-wheeled chassis, set the treads of a treaded one, add
// linear forces and torque to its body, and the last key hit.
class SystemLogical {
public:
  static void sys_setMaxTurningAngle(VirtualMachine& vm);
  static void sys_setTurnRate(VirtualMachine& vm);
  static void sys_setDesiredSteeringAngle(VirtualMachine& vm);
  static void sys_getActualSteeringAngle(VirtualMachine& vm);
  static void sys_setMaxAcceleration(VirtualMachine& vm);
  static void sys_setMaxTreadAcceleration(VirtualMachine& vm);
  static void sys_setMaxTreadSpeed(VirtualMachine& vm);
  static void sys_setLeftTreadThrottle(VirtualMachine& vm);
  static void sys_setRightTreadThrottle(VirtualMachine& vm);
  static void sys_setThrottle(VirtualMachine& vm);
  static void sys_getThrottle(VirtualMachine& vm);
  static void sys_getLastKeyHit(VirtualMachine& vm);
  static void sys_setLastKeyHit(VirtualMachine& vm);
  static void sys_addLocalLinearForce(VirtualMachine& vm);
  static void sys_addWorldLinearForce(VirtualMachine& vm);
  static void sys_addTorque(VirtualMachine& vm);

  // The object under the ID, or null with the lookup's line.
  static Visible* getVisible(ObjectID id);
  static Moving* getMoving(ObjectID id);
  // The vehicle's chassis, or null with the lookup's lines.
  static Chassis* getChassis(ObjectID id);
  static FourWheel* getFourWheel(ObjectID id);
  static Treads* getTreads(ObjectID id);
  // The last key hit while no shell is installed (tests).
  static constexpr int kNoKey = 0;
};

#endif
