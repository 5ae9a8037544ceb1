#ifndef QV_WORLD_WORLD_H
#define QV_WORLD_WORLD_H

#include "graphics/Camera.h"
#include "util/HandlerRegistry.h"
#include "world/AbstractWorldObject.h"
#include "world/MatchLineup.h"
#include "world/VisibleGrid.h"

#include <cstdint>
#include <functional>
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
  static constexpr float kGravity = 9.8f;
  // The command processor's hold while a scenario runs.
  static constexpr const char* kScenarioHold = "worldScenario";
  static constexpr const char* kNoStatus = "No status available.";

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
  // afterOpaque (when given) runs between the opaque and the alpha pass.
  void DrawObjects(const std::function<void()>& afterOpaque = nullptr);
  static void setAlphaDrawingEnabled(bool enabled);
  static bool isAlphaDrawingEnabled();

  // Scenario control. Selecting loads the scenario's arena for the
  // scenario screen; a start holds the command processor (kScenarioHold)
  // until the run ends. Every run starts from a freshly loaded arena and
  // ends by deleting every object and loading the arena again.
  void selectScenario(const std::string& scenarioFile);
  // Refused (false, with an error line) while a scenario runs.
  bool selectAndLoadScenario(const std::string& scenarioFile, std::string& category);
  // The match the match maker hands over when it starts one: the scenario
  // to run (when it names one) and the slots' vehicle files, kept for the
  // match, its restarts and replays.
  void setMatchLineup(const MatchLineup& lineup);
  const MatchLineup& getMatchLineup() const { return mLineup; }
  bool startScenario();
  bool internalStartScenario();
  // A start that cannot go on: the hold is released and the console opens
  // on the scenario screen with the reason on its line. Answers false.
  bool failStart(const std::string& reason);
  bool restartScenario();
  bool replayScenario();
  void endScenario();
  void resetState();
  void checkScenarioTimeout();
  void showEndGameLayout(const std::string& message);
  void setRandomSeed(int32_t seed) { mRandomSeed = seed; }
  int32_t getRandomSeed() const { return mRandomSeed; }
  void setUseRandomSeed(bool use) { mUseRandomSeed = use; }
  bool isScenarioRunning() const { return mScenarioRunning; }
  void setScenarioTimeout(float seconds) { mScenarioTimeout = seconds; }
  float getScenarioTimeout() const { return mScenarioTimeout; }
  const std::string& getScenarioName() const { return mScenarioName; }
  int getScenarioEnds() const { return mScenarioEnds; }
  // The arena's strings; "" (and kNoStatus) with an error line when there
  // is no arena.
  std::string getCurrentScenarioVMF() const;
  std::string getScenarioTitle() const;
  std::string getScenarioDescription() const;
  std::string getStatus() const;
  // The category of a scenario descriptor: its first word less its last
  // character; empty without a word, or for a word of one character.
  static std::string categoryOf(const std::string& descriptor);

  // The world step, one call per stage, in the frame loop's order.
  void updateVMs();
  void projectMotion();
  void genVisibleMatrices();
  void genVisibleBoxes();
  void collideObjects();
  void deleteDeadObjects();
  void finalizeKinematics();
  void outputVisibles();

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
  std::string mScenarioName;
  MatchLineup mLineup;
  int mPermanentHelperCount = -1;
  bool mScenarioRunning = false;
  int32_t mRandomSeed = 0;
  bool mUseRandomSeed = true;
  float mScenarioTimeout = 0.0f;
  int mScenarioEnds = 0;
  // The dead objects of a frame; kept so that a frame allocates nothing.
  std::vector<ObjectID> mDeadIDs;
  // The movers' broad phase, kept between steps for its room.
  VisibleGrid mCollisionGrid;
};

#endif
