#ifndef QV_SYSTEM_SYSTEMGAMESYSTEM_H
#define QV_SYSTEM_SYSTEMGAMESYSTEM_H

#include "util/Box.h"
#include "util/Line2D.h"
#include "util/Vector.h"

#include <string>

class VirtualMachine;

// The built-ins with which scenario, arena-object and component programs
// make world objects of their own (entities), give them primitives and
// flags, and ask the world about objects: collisions, descriptions,
// placement, hit points, weight and the specials of the arena model.
class SystemGameSystem {
public:
  // Entities and primitives.
  static void sys_createEntity(VirtualMachine& vm);
  static void sys_createMovingEntity(VirtualMachine& vm);
  static void sys_createParentedEntity(VirtualMachine& vm);
  static void sys_setParentedEntityLocalOffset(VirtualMachine& vm);
  static void sys_reparentEntity(VirtualMachine& vm);
  static void sys_getTopParent(VirtualMachine& vm);
  static void sys_addVisModel(VirtualMachine& vm);
  static void sys_addVisCone(VirtualMachine& vm);
  static void sys_addVisLine(VirtualMachine& vm);
  static void sys_addVisBox(VirtualMachine& vm);
  static void sys_setSubModelRotation(VirtualMachine& vm);
  static void sys_clearSubModelRotation(VirtualMachine& vm);
  static void sys_addColCone(VirtualMachine& vm);
  static void sys_addColLine(VirtualMachine& vm);
  static void sys_addColBox(VirtualMachine& vm);
  static void sys_addColModel(VirtualMachine& vm);
  static void sys_getBoxFromModel(VirtualMachine& vm);
  static void sys_addModel(VirtualMachine& vm);
  static void sys_loadBasicVisible(VirtualMachine& vm);
  static void sys_loadBasicMoving(VirtualMachine& vm);
  static void sys_setEntityActiveState(VirtualMachine& vm);
  static void sys_setEntityNonCollidable(VirtualMachine& vm);
  static void sys_setPrimitiveActiveState(VirtualMachine& vm);
  static void sys_setPrimitiveLocalPosition(VirtualMachine& vm);
  static void sys_setEntitySolidityState(VirtualMachine& vm);
  static void sys_cloneTempVisible(VirtualMachine& vm);

  // Collision queries and object state.
  static void sys_setObjectWeight(VirtualMachine& vm);
  static void sys_getObjectWeight(VirtualMachine& vm);
  static void sys_setVisualProperties(VirtualMachine& vm);
  static void sys_setConeData(VirtualMachine& vm);
  static void sys_setLineData(VirtualMachine& vm);
  static void sys_deletePrimitive(VirtualMachine& vm);
  static void sys_lineCollisionTest(VirtualMachine& vm);
  static void sys_worldLineCollisionTest(VirtualMachine& vm);
  static void sys_getCollisionObjectA(VirtualMachine& vm);
  static void sys_getCollisionObjectB(VirtualMachine& vm);
  static void sys_getCollisionPoint(VirtualMachine& vm);
  static void sys_getCollisionNormal(VirtualMachine& vm);
  static void sys_getCollisionT(VirtualMachine& vm);
  static void sys_getEntityDescriptor(VirtualMachine& vm);
  static void sys_placeObjectIfNotColliding(VirtualMachine& vm);
  static void sys_getPointFromSpecial(VirtualMachine& vm);
  static void sys_getPositionFromSpecial(VirtualMachine& vm);
  static void sys_getDimensionsFromSpecial(VirtualMachine& vm);
  static void sys_getOrientationFromSpecial(VirtualMachine& vm);
  static void sys_getHitPoints(VirtualMachine& vm);
  static void sys_setHitPoints(VirtualMachine& vm);
  static void sys_changeHitPointsBy(VirtualMachine& vm);
  static void sys_getLastDamageAmount(VirtualMachine& vm);
  static void sys_applyDamageWithVisuals(VirtualMachine& vm);

  // The heading of a box axis in the ground plane, in degrees
  // counter-clockwise from +X, in [0, 360); 0 for a vertical axis.
  static float headingOf(const math::Vector& axis);
  // The box value of a model: corners 1 and 7 of its bounding box, the
  // face at minus the third half extent. False for a model that cannot be
  // loaded.
  static bool modelBox(const std::string& modelFile, math::Line2D& box);
  // The special of the current arena under the name; false (the box left
  // as it was) when there is no arena or no such special.
  static bool findSpecial(const std::string& name, math::Box& box);
};

#endif
