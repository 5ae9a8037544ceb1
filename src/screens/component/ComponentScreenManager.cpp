/*
 * Turns a component selection into text on the screen and a more specific event for other
 * handlers. The sender's type decides which event that is, and a lookup supplies the name,
 * description, cost and weight. Event types not treated here pass to the base class, which keeps
 * the pick row in step. The single instance is made on demand and binds its components at once, so
 * the tree must already hold them.
 */
#include "screens/component/ComponentScreenManager.h"

#include "consoleqv/holobox/HoloBrick.h"
#include "construction/VehiclePreview.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/TextBoxUI.h"
#include "match/PointWeightManager.h"

#include <algorithm>

namespace {

ComponentScreenManager* gInstance = nullptr;

}  // namespace

ComponentScreenManager* ComponentScreenManager::getInstance() {
  if (gInstance == nullptr) gInstance = new ComponentScreenManager;
  return gInstance;
}

bool ComponentScreenManager::exists() { return gInstance != nullptr; }

void ComponentScreenManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

// Inside this constructor the virtual call resolves to this class's own override, which binds the
// base's parts first and then these.
ComponentScreenManager::ComponentScreenManager() : HoloScreenManager(kHoloBoxName) { findComponents(); }

bool ComponentScreenManager::findComponents() {
  // The base answers false once it has bound, so the lookups below run a single time.
  if (!HoloScreenManager::findComponents()) return false;
  ComponentTree* tree = ComponentTree::getInstance();
  mPhysCompName = tree->crucialComponentPtrWithName<EditField>("PhysCompName");
  mPhysCompDescription = tree->crucialComponentPtrWithName<TextBoxUI>("PhysCompDescription");
  mPointsWeightLabel = tree->crucialComponentPtrWithName<Label>("CSSNameDescPointsAndWeightLabel");
  mDeleteComponentButton = tree->crucialComponentPtrWithName<Button>("DeleteComponent");
  return true;
}

void ComponentScreenManager::showNameAndDescription(const std::string& name, const std::string& description) {
  if (mPhysCompName) mPhysCompName->setText(name);
  std::string lines = description;
  // For example, "Light|Strong" is shown as two lines, "Light" and "Strong"; the caller's string
  // stays unchanged because a copy is edited.
  std::replace(lines.begin(), lines.end(), '|', '\n');
  if (mPhysCompDescription) mPhysCompDescription->setText(lines);
}

bool ComponentScreenManager::handleEvent(Event& event) {
  if (event.type == EvLoginUserChanged) {
    if (mPhysCompName) mPhysCompName->setText(std::string());
    if (mPhysCompDescription) mPhysCompDescription->setText(std::string());
    if (mPointsWeightLabel) setPointWeightLabel(*mPointsWeightLabel, 0, 0);
    return false;
  }
  if (event.type != EvComponentSelected) return HoloScreenManager::handleEvent(event);

  ConsoleComponent* sender = ComponentTree::getInstance()->findComponent(event.sender);
  // Zero means nothing to announce: it stays so for a brick that is not physical and for a sender
  // that is neither brick nor preview.
  int32_t announced = 0;
  if (const HoloBrick* brick = dynamic_cast<HoloBrick*>(sender)) {
    if (brick->getKind() == HoloBrick::Kind::Physical) announced = EvHoloboxPhysicalComponentSelectedUI;
  } else if (dynamic_cast<VehiclePreview*>(sender) != nullptr) {
    announced = EvVehiclePhysicalComponentSelectedUI;
  }
  if (announced == 0) return false;
  std::string name;
  std::string description;
  int pointCost = 0;
  int weight = 0;
  // When the lookup fails, the fields keep their earlier text and no event is sent.
  if (!getDescriptionPartsAndWeight(event, name, description, pointCost, weight)) return false;
  showNameAndDescription(name, description);
  if (mPointsWeightLabel) setPointWeightLabel(*mPointsWeightLabel, pointCost, weight);
  Event selected(announced);
  selected.s = name;
  EventDispatcher::addEvent(selected);
  return false;
}
