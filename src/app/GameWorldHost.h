#ifndef QV_APP_GAMEWORLDHOST_H
#define QV_APP_GAMEWORLDHOST_H

#include "world/WorldHost.h"

// The shell's answers to what the world asks of it: the game state's rooms,
// sky box and modes, the countdown, the message logger and the component
// tree's layouts.
class GameWorldHost : public WorldHost {
public:
  std::string getRoomModelName(const std::string& code) override;
  void setSkybox(const std::string& model) override;
  void clearSkybox() override;
  bool isViewerMode() override;
  int getMode() override;
  void setMode(int mode) override;
  bool isCountdownCounting() override;
  void pauseCountdown() override;
  bool chooseScenario(const std::string& path, std::string& category) override;
  void logMessage(const std::string& line) override;
  void setLayoutRootActive(const std::string& root, bool active) override;
  void clearLayoutText(const std::string& root, const std::string& component) override;

  // Installs the game's host for the rest of the run.
  static void installForGame();
};

#endif
