#include "match/MatchSetup.h"

#include "consoleqv/ConsoleMatchHost.h"
#include "construction/ConstructionMatchHost.h"
#include "construction/VehicleHoloBox.h"
#include "event/Event.h"
#include "gui/ComponentTree.h"
#include "gui/Label.h"
#include "match/ComponentEvents.h"
#include "match/MatchCommands.h"
#include "match/MatchMaker.h"
#include "match/PointWeightManager.h"
#include "match/ScenarioChoice.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "system/MatchHost.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "wiring/MatchFacts.h"

namespace {

// The scenario built-ins' view: slots from the selection string, the
// allowed components, the chassis granted.
class ScenarioMatchHost : public MatchHost {
public:
  bool initSlotsFromString(const std::string& selection) override {
    return MatchMaker::getInstance()->initSlotsFromString(selection);
  }
  void setAllowedComponents(const std::string& words) override {
    ScenarioChoice::current().setAllowedComponents(words);
  }
  void setExcludedComponents(const std::string& words) override {
    ScenarioChoice::current().setExcludedComponents(words);
  }
  bool grantNewChassis(const std::string& chassis) override { return grantChassisToUser(chassis); }
};

// The facts every lower folder asks for: the user, the chosen scenario and
// its limits, the current slot's vehicle, the allowed classes, the labels.
class SetupFacts : public MatchFacts {
public:
  std::string getCurrentUserName() override { return UserRecord::getInstance()->getCurrentUserName(); }
  std::string getCurrentCategory() override { return ScenarioChoice::current().getCategory(); }
  void setScenarioPath(const std::string& path) override { MatchMaker::getInstance()->setScenarioPath(path); }
  // The limits go to the point-and-weight manager; they are kept here only
  // while the console has not made that manager.
  void setPointWeightLimits(int pointLimit, int weightLimit) override {
    mPointLimit = pointLimit;
    mWeightLimit = weightLimit;
    if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->setLimits(pointLimit, weightLimit);
  }
  int getPointLimit() override {
    const PointWeightManager* manager = PointWeightManager::findInstance();
    return manager != nullptr ? manager->getPointLimit() : mPointLimit;
  }
  int getWeightLimit() override {
    const PointWeightManager* manager = PointWeightManager::findInstance();
    return manager != nullptr ? manager->getWeightLimit() : mWeightLimit;
  }
  bool isComponentAuthorized(const std::string& className, VirtualMachine* vm) override {
    return ScenarioChoice::current().isComponentAuthorized(className, vm);
  }
  WSMWiringState* getCurrentWSMWS() override { return MatchMaker::getInstance()->getCurrentWSMWS(); }
  CSSWiringState* getCurrentCSSWS() override { return MatchMaker::getInstance()->getCurrentCSSWS(); }
  void updateSlotLabels() override {
    if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->updateSlotLabels();
  }

private:
  int mPointLimit = 0;
  int mWeightLimit = 0;
};

// The console's view: users and records, the match maker, slots and a
// vehicle's label.
class ConsoleSideHost : public ConsoleMatchHost {
public:
  void login(const std::string& userName) override {
    UserRecord* users = UserRecord::getInstance();
    // Another player: what the slots hold is saved for the one who filled
    // them, and nothing of it stays for the next.
    const std::string& previous = users->getCurrentUserName();
    if (!previous.empty() && compareStringsNoCase(previous, userName) != 0) {
      MatchMaker::getInstance()->releasePlayersVehicles();
      updateLabels();
    }
    users->login(userName);
  }
  std::vector<std::string> getUserNames() override { return UserRecord::getInstance()->getUserNames(); }
  std::string getUserSaveFailure() override { return UserRecord::getInstance()->getSaveFailure(); }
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
  int clearSlotsHolding(const std::string& vmfPath) override {
    const int cleared = MatchMaker::getInstance()->clearSlotsHolding(vmfPath);
    // The labels beside the slots name what they hold.
    if (cleared > 0) updateLabels();
    return cleared;
  }
  std::string makeUniqueVehicleName(const std::string& reserved, const std::string& wanted) override {
    return MatchMaker::getInstance()->makeUniqueVehicleName(reserved, wanted);
  }
  bool renameCurrentVehicle(const std::string& name) override {
    return MatchMaker::getInstance()->renameCurrentVehicle(name);
  }
  bool setCurrentVehicleDescription(const std::string& description) override {
    return MatchMaker::getInstance()->setCurrentVehicleDescription(description);
  }
  void setPointWeightLabel(Label& label, int pointCost, int weight) override {
    ::setPointWeightLabel(label, pointCost, weight);
  }

private:
  static void updateLabels() {
    MatchMaker* match = MatchMaker::getInstance();
    if (match->currentSlot() == nullptr) return;
    if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->updateSlotLabels();
  }
};

// What vehicle construction asks beyond the facts: the component-change
// events.
class ConstructionSideHost : public ConstructionMatchHost {
public:
  void fillComponentEvent(Event& event, const ComponentProxy& component, bool added) override {
    if (added) {
      fillComponentAddedEvent(component, event);
    } else {
      fillComponentRemovedEvent(component, event);
    }
  }
};

ScenarioMatchHost gScenarioHost;
SetupFacts gFacts;
ConsoleSideHost gConsoleHost;
ConstructionSideHost gConstructionHost;
bool gInstalled = false;
MatchHost* gSavedScenarioHost = nullptr;
MatchFacts* gSavedFacts = nullptr;
ConsoleMatchHost* gSavedConsoleHost = nullptr;
ConstructionMatchHost* gSavedConstructionHost = nullptr;

}  // namespace

bool grantChassisToUser(const std::string& chassis) {
  UserRecord* users = UserRecord::getInstance();
  users->grantChassis(chassis);
  // A grant from a start-up script or a scenario may come before the
  // vehicle screen has shown.
  auto* box = dynamic_cast<VehicleHoloBox*>(ComponentTree::getInstance()->findComponent(VehicleHoloBox::kLayoutName));
  if (box != nullptr) box->populateVehicles(users->getCurrentUserName());
  return true;
}

void installMatchSetup() {
  anchorMatchCommands();
  if (gInstalled) return;
  gInstalled = true;
  gSavedScenarioHost = MatchHost::install(&gScenarioHost);
  gSavedFacts = MatchFacts::install(&gFacts);
  gSavedConsoleHost = ConsoleMatchHost::install(&gConsoleHost);
  gSavedConstructionHost = ConstructionMatchHost::install(&gConstructionHost);
}

void uninstallMatchSetup() {
  if (!gInstalled) return;
  gInstalled = false;
  MatchHost::install(gSavedScenarioHost);
  MatchFacts::install(gSavedFacts);
  ConsoleMatchHost::install(gSavedConsoleHost);
  ConstructionMatchHost::install(gSavedConstructionHost);
}
