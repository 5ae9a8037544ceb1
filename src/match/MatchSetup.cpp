// Compiled alone: it anchors console commands that register through file-scope objects, which a batch would link into every program that uses any file of it.
#include "match/MatchSetup.h"

#include "construction/ConstructionMatchHost.h"
#include "construction/VehicleHoloBox.h"
#include "event/Event.h"
#include "gui/ComponentTree.h"
#include "match/ComponentEvents.h"
#include "match/MatchCommands.h"
#include "match/MatchMaker.h"
#include "match/PointWeightManager.h"
#include "match/ScenarioChoice.h"
#include "match/UserRecord.h"
#include "system/MatchHost.h"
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
ConstructionSideHost gConstructionHost;
bool gInstalled = false;
MatchHost* gSavedScenarioHost = nullptr;
MatchFacts* gSavedFacts = nullptr;
ConstructionMatchHost* gSavedConstructionHost = nullptr;

// The labels beside the slots name what they hold and what it costs.
void updateSlotLabels() {
  if (MatchMaker::getInstance()->currentSlot() == nullptr) return;
  if (PointWeightManager* manager = PointWeightManager::findInstance()) manager->updateSlotLabels();
}

}  // namespace

void loginPlayer(const std::string& userName) {
  UserRecord* users = UserRecord::getInstance();
  // Another player: what the slots hold is saved for the one who filled
  // them, and nothing of it stays for the next.
  const std::string& previous = users->getCurrentUserName();
  if (!previous.empty() && compareStringsNoCase(previous, userName) != 0) {
    MatchMaker::getInstance()->releasePlayersVehicles();
    updateSlotLabels();
  }
  users->login(userName);
}

int clearSlotsHolding(const std::string& vmfPath) {
  const int cleared = MatchMaker::getInstance()->clearSlotsHolding(vmfPath);
  if (cleared > 0) updateSlotLabels();
  return cleared;
}

bool grantChassisToUser(const std::string& chassis) {
  UserRecord* users = UserRecord::getInstance();
  if (!users->grantChassis(chassis)) return false;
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
  gSavedConstructionHost = ConstructionMatchHost::install(&gConstructionHost);
}

void uninstallMatchSetup() {
  if (!gInstalled) return;
  gInstalled = false;
  MatchHost::install(gSavedScenarioHost);
  MatchFacts::install(gSavedFacts);
  ConstructionMatchHost::install(gSavedConstructionHost);
}
