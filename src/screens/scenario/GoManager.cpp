// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "screens/scenario/GoManager.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "match/MatchCommands.h"
#include "match/MatchMaker.h"
#include "match/MatchWorld.h"
#include "match/PointWeightManager.h"
#include "screens/scenario/ScenarioScreenManager.h"
#include "util/CommandProcessor.h"
#include "util/ConsoleCommand.h"
#include "util/NamedValueTable.h"

#include <cstdlib>

namespace {

GoManager* gInstance = nullptr;

// A match needs a scenario the player chose on the scenario screen (where
// there is none, as in a script's run, a loaded one will do).
bool scenarioChosen() {
  if (const ScenarioScreenManager* screen = ScenarioScreenManager::findInstance()) {
    return !screen->getCurrentScenarioPath().empty();
  }
  return MatchWorld::current().hasArena();
}

// "startscenario [seed]".
class GoCommand : public ConsoleCommand {
public:
  GoCommand() : ConsoleCommand("startscenario") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() > 2) return getUsage();
    const int32_t seed = words.size() == 2 ? static_cast<int32_t>(std::strtol(words[1].c_str(), nullptr, 10)) : 0;
    GoManager* go = GoManager::getInstance();
    // The reason stands on the reply's line: the one-line console shows
    // only that line.
    if (!go->startMatch(seed)) return "Attempt to start scenario failed. " + go->failureReason() + "\n";
    logMatchMessage("Start scenario: " + std::to_string(seed));
    return "Scenario started.\n";
  }
  std::string getUsage() override {
    return "StartScenario [seed]: Starts the current scenario with the given (optional) random seed.\n";
  }
};

GoCommand gGoCommand;

}  // namespace

void anchorGoCommands() {}

GoManager* GoManager::getInstance() {
  if (gInstance == nullptr) gInstance = new GoManager;
  return gInstance;
}

void GoManager::destroyInstance() {
  GoManager* doomed = gInstance;
  gInstance = nullptr;
  delete doomed;
}

GoManager::GoManager() = default;

GoManager::~GoManager() {
  if (gInstance == this) gInstance = nullptr;
}

void GoManager::findGoButton() {
  mGoButton = ComponentTree::getInstance()->crucialComponentPtrWithName<Button>(mButtonName);
}

bool GoManager::handleEvent(Event& event) {
  findGoButton();
  if (event.type == EvMajorChange && event.sender == mButtonName) {
    startMatch(0);
  } else if (event.type == EvGoManagerChangeNotify) {
    const std::string why = offReason();
    if (mGoButton != nullptr) {
      // An off button takes no press, so the pointer resting on it is where
      // the player learns why.
      if (!mHelpKept) {
        mOwnHelp = mGoButton->getQuickHelp();
        mHelpKept = true;
      }
      mGoButton->setEnabled(why.empty());
      mGoButton->setQuickHelp(why.empty() ? mOwnHelp : "Go is off. " + why);
    }
  }
  return false;
}

std::string GoManager::offReason() const {
  if (!scenarioChosen()) return kChooseScenarioFirst;
  ScenarioScreenManager* screen = ScenarioScreenManager::findInstance();
  if (screen != nullptr && screen->isCurrentScenarioLocked()) return "The chosen scenario is still locked.";
  MatchMaker* match = MatchMaker::getInstance();
  if (match->checkReady() != 0) return kNotReady + match->describeNotReady();
  if (!PointWeightManager::getInstance()->limitsSatisfied()) {
    return "The vehicles in the slots are over the scenario's point or weight limits.";
  }
  return std::string();
}

void GoManager::setGoButtonEnabled(bool enabled) {
  findGoButton();
  if (mGoButton != nullptr) mGoButton->setEnabled(enabled);
}

void GoManager::showConsoleMessage(const std::string& text) {
  EventDispatcher::addEvent(
      Event(EvDoDisplayConsoleString, "GoManager", std::string(), 0, 0, kConsoleLineFailure, 0, 0.0f, text));
}

bool GoManager::startMatch(int32_t seed) {
  MatchWorld& world = MatchWorld::current();
  if (seed != 0) {
    world.setUseRandomSeed(false);
    world.setRandomSeed(seed);
  } else {
    world.setUseRandomSeed(true);
  }
  mFailureReason.clear();
  if (world.isScenarioRunning()) {
    mFailureReason = "A scenario is running already.";
    return false;
  }
  if (!scenarioChosen()) {
    mFailureReason = kChooseScenarioFirst;
    showConsoleMessage(mFailureReason + "\n");
    return false;
  }
  MatchMaker* match = MatchMaker::getInstance();
  if (match->checkReady() != 0) {
    mFailureReason = kNotReady + match->describeNotReady();
    showConsoleMessage(mFailureReason + "\n");
    return false;
  }
  if (match->matchDefinitelyReady() != 0) {
    // A vehicle that could not be saved is on the console line already,
    // by name and with the system's reason.
    mFailureReason = match->readyFailure();
    if (!mFailureReason.empty()) return false;
    mFailureReason = "MatchMaker::matchDefinitelyReady() failed.";
    showConsoleMessage(mFailureReason + "\n");
    return false;
  }
  // The world runs the match from what the match maker hands it now.
  match->handOverLineup();
  CommandProcessor::getInstance()->pauseProcessing(std::string());
  Event close(EvCloseConsole);
  EventDispatcher::processSingleEvent(&close);
  if (int32_t* frames = namedCounts().find("MemSnapshotFrames")) {
    if (*frames < kSnapshotFrames) *frames = kSnapshotFrames;
  }
  return true;
}
