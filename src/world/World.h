#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

#include <string>

// Least form of the world: the calls start-up, the frame loop and shut-down
// make, on an empty world run by the simulation clock. The arena, the
// object pool and the world step replace it.
class World {
public:
  // What ends a scenario besides the world's own clean-up: the shell puts
  // the game back into console mode and opens the console.
  using ScenarioEndHook = void (*)();

  static World* getInstance();
  // Releases the world (the next getInstance makes a new one).
  static void Free();

  // The simulation clock back to 0 (paused); unpause starts it.
  void resetClocks();
  // The simulation clock's paused flag; the world step waits while it is set.
  void pause();
  void unpause();
  bool isPaused() const;

  // The arena's status text; "No status available." while there is none.
  const std::string& getStatus() const { return mStatus; }
  void setStatus(const std::string& status) { mStatus = status; }

  // Ends the running scenario and calls the scenario-end hook.
  void endScenario();
  static void setScenarioEndHook(ScenarioEndHook hook);
  int getScenarioEnds() const { return mScenarioEnds; }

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
  std::string mStatus = "No status available.";
  int mScenarioEnds = 0;
};

#endif
