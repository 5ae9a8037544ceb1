// The scenario lifecycle of the World: selection, start, end, restart,
// replay, the time-out and the end-game layout.
#include "world/World.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/CameraRailer.h"
#include "graphics/EngineClock.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/TextureManager.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "util/Assert.h"
#include "util/CommandProcessor.h"
#include "util/ErrorLog.h"
#include "util/Random.h"
#include "util/SlowableClock.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "wiring/MatchFacts.h"
#include "world/Arena.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/ResponseCurve.h"
#include "world/TimerHandlerList.h"
#include "world/WorldHost.h"

#include <sstream>

namespace {

constexpr const char* kEndGameLayout = "EndGameLayout";
constexpr const char* kInGameLayout = "InGameLayout";
constexpr const char* kScenarioScreenMode = "ScenarioMode";
constexpr const char* kEndGameMessage = "EndGameScenarioMessageText";
constexpr const char* kEndGameWinLoseTie = "EndGameWinLoseTieButton";
constexpr const char* kEndGameButtons[] = {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton",
                                           "EndGameLayoutBackToScenarioButton"};
constexpr float kUndecided = -1.0f;

void post(int32_t type, const std::string& target = std::string(), int32_t i = 0, float f = 0.0f,
          const std::string& s = std::string()) {
  EventDispatcher::addEvent(Event(type, std::string(), target, 0, 0, 0, i, f, s));
}

int gameMode() {
  WorldHost* host = WorldHost::installed();
  return host != nullptr ? host->getMode() : GameMode::kInConsole;
}

void setGameMode(int mode) {
  if (WorldHost* host = WorldHost::installed()) host->setMode(mode);
}

// The first refusal the console was asked to show while a start loaded its
// vehicles (a vehicle that cannot be loaded, with its reason): the line
// that says why the start failed repeats it, since the console shows only
// its last line.
std::string& startRefusal() {
  static std::string text;
  return text;
}

void logMessage(const std::string& line) {
  if (WorldHost* host = WorldHost::installed()) host->logMessage(line);
}

// The results text emptied, the end-game layout and the in-game menu put
// away: nothing of a run stays on the screen after it, and a run starts
// with nothing of the last one on the screen, whichever way that one ended
// (the console next, Restart, Replay, Leave match with the results put
// away by Escape). The text is emptied in its component itself: an event
// would reach only the layout on top, and the results may be hidden.
void putAwayMatchScreens() {
  if (WorldHost* host = WorldHost::installed()) {
    host->clearLayoutText(kEndGameLayout, kEndGameMessage);
    host->setLayoutRootActive(kEndGameLayout, false);
    host->setLayoutRootActive(kInGameLayout, false);
  }
}

void logTextureCount() {
  if (!ErrorLog::isEnabled('m')) return;
  ErrorLog::printString("endScenario: Texture Count = " + std::to_string(TextureManager::getNumTextures()));
}

// The scenario screen shows the arena just loaded: it must be there and in the
// pool.
void assertArenaLoaded(const Arena* arena, ObjectID arenaID, int line) {
  if (arena == nullptr) ErrorLog::suspend(__FILE__, line, "pArena");
  if (arenaID == 0) ErrorLog::suspend(__FILE__, line, "arenaID != 0");
}

}  // namespace

std::string World::categoryOf(const std::string& descriptor) {
  std::vector<std::string> words;
  tokenize(descriptor, " ", words);
  if (words.empty() || words[0].size() < 2) return std::string();
  return words[0].substr(0, words[0].size() - 1);
}

void World::selectScenario(const std::string& scenarioFile) {
  if (gameMode() == GameMode::kInGame) ErrorLog::suspend(__FILE__, __LINE__, "gameMode != GameState::InGame");
  mScenarioName = scenarioFile;
  mScenarioRunning = false;
  MatchFacts::current().setScenarioPath(mScenarioName);
  mArenaID = loadArena(mScenarioName);
  assertArenaLoaded(mArena, mArenaID, __LINE__);
  VirtualMachine* vm = getArenaVM();
  if (vm != nullptr && vm->definesMethod("makeCurrent")) vm->callMethod("makeCurrent");
}

