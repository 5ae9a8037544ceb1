#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

// Least form of the world: the calls start-up, the frame loop and shut-down
// make, on an empty world run by the simulation clock. The arena, the
// object pool and the world step replace it.
class World {
public:
  static World* getInstance();
  // Releases the world (the next getInstance makes a new one).
  static void Free();

  // The simulation clock back to 0 (paused); unpause starts it.
  void resetClocks();
  void unpause();

  // The world step, one call per stage, in the frame loop's order.
  void updateVMs() {}
  void projectMotion() {}
  void genVisibleMatrices() {}
  void genVisibleBoxes() {}
  void collideObjects() {}
  void deleteDeadObjects() {}
  void finalizeKinematics() {}
  void outputVisibles() {}
  void physicsTick() { ++mTicks; }
  void checkScenarioTimeout() {}

  long getTicks() const { return mTicks; }

private:
  long mTicks = 0;
};

#endif
