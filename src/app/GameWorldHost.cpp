#include "app/GameWorldHost.h"

#include "app/Countdown.h"
#include "app/GameState.h"
#include "app/MessageLogger.h"
#include "gui/ComponentTree.h"
#include "match/MatchMaker.h"
#include "match/PointWeightManager.h"
#include "match/ScenarioScreenManager.h"
#include "sound/QueuedSoundList.h"
#include "system/StackOpsX.h"
#include "system/SystemParticle.h"

void GameWorldHost::spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) {
  SystemParticle::spawnEffect(effect, object, local, 0.0f);
}

std::string GameWorldHost::getRoomModelName(const std::string& code) { return GameState::getRoomModelName(code); }
void GameWorldHost::setSkybox(const std::string& model) { GameState::setSkybox(model); }
void GameWorldHost::clearSkybox() { GameState::clearSkybox(); }

void GameWorldHost::setPointWeightLimits(int pointLimit, int weightLimit) {
  mPointLimit = pointLimit;
  mWeightLimit = weightLimit;
  if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->setLimits(pointLimit, weightLimit);
}

int GameWorldHost::getPointLimit() {
  const PointWeightManager* manager = PointWeightManager::findInstance();
  return manager != nullptr ? manager->getPointLimit() : mPointLimit;
}

int GameWorldHost::getWeightLimit() {
  const PointWeightManager* manager = PointWeightManager::findInstance();
  return manager != nullptr ? manager->getWeightLimit() : mWeightLimit;
}

bool GameWorldHost::isComponentAuthorized(const std::string& className, VirtualMachine* vm) {
  return ScenarioScreenManager::getInstance()->isComponentAuthorized(className, vm);
}

void GameWorldHost::setMatchScenarioName(const std::string& name) { MatchMaker::getInstance()->setScenarioPath(name); }

bool GameWorldHost::pushPosition(StackOps& ops, const math::Position& position) {
  return StackOpsX(ops).pushPosition(position);
}

void GameWorldHost::installForGame() {
  static GameWorldHost host;
  WorldHost::install(&host);
}

bool GameWorldHost::isViewerMode() { return GameState::isViewerMode(); }

void GameWorldHost::playSoundAtPoint(const std::string& fileName, const math::Point& point) {
  QueuedSoundList::getInstance()->playQueuedSoundAtPoint(fileName, point);
}

int GameWorldHost::getMode() { return GameState::getMode(); }
void GameWorldHost::setMode(int mode) { GameState::setMode(mode); }
bool GameWorldHost::isCountdownCounting() { return Countdown::getInstance()->isCounting(); }
void GameWorldHost::pauseCountdown() { Countdown::getInstance()->pause(); }
void GameWorldHost::logMessage(const std::string& line) { MessageLogger::getInstance()->log(line); }
void GameWorldHost::setLayoutRootActive(const std::string& root, bool active) {
  ComponentTree::getInstance()->setRootActiveState(root, active);
}
