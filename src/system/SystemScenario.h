#ifndef QV_SYSTEM_SYSTEMSCENARIO_H
#define QV_SYSTEM_SYSTEMSCENARIO_H

class VirtualMachine;

namespace math {
class Vector;
}

// The built-ins of scenario programs: where a component of the calling
// holder stands, world objects read and moved by ObjectID, the world camera
// and the game view's overlay text and free look.
class SystemScenario {
public:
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
