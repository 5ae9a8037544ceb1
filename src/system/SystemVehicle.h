#ifndef QV_SYSTEM_SYSTEMVEHICLE_H
#define QV_SYSTEM_SYSTEMVEHICLE_H

#include <string>

class VirtualMachine;

// The built-ins of vehicles and their components: the simulation clock, a
// push at a point of the vehicle, the scenario's track, and the creation
// and placing of components.
class SystemVehicle {
public:
  static void sys_getCurrentTime(VirtualMachine& vm);
  static void sys_getElapsedTime(VirtualMachine& vm);
  static void sys_applyLocalForce(VirtualMachine& vm);
  static void sys_drawDebugPoint(VirtualMachine& vm);
  static void sys_drawDebugVector(VirtualMachine& vm);
  static void sys_isOnTrack(VirtualMachine& vm);
  static void sys_getComponent(VirtualMachine& vm);
  static void sys_placePhysicalComponent(VirtualMachine& vm);

  // The palette colour of a debug mark: colorEnum remainder 16, and entry
  // 0 for a negative remainder.
  static int debugPaletteIndex(int colorEnum);

  // The system-object classes a component's init may take.
  static constexpr const char* kComponentSystemObjects = "PhysicalComponentSystemObject LogicalComponentSystemObject";
};

#endif
