#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

// Least form of the world: the calls start-up, the frame loop and shut-down
// make, on an empty world with its own pause flag. The arena, the object
// pool and the world step replace it.
class World {
public:
  static World* getInstance();
  // Releases the world (the next getInstance makes a new one).
  static void Free();

  void resetClocks() {}
  void pause() { mPaused = true; }
  void unpause() { mPaused = false; }
  bool isPaused() const { return mPaused; }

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
  bool mPaused = true;
  long mTicks = 0;
};

#endif
