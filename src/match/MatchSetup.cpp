#include "match/MatchSetup.h"

#include "consoleqv/ConsoleMatchHost.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/RadioMenu.h"
#include "gui/TextBoxUI.h"
#include "match/GoManager.h"
#include "match/MatchCommands.h"
#include "match/MatchMaker.h"
#include "match/PointWeightManager.h"
#include "match/ScenarioScreenManager.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "system/MatchHost.h"
#include "util/ErrorLog.h"
#include "wiring/WiringMatchHost.h"

namespace {

template <class T>
bool layoutHas(const char* name) {
  return dynamic_cast<T*>(ComponentTree::getInstance()->findComponent(name)) != nullptr;
}

// The managers bind components of the console's layout, and a missing one
// ends the program: each is registered only where the layout has made all
// of its components.
bool layoutHasScenarioScreen() {
  for (const char* name : {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "TutorialRadioMenu"}) {
    if (!layoutHas<RadioMenu>(name)) return false;
  }
  for (const char* name : {"VehicleButton", "ComponentButton", "WiringButton"}) {
    if (!layoutHas<Button>(name)) return false;
  }
  for (const char* name : {"VehicleScenarioNameLabel", "ComponentScenarioNameLabel", "WiringScenarioNameLabel"}) {
    if (!layoutHas<Label>(name)) return false;
  }
  return layoutHas<EditField>("ScenarioName") && layoutHas<TextBoxUI>("ScenarioDescription");
}

bool layoutHasVehicleLabels() {
  return layoutHas<Label>("CSSVehiclePointWeightAndLimitsLabel") && layoutHas<Label>("WSVehiclePointWeightAndLimitsLabel");
}

event::EventHandler* joinIf(bool present, const char* manager, event::EventHandler* (*get)()) {
  if (present) return get();
  ErrorLog::printError("%s: the console's layout lacks its components; not registered.\n", manager);
  return nullptr;
}

// The scenario built-ins' view: slots from the selection string, labels,
// the slots' class files, the allowed components.
class ScenarioMatchHost : public MatchHost {
public:
  bool initSlotsFromString(const std::string& selection) override {
    return MatchMaker::getInstance()->initSlotsFromString(selection);
  }
  void updateSlotLabels() override {
    if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->updateSlotLabels();
  }
  std::string getSlotVMFPath(int team, int slot) override { return MatchMaker::getInstance()->getSlotVMFPath(team, slot); }
  void setAllowedComponents(const std::string& words) override {
    ScenarioScreenManager::getInstance()->setAllowedComponents(words);
  }
  void setExcludedComponents(const std::string& words) override {
    ScenarioScreenManager::getInstance()->setExcludedComponents(words);
  }
};

// The wiring's view: the user's folder and the scenario category.
class WiringUserHost : public WiringMatchHost {
public:
  std::string getCurrentUserName() override { return UserRecord::getInstance()->getCurrentUserName(); }
  std::string getCurrentCategory() override {
    ScenarioScreenManager* screen = ScenarioScreenManager::findInstance();
    return screen != nullptr ? screen->getCurrentCategory() : std::string();
  }
};

// The console's view: users and records, the match maker, slots, labels and
// the managers the console registers.
class ConsoleSideHost : public ConsoleMatchHost {
public:
  void login(const std::string& userName) override { UserRecord::getInstance()->login(userName); }
  std::vector<std::string> getUserNames() override { return UserRecord::getInstance()->getUserNames(); }
  std::string getCurrentUserName() override { return UserRecord::getInstance()->getCurrentUserName(); }
  bool getFloatRecord(const std::string& key, float& value) override {
    return UserRecord::getInstance()->getFloatRecord(key, value);
  }
  bool setFloatRecord(const std::string& key, float value) override {
    return UserRecord::getInstance()->setFloatRecord(key, value);
  }
  bool getStringRecord(const std::string& key, std::string& value) override {
    return UserRecord::getInstance()->getStringRecord(key, value);
  }
  bool setStringRecord(const std::string& key, const std::string& value) override {
    return UserRecord::getInstance()->setStringRecord(key, value);
  }
  void compileAllSlots() override { MatchMaker::getInstance()->compileAllSlots(); }
  void compileAndClearAllSlots() override { MatchMaker::getInstance()->compileAndClearAllSlots(); }
  bool selectSlot(int team, int slot) override { return MatchMaker::getInstance()->selectSlot(team, slot); }
  bool hasCurrentSlot() override { return MatchMaker::getInstance()->currentSlot() != nullptr; }
  std::string getCurrentVehicleName() override { return MatchMaker::getInstance()->getCurrentVehicleName(); }
  std::string getCurrentVehicleDescription() override {
    return MatchMaker::getInstance()->getCurrentVehicleDescription();
  }
  std::string getCurrentVehicleFile() override { return MatchMaker::getInstance()->getCurrentVMFPath(); }
  void clearCurrentSlotTemporarily() override { MatchMaker::getInstance()->clearCurrentSlotTemporarily(); }
  void confirmClearedSlot() override { MatchMaker::getInstance()->confirmClearedSlot(); }
  std::string makeUniqueVehicleName(const std::string& reserved, const std::string& wanted) override {
    return MatchMaker::getInstance()->makeUniqueVehicleName(reserved, wanted);
  }
  bool renameCurrentVehicle(const std::string& name) override {
    return MatchMaker::getInstance()->renameCurrentVehicle(name);
  }
  bool setCurrentVehicleDescription(const std::string& description) override {
    return MatchMaker::getInstance()->setCurrentVehicleDescription(description);
  }
  WSMWiringState* getCurrentWSMWS() override { return MatchMaker::getInstance()->getCurrentWSMWS(); }
  CSSWiringState* getCurrentCSSWS() override { return MatchMaker::getInstance()->getCurrentCSSWS(); }
  VehicleSlotView* createVehicleSlot(const std::string&, int team, int slot) override {
    return new VehicleSlot(team, slot);
  }
  void updateSlotLabels() override {
    if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->updateSlotLabels();
  }
  void setPointWeightLabel(Label& label, int pointCost, int weight) override {
    ::setPointWeightLabel(label, pointCost, weight);
  }
  event::EventHandler* scenarioScreenManager() override {
    return joinIf(layoutHasScenarioScreen(), "ScenarioScreenManager",
                  [] { return static_cast<event::EventHandler*>(ScenarioScreenManager::getInstance()); });
  }
  void destroyScenarioScreenManager() override { ScenarioScreenManager::destroyInstance(); }
  event::EventHandler* goManager() override {
    return joinIf(layoutHas<Button>(GoManager::kButtonName) && layoutHasVehicleLabels(), "GoManager",
                  [] { return static_cast<event::EventHandler*>(GoManager::getInstance()); });
  }
  event::EventHandler* pointWeightManager() override {
    return joinIf(layoutHasVehicleLabels(), "PointWeightManager",
                  [] { return static_cast<event::EventHandler*>(PointWeightManager::getInstance()); });
  }
};

ScenarioMatchHost gScenarioHost;
WiringUserHost gWiringHost;
ConsoleSideHost gConsoleHost;
bool gInstalled = false;
MatchHost* gSavedScenarioHost = nullptr;
WiringMatchHost* gSavedWiringHost = nullptr;
ConsoleMatchHost* gSavedConsoleHost = nullptr;

}  // namespace

void installMatchSetup() {
  anchorMatchCommands();
  if (gInstalled) return;
  gInstalled = true;
  gSavedScenarioHost = MatchHost::install(&gScenarioHost);
  gSavedWiringHost = WiringMatchHost::install(&gWiringHost);
  gSavedConsoleHost = ConsoleMatchHost::install(&gConsoleHost);
}

void uninstallMatchSetup() {
  if (!gInstalled) return;
  gInstalled = false;
  MatchHost::install(gSavedScenarioHost);
  WiringMatchHost::install(gSavedWiringHost);
  ConsoleMatchHost::install(gSavedConsoleHost);
}
