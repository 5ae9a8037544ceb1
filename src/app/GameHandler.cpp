#include "app/GameHandler.h"

#include "app/Countdown.h"
#include "app/GameState.h"
#include "consoleqv/Console.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/TextBoxUI.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "world/World.h"

namespace {

const char* const kSourceName = "GameHandler";
constexpr int kAbortLine = 68;
constexpr int kInGameLayoutLine = 162;
constexpr int kEndGameLayoutLine = 170;
const char* const kReturnOnEndScenario = "returnOnEndScenario";
const char* const kScenarioScreenMode = "ScenarioMode";

bool inRunningGame() { return GameState::getMode() == GameState::kInGame && !GameState::isViewerMode(); }

// The match has ended with a result: its text is in the results box, which
// every start empties.
bool matchHasResult() {
  auto* text = dynamic_cast<TextBoxUI*>(ComponentTree::getInstance()->findComponent(GameHandler::kEndGameMessageText));
  return text != nullptr && !text->getText().empty();
}

// Whether the root is shown; a missing root is reported and counts as hidden.
bool isRootShown(const char* rootName, int line) {
  bool active = false;
  if (!ComponentTree::getInstance()->getRootActiveState(rootName, active)) {
    ErrorLog::suspend(kSourceName, line, "foundLayout");
    return false;
  }
  return active;
}

// Whether the root is shown; a missing root counts as hidden, unreported.
bool isRootUp(const char* rootName) {
  bool active = false;
  return ComponentTree::getInstance()->getRootActiveState(rootName, active) && active;
}

}  // namespace

bool GameHandler::isHeldByPauseToggle() {
  if (!inRunningGame() || !World::getInstance()->isPaused() || Countdown::getInstance()->isCounting()) return false;
  if (isRootUp(kInGameLayout) || isRootUp(kEndGameLayout)) return false;
  return !Console::exists() || !Console::getInstance()->isOverMatch();
}

GameHandler* GameHandler::getInstance() {
  static GameHandler* handler = [] {
    GameHandler* made = new GameHandler;
    EventDispatcher::addHandler(made, EventDispatcher::kPriorityScreens);
    return made;
  }();
  return handler;
}

bool GameHandler::handleEvent(Event& event) {
  switch (event.type) {
    case EvKeyPress:
      if (event.i != kEscapeKey) break;
      if (inRunningGame()) {
        toggleInGameMenu();
      } else {
        EventDispatcher::addEvent(Event(EvStartLoginMode));
      }
      break;
    case EvScenarioReturnToConsoleEnd:
      if (inRunningGame()) mEndPending = true;
      break;
    case EvGotRootActiveState:
      returnOnEndScenario(event);
      break;
    case EvTogglePause:
      if (GameState::getMode() == GameState::kInGame) {
        World* world = World::getInstance();
        if (world->isPaused()) {
          world->unpause();
        } else {
          world->pause();
        }
      }
      break;
    case EvExitGame:
      if (event.s == kAbortText) ErrorLog::suspend(kSourceName, kAbortLine, "0 == \"Game aborted by user.\"");
      GameState::setQuitting(true);
      break;
    default:
      break;
  }
  return false;
}

void GameHandler::endPendingScenario() {
  if (!mEndPending) return;
  mEndPending = false;
  if (!inRunningGame()) return;
  World::getInstance()->endScenario();
  // The player left the match (Scenarios on the result screen, Leave match
  // in the menu): the console opens on the scenario screen, whatever screen
  // the match was started from. Queued, it reaches the console's root, on
  // top again now that the match's screens are gone.
  Event scenarios(EvSetConsoleMode);
  scenarios.s = kScenarioScreenMode;
  EventDispatcher::addEvent(scenarios);
}

void GameHandler::toggleInGameMenu() {
  ComponentTree* tree = ComponentTree::getInstance();
  Countdown* countdown = Countdown::getInstance();
  World* world = World::getInstance();
  if (isRootShown(kInGameLayout, kInGameLayoutLine)) {
    tree->setRootActiveState(kInGameLayout, false);
    // A match that has ended goes on no more: its results, put away with
    // Escape, come back, and the world stays still under them.
    if (matchHasResult()) {
      tree->setRootActiveState(kEndGameLayout, true);
      return;
    }
    if (countdown->isCounting()) {
      countdown->resume();
    } else {
      world->unpause();
    }
    return;
  }
  if (isRootShown(kEndGameLayout, kEndGameLayoutLine)) {
    tree->setRootActiveState(kEndGameLayout, false);
    return;
  }
  tree->setRootActiveState(kInGameLayout, true);
  tree->crucialComponentPtrWithName<TextBoxUI>(kScenarioMessageText)->setText(world->getStatus());
  if (countdown->isCounting()) {
    countdown->pause();
  } else {
    world->pause();
  }
}

void GameHandler::returnOnEndScenario(const Event& event) {
  if (!namedFlags().get(kReturnOnEndScenario)) return;
  if (event.s != kEndGameLayout) return;
  ComponentTree::getInstance()->setRootActiveState(kEndGameLayout, false);
  World::getInstance()->endScenario();
}
