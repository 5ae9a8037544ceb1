#ifndef QV_SYSTEM_SYSTEMSCENARIO_H
#define QV_SYSTEM_SYSTEMSCENARIO_H

class VirtualMachine;

namespace math {
class Vector;
}

// The built-ins of scenario programs: setting up a match (rooms, vehicles,
// slots, components, doors, named data, events, chassis grants), where a
// component of the calling holder stands, world objects read and moved by
// ObjectID, the world camera and the game view's overlay text and free look.
class SystemScenario {
public:
  // Setting up the match.
  static void sys_loadRoom(VirtualMachine& vm);
  static void sys_loadScenarioVehicle(VirtualMachine& vm);
  static void sys_loadSlottedVehicle(VirtualMachine& vm);
  static void sys_placeScenarioComponent(VirtualMachine& vm);
  static void sys_setupVehicleSelectionScreen(VirtualMachine& vm);
  static void sys_authorizeComponents(VirtualMachine& vm);
  static void sys_getScenarioComponent(VirtualMachine& vm);
  static void sys_sendEvent(VirtualMachine& vm);
  static void sys_getTeam(VirtualMachine& vm);
  static void sys_getTeamNamedData(VirtualMachine& vm);
  static void sys_getVehicleNamedData(VirtualMachine& vm);
  static void sys_openDoor(VirtualMachine& vm);
  static void sys_closeDoor(VirtualMachine& vm);
  static void sys_grantNewChassis(VirtualMachine& vm);

  static void sys_getComponentPosition(VirtualMachine& vm);
  // Objects by ObjectID.
  static void sys_getObjectPosition(VirtualMachine& vm);
  static void sys_getObjectPositionAsIcePosition(VirtualMachine& vm);
  static void sys_setObjectPosition(VirtualMachine& vm);
  static void sys_getObjectOrientation(VirtualMachine& vm);
  static void sys_setObjectOrientation(VirtualMachine& vm);
  static void sys_deleteObject(VirtualMachine& vm);
  // The world camera.
  static void sys_getCameraEye(VirtualMachine& vm);
  static void sys_getCameraCenter(VirtualMachine& vm);
  static void sys_setCameraFovY(VirtualMachine& vm);
  static void sys_getCameraFovY(VirtualMachine& vm);
  static void sys_getCameraFovX(VirtualMachine& vm);
  static void sys_getCameraAspect(VirtualMachine& vm);
  static void sys_setCameraPosition(VirtualMachine& vm);
  static void sys_setupCamera(VirtualMachine& vm);
  // The game view.
  static void sys_showStatus(VirtualMachine& vm);
  static void sys_endScenario(VirtualMachine& vm);
  static void sys_displayText(VirtualMachine& vm);
  static void sys_setFreeLook(VirtualMachine& vm);

  // The heading of a forward vector about +Z, in degrees from 0 up to 360.
  static float headingDegrees(const math::Vector& forward);
};

#endif
