#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

#include "graphics/Camera.h"
#include "util/HandlerRegistry.h"
#include "world/AbstractWorldObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Arena;
class SlowableClock;
class VirtualMachine;

namespace graphics {
class KeyframeHelper;
}

// The running scenario: the current arena, the world camera, the keyframe
// helpers of loaded models, the scenario-end hooks and the properties all
// scripts share. Once per frame it steps every object of the pool: scripts
// think, timers fire, movers project their motion, matrices and boxes are
// regenerated, collisions are found, answered and dispatched, dead objects
// go, motion is committed and the physics clock advances. It draws every
// visible in two passes, opaque then alpha.
//
// The World owns none of the world objects (the pool does); it owns its
// keyframe helpers.
class World {
public:
  // What ends a scenario besides the world's own clean-up: the shell puts
  // the game back into console mode and opens the console.
  using ScenarioEndHook = void (*)();

  static constexpr float kGravity = 9.8f;

  static World* getInstance();
  // The world when one exists; never makes one.
  static World* findInstance();
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // Empties the pool and releases the world (the next getInstance makes a
  // new one).
  static void Free();

  Arena* getArena() const { return mArena; }
  ObjectID getArenaID() const { return mArenaID; }
  VirtualMachine* getArenaVM() const;
  Camera& getCamera() { return mCamera; }
  void setCamera(const Camera& camera) { mCamera = camera; }
  float getGravity() const { return mGravity; }
  HandlerRegistry& getHandlerRegistry() { return mHandlerRegistry; }
  bool getGlobalProperty(const std::string& name, std::string& value) const;
  bool setGlobalProperty(const std::string& name, const std::string& value);
  void printInfo() const;

  // Deletes the current arena (with its doors), then loads and registers a
  // new one (Visible and Thinking, owner of its machine) and its geometry.
  ObjectID loadArena(const std::string& scenarioFile);

  // The simulation clock (the engine's clock).
  void resetClocks();
  void pause();
  void unpause();
  bool isPaused() const;
  void physicsTick();
  void graphicsTick();

  void preDraw() {}
  // The arena's visibility pass (unless in model-viewer mode), then the
  // opaque and, while alpha drawing is on, the alpha pass.
  void DrawObjects();
  static void setAlphaDrawingEnabled(bool enabled);
  static bool isAlphaDrawingEnabled();

  // The arena's status text; "No status available." while there is none.
  const std::string& getStatus() const { return mStatus; }
  void setStatus(const std::string& status) { mStatus = status; }

  // Ends the running scenario and calls the scenario-end hook.
  void endScenario();
  static void setScenarioEndHook(ScenarioEndHook hook);
  int getScenarioEnds() const { return mScenarioEnds; }

  // The world step, one call per stage, in the frame loop's order.
  void updateVMs();
  void projectMotion();
  void genVisibleMatrices();
  void genVisibleBoxes();
  void collideObjects();
  void deleteDeadObjects();
  void finalizeKinematics();
  void outputVisibles();
  void checkScenarioTimeout() {}

  // Keeps a copy of the helper until the world ends and answers it.
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper);
  int getNumKeyframeHelpers() const { return static_cast<int>(mKeyframeHelpers.size()); }
  // Every helper once: by the physics step while the clock runs; while it is
  // paused by the frame's graphics time, when there is one, for the helpers
  // that animate while paused.
  void stepKeyframeHelpers(SlowableClock& clock);

private:
  // The arena is an object of the pool like any other: once the pool
  // deletes it, the world has none.
  static void forgetDeletedArena(ObjectID id);

  Arena* mArena = nullptr;
  ObjectID mArenaID = 0;
  Camera mCamera;
  std::vector<std::unique_ptr<graphics::KeyframeHelper>> mKeyframeHelpers;
  HandlerRegistry mHandlerRegistry;
  float mGravity = kGravity;
  std::map<std::string, std::string> mGlobalProperties;
  std::string mStatus = "No status available.";
  int mScenarioEnds = 0;
  // The dead objects of a frame; kept so that a frame allocates nothing.
  std::vector<ObjectID> mDeadIDs;
};

#endif
