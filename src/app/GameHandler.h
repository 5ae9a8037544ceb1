#ifndef QV_APP_GAMEHANDLER_H
#define QV_APP_GAMEHANDLER_H

#include "event/EventHandler.h"

// The competition flow around a running scenario: Escape opens and closes
// the in-game menu and pauses the world (or freezes the countdown), a pause
// toggle pauses and resumes the simulation, the end-of-scenario events go
// back to the console, and the exit event ends the program. It takes no
// event: every event goes on to the handlers after it.
class GameHandler : public event::EventHandler {
public:
  static constexpr int32_t kEscapeKey = 27;
  static constexpr const char* kInGameLayout = "InGameLayout";
  static constexpr const char* kEndGameLayout = "EndGameLayout";
  static constexpr const char* kScenarioMessageText = "InGameScenarioMessageText";
  static constexpr const char* kEndGameMessageText = "EndGameScenarioMessageText";
  static constexpr const char* kAbortText = "ABORT";

  // Made on first use and registered with the dispatcher at the screens'
  // priority; never destroyed.
  static GameHandler* getInstance();

  bool handleEvent(Event& event) override;

  // A ScenarioReturnToConsoleEnd in a running game ends the scenario here,
  // at the start of the next frame pass, not while the event is handled:
  // a scenario's script sends it (delivered at once) from inside its own
  // machine, which ending the scenario deletes.
  void endPendingScenario();

  // The match is held by the pause toggle alone: in a running game the
  // world is paused with no countdown, menu, result screen or console over
  // it to say why. The frame says so while it lasts.
  static bool isHeldByPauseToggle();

private:
  GameHandler() = default;

  void toggleInGameMenu();
  void returnOnEndScenario(const Event& event);

  bool mEndPending = false;
};

#endif
