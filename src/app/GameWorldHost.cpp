/*
 * Answers the world's calls by passing them on to the part of the shell that owns the matter: game
 * state, countdown, message logger, scenario screen or component tree. The host keeps no state of
 * its own, so one static instance serves the whole run and an answer reflects the moment of the
 * call. chooseScenario and clearLayoutText look their target up first and do nothing when it is
 * absent.
 */
#include "app/GameWorldHost.h"

#include "app/Countdown.h"
#include "app/GameState.h"
#include "app/MessageLogger.h"
#include "gui/ComponentTree.h"
#include "gui/EditComponent.h"
#include "gui/ScreenRegion.h"
#include "screens/scenario/ScenarioScreenManager.h"

std::string GameWorldHost::getRoomModelName(const std::string& code) { return GameState::getRoomModelName(code); }
void GameWorldHost::setSkybox(const std::string& model) { GameState::setSkybox(model); }
void GameWorldHost::clearSkybox() { GameState::clearSkybox(); }

void GameWorldHost::installForGame() {
  static GameWorldHost host;
  WorldHost::install(&host);
}

bool GameWorldHost::isViewerMode() { return GameState::isViewerMode(); }

int GameWorldHost::getMode() { return GameState::getMode(); }
void GameWorldHost::setMode(int mode) { GameState::setMode(mode); }
bool GameWorldHost::isCountdownCounting() { return Countdown::getInstance()->isCounting(); }
void GameWorldHost::pauseCountdown() { Countdown::getInstance()->pause(); }
// False also when no scenario screen exists; category is then left as the caller passed it.
bool GameWorldHost::chooseScenario(const std::string& path, std::string& category) {
  ScenarioScreenManager* screen = ScenarioScreenManager::findInstance();
  return screen != nullptr && screen->chooseScenarioByPath(path, category);
}
void GameWorldHost::logMessage(const std::string& line) { MessageLogger::getInstance()->log(line); }
void GameWorldHost::setLayoutRootActive(const std::string& root, bool active) {
  ComponentTree::getInstance()->setRootActiveState(root, active);
}
void GameWorldHost::clearLayoutText(const std::string& root, const std::string& component) {
  ScreenRegion* layout = ComponentTree::getInstance()->regionWithName(root);
  // A component of another type casts to null, so only an edit component is emptied.
  auto* text = layout != nullptr ? dynamic_cast<EditComponent*>(layout->componentWithNameConst(component)) : nullptr;
  if (text != nullptr) text->setText(std::string());
}
