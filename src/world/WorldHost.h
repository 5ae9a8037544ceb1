#ifndef QV_WORLD_WORLDHOST_H
#define QV_WORLD_WORLDHOST_H

#include "util/Position.h"
#include "vm/StackOps.h"
#include "world/AbstractWorldObject.h"

#include <string>

class VirtualMachine;

// What the world asks of the layers above it (effects, the screens, the
// match): start-up installs the game's host, tests a recording one. Without
// a host the requests are dropped.
class WorldHost {
public:
  virtual ~WorldHost();

  // Spawns the named effect attached to the object at a position in the
  // object's frame.
  virtual void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) = 0;

  // The model file of a room code; an unknown code comes back unchanged
  // (also from this base).
  virtual std::string getRoomModelName(const std::string& code) { return code; }
  // Loads the named sky-box model; clearSkybox leaves an empty sky box.
  virtual void setSkybox(const std::string& model) { (void)model; }
  virtual void clearSkybox() {}
  // The scenario's point and weight limits; 0 means no limit (this base
  // keeps none).
  virtual void setPointWeightLimits(int pointLimit, int weightLimit) {
    (void)pointLimit;
    (void)weightLimit;
  }
  virtual int getPointLimit() { return 0; }
  virtual int getWeightLimit() { return 0; }
  // Whether the scenario lets vehicles use the class (a chassis or
  // component class) in the machine; this base allows everything.
  virtual bool isComponentAuthorized(const std::string& className, VirtualMachine* vm) {
    (void)className;
    (void)vm;
    return true;
  }
  // Whether the game shows the model viewer instead of a scenario.
  virtual bool isViewerMode() { return false; }
  // The game mode (0 in a game, 1 at the console); this base keeps it.
  static constexpr int kInGame = 0;
  static constexpr int kInConsole = 1;
  virtual int getMode() { return mMode; }
  virtual void setMode(int mode) { mMode = mode; }
  // The start countdown of a run.
  virtual bool isCountdownCounting() { return false; }
  virtual void pauseCountdown() {}
  // A line of the player's message log.
  virtual void logMessage(const std::string& line) { (void)line; }
  virtual void setLayoutRootActive(const std::string& root, bool active) {
    (void)root;
    (void)active;
  }
  // Tells the match maker which scenario is chosen.
  virtual void setMatchScenarioName(const std::string& name) { (void)name; }
  // A one-off sound at a world point; this base plays nothing.
  virtual void playSoundAtPoint(const std::string& fileName, const math::Point& point) {
    (void)fileName;
    (void)point;
  }

  // Pushes the position as a new ICE Position object for a call into a
  // machine; false when nothing was pushed (this base pushes nothing, since
  // the ICE value classes are built by the script bindings).
  virtual bool pushPosition(StackOps& ops, const math::Position& position) {
    (void)ops;
    (void)position;
    return false;
  }

  // The installed host (not owned), or null.
  static WorldHost* installed();
  // Installs the host; answers the one it replaces.
  static WorldHost* install(WorldHost* host);

private:
  int mMode = kInConsole;
};

#endif
