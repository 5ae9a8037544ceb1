#ifndef QV_APP_GAMEWORLDHOST_H
#define QV_APP_GAMEWORLDHOST_H

#include "world/WorldHost.h"

// The game's answers to what the world asks of the layers above it.
// Effects are the particle effects of the script bindings, spawned with the
// effect's own length.
class GameWorldHost : public WorldHost {
public:
  void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) override;
  std::string getRoomModelName(const std::string& code) override;
  void setSkybox(const std::string& model) override;
  void clearSkybox() override;
  // The limits go to match setup's point-and-weight manager; they are kept
  // here only while the console has not made that manager.
  void setPointWeightLimits(int pointLimit, int weightLimit) override;
  int getPointLimit() override;
  int getWeightLimit() override;
  // Whether the current scenario lets vehicles use the class.
  bool isComponentAuthorized(const std::string& className, VirtualMachine* vm) override;
  bool pushPosition(StackOps& ops, const math::Position& position) override;
  bool isViewerMode() override;
  void playSoundAtPoint(const std::string& fileName, const math::Point& point) override;
  int getMode() override;
  void setMode(int mode) override;
  bool isCountdownCounting() override;
  void pauseCountdown() override;
  void logMessage(const std::string& line) override;
  void setLayoutRootActive(const std::string& root, bool active) override;
  // The match maker looks for a scenario's own vehicles beside it.
  void setMatchScenarioName(const std::string& name) override;

  // Installs the game's host for the rest of the run.
  static void installForGame();

private:
  int mPointLimit = 0;
  int mWeightLimit = 0;
};

#endif
