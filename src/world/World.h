#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

// Least form of the world: the calls start-up, the frame loop, the frame
// drawers and shut-down make, on an empty world run by the simulation clock,
// with its camera, which it hands to the engine through the engine's world
// link, and the keyframe helpers of loaded models, which it keeps and steps.
// The arena, the object pool and the world step replace it.
#include "graphics/Camera.h"

#include <memory>
#include <string>
#include <vector>

class SlowableClock;

namespace graphics {
class KeyframeHelper;
}

class World {
public:
  // What ends a scenario besides the world's own clean-up: the shell puts
  // the game back into console mode and opens the console.
  using ScenarioEndHook = void (*)();

  static World* getInstance();
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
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
  // Moving objects integrate their motion, then the keyframe helpers
  // advance on the process clock.
  void projectMotion();
  void genVisibleMatrices() {}
  void genVisibleBoxes() {}
  void collideObjects() {}
  void deleteDeadObjects() {}
  void finalizeKinematics() {}
  void outputVisibles() {}
  void physicsTick() { ++mTicks; }
  void checkScenarioTimeout() {}

  long getTicks() const { return mTicks; }

  // Keeps a copy of the helper until the world ends and answers it.
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper);
  int getNumKeyframeHelpers() const { return static_cast<int>(mKeyframeHelpers.size()); }
  // Every helper once: by the physics step while the clock runs; while it is
  // paused by the frame's graphics time, when there is one, for the helpers
  // that animate while paused.
  void stepKeyframeHelpers(SlowableClock& clock);

private:
  long mTicks = 0;
  long mDrawnFrames = 0;
  Camera mCamera;
  std::string mStatus = "No status available.";
  int mScenarioEnds = 0;
  std::vector<std::unique_ptr<graphics::KeyframeHelper>> mKeyframeHelpers;
};

#endif