bool World::selectAndLoadScenario(const std::string& scenarioFile, std::string& category) {
  if (gameMode() == GameMode::kInGame) {
    // Loading another arena would pull the world from under the run.
    ErrorLog::printError("World::selectAndLoadScenario(%s): a scenario is running; it can't be changed now.\n",
                         scenarioFile.c_str());
    return false;
  }
  // The scenario screen chooses it when there is one, exactly this path,
  // whether its menus list it or not.
  WorldHost* host = WorldHost::installed();
  if (host != nullptr && host->chooseScenario(scenarioFile, category)) {
    post(EvSetConsoleMode, std::string(), 0, 0.0f, category + kScenarioScreenMode);
    return true;
  }
  selectScenario(scenarioFile);
  VirtualMachine* vm = getArenaVM();
  const ICEfunc<std::string> descriptor(vm, "getScenarioDescriptorString");
  if (!descriptor.succeeded()) {
    ErrorLog::printError("Couldn't get category from scenario %s", scenarioFile.c_str());
    return false;
  }
  const ICEfunc<std::string> title(vm, "getTitle");
  if (!title.succeeded()) {
    ErrorLog::printError("Couldn't get title from scenario %s", scenarioFile.c_str());
    return false;
  }
  category = categoryOf(descriptor.getResult());
  post(EvDoSelectItem, category + "RadioMenu", 0, 0.0f, title.getResult());
  post(EvSetConsoleMode, std::string(), 0, 0.0f, category + "ScenarioMode");
  post(EvGoManagerChangeNotify);
  return true;
}

void World::setMatchLineup(const MatchLineup& lineup) {
  mLineup = lineup;
  if (!lineup.scenario.empty()) mScenarioName = lineup.scenario;
}

bool World::startScenario() {
  CommandProcessor::getInstance()->pauseProcessing(kScenarioHold);
  return internalStartScenario();
}

bool World::internalStartScenario() {
  QV_ASSERT(mArena);
  startRefusal().clear();
  putAwayMatchScreens();
  resetState();
  if (mUseRandomSeed) mRandomSeed = Random::getInstance()->next();
  const std::string seedLine = "Random seed is: " + std::to_string(mRandomSeed) + ".";
  ErrorLog::printInfo("%s\n", seedLine.c_str());
  post(EvDoDisplayConsoleString, std::string(), 0, 0.0f, seedLine);
  Random::getInstance()->setSeed(mRandomSeed);
  resetClocks();
  scenarioStartHook();
  mArenaID = loadArena(mScenarioName);
  // An arena whose scenario class did not load names no scenario.
  if (mArena == nullptr || mArena->getCurrentScenarioVMF().empty()) {
    ErrorLog::printError("World::internalStartScenario(%s): no arena, aborting scenario run\n", mScenarioName.c_str());
    return failStart(mScenarioName.empty() ? "no scenario is chosen." : "the scenario could not be loaded.");
  }
  mArena->writeCollisionPolys();
  if (!mArena->loadComponents()) {
    ErrorLog::printError("World::internalStartScenario(%s): loadComponents() failed, aborting scenario run\n",
                         mScenarioName.c_str());
    const std::string& told = startRefusal();
    return failStart(told.empty() ? "its vehicles and components could not be loaded (the log says which)." : told);
  }
  genVisibleBoxes();
  genVisibleMatrices();
  CameraRailer::getInstance()->setRailFile(mArena->getCurrentScenarioVMF());
  setGameMode(GameMode::kInGame);
  resetClocks();
  logTextureCount();
  mScenarioRunning = true;
  return true;
}

bool World::failStart(const std::string& reason) {
  // Queued commands and key bindings would otherwise wait for a later run.
  CommandProcessor::getInstance()->resumeProcessing(kScenarioHold);
  mScenarioRunning = false;
  if (gameMode() == GameMode::kInGame) {
    // Replay or Restart of a finished match: the last run's world is gone
    // with its arena, so the game goes back to the console as when the run
    // is left, the scenario still chosen. In the game's mode the pointer
    // would stay captured and every button out of reach.
    resetState();
    mArenaID = loadArena(mScenarioName);
    setGameMode(GameMode::kInConsole);
    putAwayMatchScreens();
    resetClocks();
  }
  // Back on the scenario screen, its console line saying why.
  post(EvOpenConsole);
  post(EvSetConsoleMode, std::string(), 0, 0.0f, kScenarioScreenMode);
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, kConsoleLineFailure, 0,
                                  0.0f, "The match could not be started: " + reason));
  return false;
}

