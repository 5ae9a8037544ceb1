/*
 * Decides whether one object's point lies in a rectangle centred on another object and turned with
 * it. The built-in pops both IDs and the widths, resolves the IDs to positions and pushes the
 * answer of the region test. An ID the pool cannot resolve still takes part, as the default
 * position.
 */
#include "system/SystemArenaObject.h"

#include "system/StackOpsX.h"
#include "system/WorldLookup.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

#include <cmath>

math::Position SystemArenaObject::getPosition(ObjectID id) {
  if (Visible* visible = findObject<Visible>(id)) return visible->getPosition();
  ErrorLog::printError("SystemArenaObject::getPosition(%d): Couldn't get visible.\n", id);
  return math::Position();
}

bool SystemArenaObject::inXYRegion(const math::Position& region, float xWidth, float yWidth,
                                   const math::Point& target) {
  math::Vector forward = region.forward();
  math::Vector side = math::cross(forward, math::Vector::UP);
  forward.normalize();
  side.normalize();
  const math::Vector offset(region.point(), target);
  // Widths are halved because the region's point is the centre: an xWidth of 10 accepts forward
  // distances from -5 to 5, ends included.
  if (std::fabs(0.5f * xWidth) < std::fabs(math::dot(offset, forward))) return false;
  return std::fabs(0.5f * yWidth) >= std::fabs(math::dot(offset, side));
}

void SystemArenaObject::sys_objectInXYRegion(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const ObjectID regionID = ops.popInt();
  const float xWidth = ops.popFloat();
  const float yWidth = ops.popFloat();
  const ObjectID targetID = ops.popInt();
  const math::Position region = getPosition(regionID);
  const math::Position target = getPosition(targetID);
  ops.pushBool(inXYRegion(region, xWidth, yWidth, target.point()));
}
