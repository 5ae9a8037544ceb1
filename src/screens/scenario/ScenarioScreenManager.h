#ifndef QV_SCREENS_SCENARIO_SCENARIOSCREENMANAGER_H
#define QV_SCREENS_SCENARIO_SCENARIOSCREENMANAGER_H

#include "event/EventHandler.h"
#include "match/ScenarioGroup.h"
#include "match/UserRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;
class EditField;
class Label;
class TextBoxUI;
class VirtualMachine;
struct Event;

// The scenario-choice screen: the five category menus and the scenarios
// filed in them, the choice of a scenario (world, music, buttons, labels,
// tutorial overlay), completion and the final scenario's grant, and the
// unlock records of protected scenarios. The category chosen goes to match
// setup's ScenarioChoice, which also keeps the components the scenario
// allows.
class ScenarioScreenManager : public event::EventHandler {
public:
  static constexpr const char* kScenarioSystemObject = "ScenarioSystemObject";
  static constexpr const char* kUnlockPrefix = "ScenarioUnlock-";
  static constexpr const char* kLastScenarioRecord = "lastScenario";
  static constexpr const char* kMenuSuffix = "RadioMenu";
  static constexpr const char* kDefaultGroup = "BattleRadioMenu";
  // The console line for a scenario chosen while a match is under way.
  static constexpr const char* kMatchUnderWayLine =
      "A match is under way: go back to it, or leave it, before choosing another scenario.";
  // The scenarios filed while nobody is logged in.
  static constexpr const char* kBuiltInScenarios = "s_Brawl s_Sprint";
  static constexpr const char* kLevelFile = "text/levels.txt";
  static constexpr const char* kNavVehicles = "NavVehicles";
  static constexpr const char* kCategoryNames = "Battle, Misc, Race, Sports, Tutorial";

  static ScenarioScreenManager* getInstance();
  // The instance when one exists; never makes one.
  static ScenarioScreenManager* findInstance();
  static void destroyInstance();

  ScenarioScreenManager();
  ~ScenarioScreenManager() override;

  bool handleEvent(Event& event) override;

  // --- the list ---
  // The five category groups, empty.
  void makeGroups();
  // Files the logged-in user's scenarios (or, with nobody logged in, the
  // built-in ones) and the protected ones the user holds unlocks for, in
  // place of whatever the groups held.
  void buildScenarioList();
  bool loadScenario(const std::string& path);
  // Whether a group lists the path.
  bool isListed(const std::string& path) const;
  // The group that lists the path, or null.
  const ScenarioGroup* groupListing(const std::string& path) const;
  ScenarioGroup* findGroup(const std::string& name);
  const std::vector<ScenarioGroup>& getGroups() const { return mGroups; }

  // --- the screen ---
  void findComponents();
  bool setScenario(const std::string& path, bool force);
  // A scenario chosen by its path ("loadscenario"), listed or not: it
  // becomes the current one, as a menu choice makes it, and its category
  // the current one. False, choosing nothing, when its class does not load.
  bool chooseScenarioByPath(const std::string& path, std::string& category);
  bool isCurrentScenarioLocked();
  void refreshAllGroups();
  void disableScreenButtons();
  void enableVehicleButton();
  std::string getCurrentCategory() const;
  const std::string& getCurrentScenarioPath() const { return mCurrentScenarioPath; }
  const std::string& getCurrentGroupName() const { return mCurrentGroupName; }

  // --- grants ---
  bool grantNewScenario(const std::string& path);
  void openAllScenarios();
  // Whether the user logged in holds a valid unlock record for the path,
  // whose "auth" function answered the text.
  static bool hasValidUnlock(const std::string& path, const std::string& authText);
  // The unlock record's value for the user, the user's ID and the text.
  static int32_t unlockCheckValue(const std::string& user, int32_t id, const std::string& authText);

  // Forgets that the widgets were found (a test's fresh start).
  static void resetComponentsFound();

private:
  // Where a scenario's descriptor files it, and what was wrong with it.
  struct Placing {
    std::string group;
    int32_t level = 1;
    bool required = true;
    std::string problem;
  };
  // Reads the class's descriptor; a problem is logged under the caller.
  Placing placeScenario(const std::string& path, VirtualMachine* vm, const char* caller);
  void chooseScenario(const Event& event);
  // The labels, the description, the help page, the tutorial overlay and
  // the go button after a choice.
  void showChosenScenario(bool changed);
  // No scenario is current any more: nothing to show, no way on.
  void forgetScenario();
  void userChanged();
  // The category menus' region shows the current category's menu, and no
  // menu while there is no current category (an empty menu there would
  // say a category is empty).
  void showCategoryMenu();
  void scenarioWon(const Event& event);

  std::string mCurrentGroupName;
  std::string mCurrentCategory;
  // A scenario chosen by its path that its category's menu does not list:
  // the menu, shown again, announces the row it still has selected, and
  // that announcement must not choose over the path.
  std::string mStaleMenu;
  std::string mStaleKey;
  std::string mCurrentScenarioPath;
  ScenarioEntry mCurrentEntry;
  EditField* mScenarioNameField = nullptr;
  TextBoxUI* mScenarioDescriptionBox = nullptr;
  Button* mVehicleButton = nullptr;
  Button* mComponentButton = nullptr;
  Button* mWiringButton = nullptr;
  Label* mScenarioNameLabels[3] = {nullptr, nullptr, nullptr};
  // The navigation row's way to the vehicles, off while nothing is chosen
  // as the vehicle button is (a layout may lack it).
  Button* mNavVehiclesButton = nullptr;
  std::vector<ScenarioGroup> mGroups;
};

// Files the protected scenario an unlock record names.
class LoadProtectedScenario : public UserRecord::Functor<int32_t> {
public:
  explicit LoadProtectedScenario(ScenarioScreenManager* manager) : mManager(manager) {}
  void operator()(std::string name, int32_t& value) override;

private:
  ScenarioScreenManager* mManager;
};

#endif
