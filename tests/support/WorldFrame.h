#ifndef QV_TESTS_SUPPORT_WORLDFRAME_H
#define QV_TESTS_SUPPORT_WORLDFRAME_H

#include "world/ProjectileManager.h"
#include "world/World.h"

namespace qvtest {

// The world's steps of one game frame, in the order the shell's frame runs
// them, up to and including the physics tick.
inline void runWorldFrame(World& world) {
  world.updateVMs();
  world.projectMotion();
  world.genVisibleMatrices();
  world.genVisibleBoxes();
  world.collideObjects();
  ProjectileManager::getInstance()->flushDeadProjectiles();
  world.deleteDeadObjects();
  world.finalizeKinematics();
  world.outputVisibles();
  world.physicsTick();
}

}  // namespace qvtest

#endif