bool World::restartScenario() {
  mHandlerRegistry.runHandlers();
  mUseRandomSeed = true;
  return internalStartScenario();
}

bool World::replayScenario() {
  mHandlerRegistry.runHandlers();
  mUseRandomSeed = false;
  return internalStartScenario();
}

void World::resetState() {
  Collision1Map::getInstance()->clear();
  Collision2Map::getInstance()->clear();
  TimerHandlerList::getInstance()->removeAll();
  ObjectPool::cleanup();
  mArenaID = 0;
  mArena = nullptr;
  mScenarioRunning = false;
  ParticleSystemManager::getInstance()->clear();
  ProjectileManager::getInstance()->reset();
  if (mPermanentHelperCount < 0) {
    mPermanentHelperCount = static_cast<int>(mKeyframeHelpers.size());
  } else {
    while (static_cast<int>(mKeyframeHelpers.size()) > mPermanentHelperCount) mKeyframeHelpers.pop_back();
  }
}

void World::endScenario() {
  ++mScenarioEnds;
  mHandlerRegistry.runHandlers();
  resetState();
  mArenaID = loadArena(mScenarioName);
  assertArenaLoaded(mArena, mArenaID, __LINE__);
  setGameMode(GameMode::kInConsole);
  // Back in the console, the run's screens go with it.
  putAwayMatchScreens();
  resetClocks();
  scenarioEndHook();
  Event open(EvOpenConsole);
  EventDispatcher::processSingleEvent(&open);
  CommandProcessor::getInstance()->resumeProcessing(kScenarioHold);
  logTextureCount();
}

void World::checkScenarioTimeout() {
  if (mScenarioTimeout <= 0.0f) return;
  if (!(graphics::engineClock().getPhysicsTime() > mScenarioTimeout)) return;
  std::ostringstream line;
  line << "Scenario terminated early because of a timeout (" << mScenarioTimeout << " sec).";
  logMessage(line.str());
  logMessage(getStatus());
  endScenario();
}

void World::showEndGameLayout(const std::string& message) {
  const std::string text = "\n" + message;
  post(EvDoDisplayConsoleString, std::string(), 1, 0.0f, text);
  logMessage("results: " + message);
  if (gameMode() != GameMode::kInGame) {
    if (startRefusal().empty()) startRefusal() = message;
    post(EvOpenConsole);
    return;
  }
  WorldHost* host = WorldHost::installed();
  if (host != nullptr && host->isCountdownCounting()) {
    host->pauseCountdown();
  } else {
    pause();
  }
  if (host != nullptr) host->setLayoutRootActive(kEndGameLayout, true);
  post(EvDoAppendText, kEndGameMessage, 0, 0.0f, text);
  post(EvDoSetValue, kEndGameWinLoseTie, 0, kUndecided);
  for (const char* button : kEndGameButtons) post(EvDoSetEnabledState, button, 0);
}

std::string World::getCurrentScenarioVMF() const {
  if (mArena == nullptr) {
    ErrorLog::printError("World::getCurrentScenarioVMF(): no arena.\n");
    return std::string();
  }
  return mArena->getCurrentScenarioVMF();
}

std::string World::getScenarioTitle() const {
  if (mArena == nullptr) {
    ErrorLog::printError("World::getScenarioTitle(): no arena.\n");
    return std::string();
  }
  return mArena->getTitle();
}

std::string World::getScenarioDescription() const {
  if (mArena == nullptr) {
    ErrorLog::printError("World::getScenarioDescription(): no arena.\n");
    return std::string();
  }
  return mArena->getDescription();
}

std::string World::getStatus() const {
  if (mArena == nullptr) {
    ErrorLog::printError("World::getStatus(): no arena.\n");
    return kNoStatus;
  }
  return mArena->getStatus();
}
