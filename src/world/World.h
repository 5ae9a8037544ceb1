#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

// Least form of the world: the calls start-up, the frame loop, the frame
// drawers and shut-down make, on an empty world run by the simulation clock,
// with its camera, which it hands to the engine through the engine's world
// link. The arena, the object pool and the world step replace it.
#include "graphics/Camera.h"

#include <string>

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
  // One drawn frame on the game clock.
  void graphicsTick();

  Camera* getCamera() { return &mCamera; }
  void setCamera(const Camera& camera) { mCamera = camera; }

  // Drawing: the hook before a frame, then every visible object.
  void preDraw() {}
  void DrawObjects() { ++mDrawnFrames; }
  long getDrawnFrames() const { return mDrawnFrames; }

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
  long mDrawnFrames = 0;
  Camera mCamera;
  std::string mStatus = "No status available.";
  int mScenarioEnds = 0;
};

#endif
