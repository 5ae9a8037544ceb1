#ifndef QV_SCREENS_SCENARIO_GOMANAGER_H
#define QV_SCREENS_SCENARIO_GOMANAGER_H

#include "event/EventHandler.h"

#include <cstdint>
#include <string>

class Button;
struct Event;

// The console's start button: enabled while the chosen scenario may be
// played with the vehicles in the slots; its press compiles the vehicles,
// stores the run's seed, has the match maker hand the world the scenario
// and the slots' vehicle files, and closes the console, after which the
// run begins.
class GoManager : public event::EventHandler {
public:
  static constexpr const char* kButtonName = "GoButton";
  static constexpr int32_t kSnapshotFrames = 30;
  static constexpr const char* kChooseScenarioFirst =
      "Choose a scenario first: pick one in a category of the Scenarios screen.";
  static constexpr const char* kNotReady = "Match is not ready to be started. ";

  static GoManager* getInstance();
  static void destroyInstance();

  GoManager();
  ~GoManager() override;

  void findGoButton();
  bool handleEvent(Event& event) override;
  // 0 draws a new seed for the run. When the match cannot start, the
  // reason is kept for failureReason() (and shown in the console).
  bool startMatch(int32_t seed);
  // Why the last startMatch refused, one line without its line end; empty
  // after a start.
  const std::string& failureReason() const { return mFailureReason; }
  // Why Go is off, one sentence or two; empty while a match may start.
  // The button's hover help says it while it is off.
  std::string offReason() const;
  void setGoButtonEnabled(bool enabled);
  void showConsoleMessage(const std::string& text);

private:
  Button* mGoButton = nullptr;
  std::string mButtonName = kButtonName;
  std::string mFailureReason;
  // The button's own hover help, put back once Go is on again.
  std::string mOwnHelp;
  bool mHelpKept = false;
};

#endif
