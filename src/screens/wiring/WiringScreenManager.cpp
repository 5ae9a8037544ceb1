/*
 * Keeps the wiring inspector's widgets in step with the selected component or wire, in both
 * directions. A selection change event makes the manager show one inspector and fill it from the
 * model, and a later edit event from an inspector widget writes the widget values back. Wires go
 * through a write and read-back pair, because reading a wire into the widgets may have to replace
 * a missing value with a default, which must then be stored too. Widget pointers are bound once,
 * when the single instance is built, and most later uses tolerate a null one.
 */
#include "screens/wiring/WiringScreenManager.h"

#include "consoleqv/holobox/HoloBrick.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/Ornamentation.h"
#include "gui/TextBoxUI.h"
#include "gui/vcAngle.h"
#include "gui/vcButton.h"
#include "gui/vcColor.h"
#include "gui/vcRange.h"
#include "gui/vcSlider.h"
#include "match/PointWeightManager.h"
#include "screens/wiring/WiringPanel.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"
#include "wiring/CSSWiringState.h"
#include "wiring/ComponentProperty.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/MatchFacts.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WSMWiringState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kReportSource = "WiringScreenManager";
constexpr const char* kSlotPrefix = "InspectorPropertySlot";
constexpr const char* kSourceValuePrefix = "InspectorWireSourceValue";
constexpr const char* kNameFieldName = "InspectorWiringNameEditField";
constexpr const char* kSourcePropertyButtonName = "InspectorWireSourcePropertyButton";
constexpr const char* kSourceValueButtonName = "InspectorWireSourceValueButton";
constexpr const char* kWireColorHelp =
    "Remember: if you set the wire color to anything but white,|you must use a ModeSwitch or the wire will not work.";
// A button counts as on above these.
constexpr float kPressedThreshold = 0.001f;
constexpr float kOnThreshold = 0.0001f;
// The weight part of a points label left out.
constexpr int kNoWeight = -1;

WiringScreenManager* gInstance = nullptr;

// A missing button counts as off, so callers can test a widget that was not found.
bool isOn(const vcButton* button, float threshold) {
  return button != nullptr && button->snappedValue() > threshold;
}

void setHidden(ConsoleComponent* component, bool hidden) {
  if (component != nullptr) component->setHidden(hidden);
}

// Searching backwards from position 0 can match at index 0 alone, so this is a prefix test that
// doesn't scan the rest of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void post(int32_t type, const std::string& sender, const std::string& text) {
  Event event(type, sender);
  event.s = text;
  EventDispatcher::addEvent(event);
}

// A missing list and a list with no selection both give an empty string, which the wire code
// treats as a value that is not set yet.
std::string selectedText(const DropdownList* list) {
  if (list == nullptr) return std::string();
  const int index = list->selectedIndex();
  return index >= 0 ? list->itemText(index) : std::string();
}

// Selects the row with the text; false when there is none.
bool selectRow(DropdownList& list, const std::string& text) {
  // The match is exact and the first of several equal rows wins. With no match the list's
  // selection stays as it was, so the caller decides on a fallback.
  for (int row = 0; row < list.itemCount(); ++row) {
    if (list.itemText(row) == text) {
      list.selectItem(row);
      return true;
    }
  }
  return false;
}

// The first writable property among the visible ones, or null.
const ComponentProperty* firstWritable(const ComponentProxy& proxy) {
  // Uses the same order and filter as the destination list built in oneWireSelected, so the result
  // here corresponds to row 0 of that list.
  for (int j = 0; j < proxy.getNumVisibleProperties(); ++j) {
    if (proxy.getProperty(j).isWritable()) return &proxy.getProperty(j);
  }
  return nullptr;
}

}  // namespace

WiringScreenManager* WiringScreenManager::getInstance() {
  // The constructor looks up the widgets, so the first call has to come after the component tree
  // holds them. Use exists() to test for the instance without creating it.
  if (gInstance == nullptr) gInstance = new WiringScreenManager;
  return gInstance;
}

bool WiringScreenManager::exists() { return gInstance != nullptr; }

void WiringScreenManager::destroyInstance() {
  delete gInstance;
  // Clearing the pointer makes exists() report false and lets the next getInstance() build a new
  // manager that binds its widgets afresh.
  gInstance = nullptr;
}

WiringScreenManager::WiringScreenManager() : HoloScreenManager(kHoloBoxName) { findComponents(); }

// Builds the widget names from a prefix: "InspectorPropertySlot1" gives
// "InspectorPropertySlot1VCAngle", "InspectorPropertySlot1VCRange" and so on. The numbered
// component rows and the wire's source value share this naming scheme, so a new kind of slot
// widget has to exist under both prefixes.
void WiringScreenManager::bindSlotParts(const std::string& prefix, PropertySlot& slot) {
  ComponentTree* tree = ComponentTree::getInstance();
  slot.angle = tree->crucialComponentPtrWithName<vcAngle>(prefix + "VCAngle");
  slot.range = tree->crucialComponentPtrWithName<vcRange>(prefix + "VCRange");
  slot.slider = tree->crucialComponentPtrWithName<vcSlider>(prefix + "VCSlider");
  slot.editField = tree->crucialComponentPtrWithName<EditField>(prefix + "EditField");
  slot.button = tree->crucialComponentPtrWithName<vcButton>(prefix + "VCButton");
  slot.colorpicker = tree->crucialComponentPtrWithName<vcColor>(prefix + "VCColor");
}

bool WiringScreenManager::findComponents() {
  if (!HoloScreenManager::findComponents()) return false;
  ComponentTree* tree = ComponentTree::getInstance();
  mPanel = tree->crucialComponentPtrWithName<WiringPanel>("WiringPanel");
  mPanelMode = tree->crucialComponentPtrWithName<vcColor>("WiringPanelMode");
  setHidden(mPanelMode, true);

  mSlots.clear();
  // Rows are numbered from 1 without gaps, and the first missing name field ends the search. With
  // rows 1, 2 and 4 in the tree, two slots are bound and row 4 is ignored.
  for (int i = 1;; ++i) {
    const std::string row = kSlotPrefix + std::to_string(i);
    EditField* name = dynamic_cast<EditField*>(tree->findComponent(row + "NameField"));
    if (name == nullptr) break;
    PropertySlot slot;
    slot.nameField = name;
    bindSlotParts(row, slot);
    slot.ornament = dynamic_cast<Ornamentation*>(tree->findComponent(row + "Ornament"));
    mSlots.push_back(slot);
  }
  if (mSlots.empty()) ErrorLog::suspend(kReportSource, __LINE__, "slots.size() > 0");

  mPointsLabel = tree->crucialComponentPtrWithName<Label>("WSNameDescPointsAndWeightLabel");
  mBrickNameBox = tree->crucialComponentPtrWithName<EditField>("HBWiringNameEditBox");
  mBrickDescBox = tree->crucialComponentPtrWithName<TextBoxUI>("HBWiringDescTextBox");
  mNameField = tree->crucialComponentPtrWithName<EditField>(kNameFieldName);
  mEventLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireEventLabel");
  mDestLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireDestLabel");
  mDestEffectLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireDestEffectLabel");
  mSourceLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireSourceLabel");
  mSourcePropertyLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireSourcePropertyLabel");
  mSourceValueLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireSourceValueLabel");
  mSourceToLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireSourceToLabel");
  mSourceSourceLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireSourceSourceLabel");
  mDestNameField = tree->crucialComponentPtrWithName<EditField>("InspectorWireDestName");
  mSourceNameField = tree->crucialComponentPtrWithName<EditField>("InspectorWireSourceName");
  mEventList = tree->crucialComponentPtrWithName<DropdownList>("InspectorWireEventName");
  mDestPropertyList = tree->crucialComponentPtrWithName<DropdownList>("InspectorWireDestPropertyName");
  mSourcePropertyList = tree->crucialComponentPtrWithName<DropdownList>("InspectorWireSourcePropertyName");
  mWireColor = tree->crucialComponentPtrWithName<vcColor>("InspectorWireColor");
  // The widgets have no caption of their own; the reminder is the
  // control's hover help.
  if (mWireColor) mWireColor->setQuickHelp(kWireColorHelp);
  mWireColorLabel = tree->crucialComponentPtrWithName<Label>("InspectorWireColorLabel");
  bindSlotParts(kSourceValuePrefix, mSourceValueSlot);
  mWireOrnament = tree->crucialComponentPtrWithName<Ornamentation>("InspectorWireOrnament");
  mSourcePropertyButton = tree->crucialComponentPtrWithName<vcButton>(kSourcePropertyButtonName);
  mSourceValueButton = tree->crucialComponentPtrWithName<vcButton>(kSourceValueButtonName);

  // Start with nothing shown; handleEvent reveals the right group once something is selected.
  setBrickDescriptionHidden(true);
  setWireInspectorHidden(true);
  setComponentInspectorHidden(true);
  return true;
}

void WiringScreenManager::setBrickDescriptionHidden(bool hidden) {
  setHidden(mBrickNameBox, hidden);
  setHidden(mBrickDescBox, hidden);
}

void WiringScreenManager::showBrickDescription(const std::string& name, const std::string& description) {
  setHidden(mBrickNameBox, false);
  if (mBrickNameBox) mBrickNameBox->setText(name);
  std::string lines = description;
  // A '|' in a description marks a line break, so "one|two" is shown on two lines. The replacement
  // is done on a copy, leaving the caller's text unchanged.
  std::replace(lines.begin(), lines.end(), '|', '\n');
  setHidden(mBrickDescBox, false);
  if (mBrickDescBox) mBrickDescBox->setText(lines);
}

// The name field belongs to both inspectors. When switching, hide the other inspector first and
// show the wanted one afterwards, or the name field ends up hidden.
void WiringScreenManager::setComponentInspectorHidden(bool hidden) {
  setHidden(mNameField, hidden);
  for (PropertySlot& slot : mSlots) slot.setHidden(hidden);
}

// Hides whichever source widget doesn't fit the wire's kind: the value slot for a copied property,
// the property list for a set value. It reveals nothing, so both must have been shown beforehand.
// If both buttons are on, the property button decides.
void WiringScreenManager::applySourceKind() {
  if (isOn(mSourcePropertyButton, kOnThreshold)) {
    mSourceValueSlot.setHidden(true);
  } else if (isOn(mSourceValueButton, kOnThreshold)) {
    setHidden(mSourcePropertyList, true);
  }
}

void WiringScreenManager::setWireInspectorHidden(bool hidden) {
  for (ConsoleComponent* part :
       std::initializer_list<ConsoleComponent*>{mNameField, mEventLabel, mDestLabel, mDestEffectLabel, mSourceLabel,
                                                mDestNameField, mSourceNameField, mEventList, mDestPropertyList,
                                                mWireOrnament, mSourcePropertyButton, mSourcePropertyLabel,
                                                mSourceValueButton, mSourceValueLabel, mSourceSourceLabel,
                                                mSourceToLabel}) {
    setHidden(part, hidden);
  }
  // The colour picker and its label stay hidden whichever way the inspector is switched. The
  // picker's value is still read and written along with the rest of the wire.
  setHidden(mWireColor, true);
  setHidden(mWireColorLabel, true);
  setHidden(mSourcePropertyList, hidden);
  mSourceValueSlot.setHidden(hidden);
  // Everything was just revealed, including both source widgets, so the one that doesn't apply has
  // to be hidden again.
  if (!hidden) applySourceKind();
}

// Covers the widgets that say what is sent, but not the event, source name or destination widgets.
// Showing reveals the value slot and the property list together, so follow it with
// applySourceKind.
void WiringScreenManager::setSourceWidgetsHidden(bool hidden) {
  for (ConsoleComponent* part : std::initializer_list<ConsoleComponent*>{
           mSourcePropertyLabel, mSourceValueLabel, mSourceSourceLabel, mSourceToLabel, mSourcePropertyList,
           mSourceValueButton}) {
    setHidden(part, hidden);
  }
  mSourceValueSlot.setHidden(hidden);
  setHidden(mSourcePropertyButton, hidden);
}

void WiringScreenManager::refuse(const char* operation, const std::string& why) const {
  ErrorLog::printError("WiringScreenManager::%s(): %s\n", operation, why.c_str());
}

// Gathers and checks what the wire methods need. After true, the state, wire, source and dest in
// the context are non-null and can be used without further tests. After false, the reason has been
// logged and the context may be partly filled, so it must not be used.
bool WiringScreenManager::resolveWire(const char* operation, WireContext& context) {
  context.state = MatchFacts::current().getCurrentWSMWS();
  if (context.state == nullptr) {
    refuse(operation, "no wiring state");
    return false;
  }
  context.wire = mPanel ? mPanel->getSelectedWire() : nullptr;
  if (context.wire == nullptr) {
    refuse(operation, "no wire selected");
    return false;
  }
  for (int id : {context.wire->getSourceCompID(), context.wire->getDestCompID()}) {
    if (context.state->getProxyByID(id) == nullptr) {
      refuse(operation, "no component with ID " + std::to_string(id));
      return false;
    }
  }
  context.source = context.state->getProxyByID(context.wire->getSourceCompID());
  context.dest = context.state->getProxyByID(context.wire->getDestCompID());
  // An empty destination property is accepted for a wire that has not been set up, provided the
  // destination has a visible writable property to fall back on. A name that is given must exist
  // on the destination.
  const std::string& named = context.wire->getDestProp();
  const ComponentProperty* destProperty = named.empty() ? firstWritable(*context.dest) : context.dest->findProperty(named);
  if (destProperty == nullptr) {
    refuse(operation, "no destination property " + named);
    return false;
  }
  return true;
}

void WiringScreenManager::oneComponentSelected() {
  ComponentProxy* component = mPanel ? mPanel->getSelectedComponent() : nullptr;
  if (component == nullptr) {
    refuse("oneComponentSelected", "no component selected");
    return;
  }
  // This order matters because the name field is shared: hiding the wire inspector afterwards
  // would hide it again.
  setWireInspectorHidden(true);
  setComponentInspectorHidden(false);
  if (mNameField) mNameField->setText(component->getName());
  if (mPointsLabel) {
    setPointWeightLabel(*mPointsLabel, component->getPointCost(), kNoWeight);
    mPointsLabel->setHidden(false);
  }
  // Slots and properties are counted separately because properties that can't be configured take
  // no slot. If the first and third of three properties are configurable, they land in slots 0 and
  // 1.
  size_t row = 0;
  for (int j = 0; j < component->getNumVisibleProperties(); ++j) {
    const ComponentProperty& property = component->getProperty(j);
    if (!property.isConfigurable()) continue;
    if (row < mSlots.size()) {
      PropertySlot& slot = mSlots[row++];
      slot.setController(property.getController());
      slot.setHidden(false);
      // The displayed name is also the link back to the model: updateComponentFromInspectors finds
      // the property by this text.
      if (slot.nameField) slot.nameField->setText(property.getName());
      slot.setRangeAndValue(property.getRangeMin(), property.getRangeMax(), property.getSmallStep(),
                            property.getLargeStep(), property.getInitialValue());
    } else if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("WiringScreenManager::oneComponentSelected: only " + std::to_string(mSlots.size()) +
                            " property slots, can't fit " + component->getClassName() + "." + property.getName());
    }
  }
  // Showing the component inspector revealed all the slots, so the unused ones must be hidden
  // again. Hidden slots are skipped on write-back; one left visible would be looked up under the
  // name of an earlier component's property.
  for (; row < mSlots.size(); ++row) mSlots[row].setHidden(true);
  post(EvWiringComponentSelectedUI, std::string(), component->getName());
  post(EvHelpSelection, "Component", component->getClassName());
}

void WiringScreenManager::oneWireSelected() {
  WireContext context;
  if (!resolveWire("oneWireSelected", context)) {
    setWireInspectorHidden(true);
    setComponentInspectorHidden(true);
    return;
  }
  setComponentInspectorHidden(true);
  setWireInspectorHidden(false);
  if (mPointsLabel) {
    setPointWeightLabel(*mPointsLabel, 0, 0);
    mPointsLabel->setHidden(true);
  }
  if (mNameField) mNameField->setText(context.wire->getName());
  if (mSourceNameField) mSourceNameField->setText(context.source->getName());
  if (mDestNameField) mDestNameField->setText(context.dest->getName());
  // A starting controller; updateInspectorsFromWire replaces it with the destination property's
  // own once that is known.
  mSourceValueSlot.setController('n');

  // The event and destination lists must be filled before updateInspectorsFromWire runs, since
  // that method selects rows in them but does not add any.
  if (mEventList) {
    mEventList->clear();
    for (int n = 0; n < context.source->getNumEvents(); ++n) mEventList->addItem(context.source->getEventNum(n));
  }
  if (mDestPropertyList) {
    mDestPropertyList->clear();
    for (int j = 0; j < context.dest->getNumVisibleProperties(); ++j) {
      if (context.dest->getProperty(j).isWritable()) mDestPropertyList->addItem(context.dest->getProperty(j).getName());
    }
  }
  if (mSourcePropertyList) {
    mSourcePropertyList->clear();
    for (int j = 0; j < context.source->getNumVisibleProperties(); ++j) {
      mSourcePropertyList->addItem(context.source->getProperty(j).getName());
    }
  }
  // False means the widgets fell back to defaults the wire doesn't hold. A wire with no event, for
  // example, gets row 0 selected and reports false; the write then stores that row's text, and the
  // second read finds it and reports true. A second false means the two sides do not settle.
  if (!updateInspectorsFromWire()) {
    updateWireFromInspectors();
    if (!updateInspectorsFromWire()) ErrorLog::suspend(kReportSource, __LINE__, "updated");
  }
  post(EvWiringOneWireSelectedUI, std::string(), context.wire->getName());
  post(EvHelpSelection, "Wire", context.source->getClassName() + "-" + context.dest->getClassName());
}

// Routes an edit by what is selected now, while expected says which inspector the edited widget
// belongs to. A mismatch is dropped, so a component's widget can't overwrite a wire or the
// reverse; kExpectEither lets both through for the shared name field. A selection of several
// components reaches the default branch, as both inspectors are hidden then and no edit should
// arrive.
void WiringScreenManager::updateWiringStateFromInspectors(int expected) {
  if (mPanel == nullptr) return;
  switch (mPanel->getSelectionType()) {
    case WiringPanel::kSelectedNothing:
      return;
    case WiringPanel::kSelectedOneComponent:
      if (expected == kExpectWire) {
        if (ErrorLog::isEnabled('e')) {
          ErrorLog::printString(
              "WiringScreenManager::updateWiringStateFromInspectors -- expected wire, found component. Selection may "
              "be incorrect.");
        }
        return;
      }
      updateComponentFromInspectors();
      return;
    case WiringPanel::kSelectedWire:
      if (expected == kExpectComponent) {
        if (ErrorLog::isEnabled('e')) {
          ErrorLog::printString(
              "WiringScreenManager::updateWiringStateFromInspectors -- expected component, found wire. Selection may "
              "be incorrect.");
        }
        return;
      }
      updateWireAndInspectors();
      return;
    default:
      ErrorLog::suspend(kReportSource, __LINE__, "false");
      return;
  }
}

void WiringScreenManager::updateComponentFromInspectors() {
  CSSWiringState* placement = MatchFacts::current().getCurrentCSSWS();
  if (placement == nullptr) {
    refuse("updateComponentFromInspectors", "no wiring state");
    return;
  }
  ComponentProxy* component = mPanel ? mPanel->getSelectedComponent() : nullptr;
  if (component == nullptr) {
    refuse("updateComponentFromInspectors", "no component selected");
    return;
  }
  // The component is parked under a placeholder so that its own present name doesn't count as
  // taken while a unique one is sought. Otherwise an unchanged name could clash with itself. The
  // real name must be set before returning, and the field then shows the name actually given.
  component->setName(kImpossibleName);
  const std::string wanted = mNameField ? mNameField->getText() : std::string();
  const std::string unique = placement->makeUniqueComponentName(component->getClassName(), wanted);
  component->setName(unique);
  if (mNameField) mNameField->setText(unique);
  for (const PropertySlot& slot : mSlots) {
    if (slot.isHidden()) continue;
    ComponentProperty* property = slot.nameField ? component->findProperty(slot.nameField->getText()) : nullptr;
    if (property == nullptr) {
      ErrorLog::suspend(kReportSource, __LINE__, "prop != NULL");
      continue;
    }
    property->setInitialValue(slot.getValueString(), false);
  }
}

// Stores the edit, then reads it back so that the widgets show the name and ranges that result. If
// the read had to change a selection, one more write and read must settle it. Checking the wire
// first stops the whole sequence when nothing can be edited.
void WiringScreenManager::updateWireAndInspectors() {
  WireContext context;
  if (!resolveWire("updateWireAndInspectors", context)) return;
  updateWireFromInspectors();
  if (updateInspectorsFromWire()) return;
  updateWireFromInspectors();
  if (!updateInspectorsFromWire()) ErrorLog::suspend(kReportSource, __LINE__, "updateInspectorsFromWire()");
}

void WiringScreenManager::updateWireFromInspectors() {
  WireContext context;
  if (!resolveWire("updateWireFromInspectors", context)) return;
  LogicalWire& wire = *context.wire;
  // All the widgets are read before the wire is changed, so it receives one consistent set of
  // values.
  const std::string name = mNameField ? mNameField->getText() : std::string();
  const std::string event = selectedText(mEventList);
  const std::string destProperty = selectedText(mDestPropertyList);
  const std::string sourceProperty = selectedText(mSourcePropertyList);
  const std::string value = mSourceValueSlot.getValueString();
  // The property button alone decides the kind: when it is off the wire becomes kSet, whatever the
  // value button says.
  const int type = isOn(mSourcePropertyButton, kOnThreshold) ? LogicalWire::kCopy : LogicalWire::kSet;
  // The fraction is cut off, so 2.9 is stored as 2. A missing picker gives 0.
  const int colour = mWireColor ? static_cast<int>(std::trunc(mWireColor->snappedValue())) : 0;
  wire.setName(name);
  wire.setWireType(type);
  wire.setSourceEvent(event);
  // The source property and the value are both stored whatever the wire's kind, not just the one
  // in use.
  wire.setSourceProp(sourceProperty);
  wire.setDestProp(destProperty);
  wire.setValue(value);
  wire.setWireColor(colour);
}

// Returns false when a widget had to be given something other than what the wire holds, so the
// caller must run updateWireFromInspectors and call again. True means no write is needed, or that
// the wire or its destination could not be resolved and repeating would not help.
bool WiringScreenManager::updateInspectorsFromWire() {
  WireContext context;
  if (!resolveWire("updateInspectorsFromWire", context)) return true;
  LogicalWire& wire = *context.wire;
  // Same placeholder step as for components, so the wire doesn't clash with its own name. The new
  // name is derived from the field and stored straight away, so a changed name doesn't count as an
  // adjustment.
  wire.setName(kImpossibleName);
  const std::string unique = context.state->makeUniqueWireName(mNameField ? mNameField->getText() : std::string());
  wire.setName(unique);
  if (mNameField) mNameField->setText(unique);

  const std::string event = wire.getSourceEvent();
  const std::string sourceProperty = wire.getSourceProp();
  std::string destProperty = wire.getDestProp();
  const std::string value = wire.getValue();
  const int type = wire.getWireType();
  bool adjusted = false;

  // An empty event means none was chosen yet, so the first one is taken and reported as an
  // adjustment. A name that is set but not in the list is an inconsistency and is reported rather
  // than replaced.
  if (mEventList && !selectRow(*mEventList, event)) {
    if (event.empty()) {
      if (mEventList->itemCount() == 0) {
        ErrorLog::suspend(kReportSource, __LINE__, "wireEventName->getListBox()->size() > 0");
      }
      mEventList->selectItem(0);
      adjusted = true;
    } else {
      ErrorLog::suspend(kReportSource, __LINE__, "selectedEvent");
    }
  }
  if (mDestPropertyList && !selectRow(*mDestPropertyList, destProperty)) {
    if (destProperty.empty()) {
      if (mDestPropertyList->itemCount() == 0) {
        ErrorLog::suspend(kReportSource, __LINE__, "wireDestPropertyName->getListBox()->size() > 0");
      }
      mDestPropertyList->selectItem(0);
      // The lookup below needs the name just chosen; with the old empty one the property would not
      // be resolved.
      destProperty = selectedText(mDestPropertyList);
      adjusted = true;
    } else {
      ErrorLog::suspend(kReportSource, __LINE__, "selectedDestProperty");
    }
  }
  // The buttons mirror the wire type, so at most one of them is on afterwards.
  if (mSourcePropertyButton) mSourcePropertyButton->setValue(type == LogicalWire::kCopy ? 1.0f : 0.0f);
  if (mSourceValueButton) mSourceValueButton->setValue(type == LogicalWire::kSet ? 1.0f : 0.0f);
  if (mWireColor) mWireColor->setValue(static_cast<float>(wire.getWireColor()));

  const ComponentProperty* dest = context.dest->findProperty(destProperty);
  if (dest == nullptr) {
    refuse("updateInspectorsFromWire", "no destination property " + destProperty);
    return true;
  }
  if (dest->isUnknownType()) ErrorLog::suspend(kReportSource, __LINE__, "! destProp->isNull()");
  // The value will be written to the destination, so the slot takes its controller and limits from
  // the destination property, not from the source.
  mSourceValueSlot.setController(dest->getController());
  mSourceValueSlot.setRangeAndValue(dest->getRangeMin(), dest->getRangeMax(), dest->getSmallStep(),
                                    dest->getLargeStep(), value);

  // An action is triggered rather than given a value, so the source widgets are hidden and the
  // source property list needs no filtering.
  if (dest->isAction()) {
    if (mDestEffectLabel) mDestEffectLabel->setText(XMsg("ACTIVATE_LABEL").str());
    setSourceWidgetsHidden(true);
    return !adjusted;
  }
  if (mDestEffectLabel) mDestEffectLabel->setText(XMsg("SET_LABEL").str());
  setSourceWidgetsHidden(false);
  applySourceKind();

  if (mSourcePropertyList) {
    mSourcePropertyList->clear();
    // A destination whose type letter is 's' accepts all visible source properties; any other
    // accepts the numeric ones alone. The list is therefore rebuilt whenever the destination may
    // have changed.
    const bool destTakesText = dest->getDataType().getLetter() == 's';
    for (int j = 0; j < context.source->getNumVisibleProperties(); ++j) {
      const ComponentProperty& property = context.source->getProperty(j);
      if (destTakesText || property.getDataType().isNumeric()) mSourcePropertyList->addItem(property.getName());
    }
    if (mSourcePropertyList->itemCount() > 0) {
      // A stored property that the filter removed is replaced by row 0. For example, a non-numeric
      // source property is dropped when the destination changes from 's' to a numeric type. An
      // empty stored name is left alone and doesn't count as an adjustment.
      if (!sourceProperty.empty() && !selectRow(*mSourcePropertyList, sourceProperty)) {
        mSourcePropertyList->selectItem(0);
        adjusted = true;
      }
    } else {
      if (RCPtr<EditField> shown = mSourcePropertyList->editField()) shown->setText(std::string());
      // There is nothing to copy from, so a copying wire is switched to a set value. Returning
      // false gets kSet stored, and the next read then shows the value slot instead of the list.
      if (type == LogicalWire::kCopy) {
        if (mSourcePropertyButton) mSourcePropertyButton->setValue(0.0f);
        if (mSourceValueButton) mSourceValueButton->setValue(1.0f);
        adjusted = true;
      }
    }
  }
  return !adjusted;
}

// Adds up selected parts from two separate places, the logic components and the placed physical
// ones: logic parts costing 2 and 3 with a placed part costing 10 give 15. A missing state is
// reported and adds nothing.
void WiringScreenManager::showSelectionSum() {
  int sum = 0;
  MatchFacts& match = MatchFacts::current();
  if (WSMWiringState* logic = match.getCurrentWSMWS()) {
    for (int i = 0; i < logic->getLogicComponentCount(); ++i) {
      const ComponentProxy* proxy = logic->getLogicProxy(i);
      if (proxy != nullptr && proxy->isSelected()) sum += proxy->getPointCost();
    }
  } else {
    ErrorLog::suspend(kReportSource, __LINE__, "wsm");
  }
  if (CSSWiringState* placement = match.getCurrentCSSWS()) {
    for (int i = 0; i < placement->getPlacedComponentCount(); ++i) {
      const PhysicalProxy* proxy = placement->getPlacedComponent(i);
      if (proxy == nullptr) {
        ErrorLog::suspend(kReportSource, __LINE__, "currentProxy");
        continue;
      }
      if (proxy->isSelected()) sum += proxy->getPointCost();
    }
  } else {
    ErrorLog::suspend(kReportSource, __LINE__, "csm");
  }
  if (mPointsLabel) setPointWeightLabel(*mPointsLabel, sum, kNoWeight);
}

// Works in two stages: edits from inspector widgets are written to the model first, then the
// switch handles the event by type. An inspector's event passes through both. The result is false
// for all events.
bool WiringScreenManager::handleEvent(Event& event) {
  HoloScreenManager::handleEvent(event);
  if (event.type == EvMajorChange && startsWith(event.sender, "Inspector")) {
    // The two source buttons act as a pair, so switching one on clears the other. This has to come
    // before the update below, which reads the property button to decide the wire's kind. A change
    // that leaves the button off skips the step.
    if (event.sender == kSourcePropertyButtonName && isOn(mSourcePropertyButton, kPressedThreshold)) {
      if (mSourceValueButton) mSourceValueButton->setValue(0.0f);
      mSourceValueSlot.setHidden(true);
      setHidden(mSourcePropertyList, false);
    }
    if (event.sender == kSourceValueButtonName && isOn(mSourceValueButton, kPressedThreshold)) {
      if (mSourcePropertyButton) mSourcePropertyButton->setValue(0.0f);
      mSourceValueSlot.setHidden(false);
      setHidden(mSourcePropertyList, true);
    }
    // The sender's name tells which inspector was edited. "InspectorPropertySlot3VCSlider" belongs
    // to a component, the name field to either kind, and any other "Inspector" name is taken as a
    // wire widget, such as "InspectorWireSourceValueVCSlider".
    if (startsWith(event.sender, kSlotPrefix)) {
      updateWiringStateFromInspectors(kExpectComponent);
    } else if (event.sender == kNameFieldName) {
      updateWiringStateFromInspectors(kExpectEither);
    } else {
      updateWiringStateFromInspectors(kExpectWire);
    }
  }

  switch (event.type) {
    case EvSetConsoleMode:
      if (event.s == kModeName) {
        mWiringModeActive = true;
        if (mPanel) mPanel->showVehicle();
      } else if (mWiringModeActive) {
        // The flag makes the selection be cleared once, on leaving wiring mode, and not on changes
        // between other modes.
        mWiringModeActive = false;
        if (mPanel) mPanel->clearSelection();
      }
      break;
    case EvMajorChange: {
      // The mode widget's value, cut to a whole number, becomes the panel's wire colour. The
      // sender is fully handled here, so the brick lookup below is skipped.
      if (mPanelMode && ConsoleComponent::namesEqual(event.sender, mPanelMode->getName())) {
        if (mPanel) {
          mPanel->clearSelection();
          mPanel->setWireColor(static_cast<int>(std::trunc(mPanelMode->snappedValue())));
        }
        break;
      }
      const HoloBrick* brick = dynamic_cast<HoloBrick*>(ComponentTree::getInstance()->findComponent(event.sender));
      // Many kinds of widget send this event; senders that are not logical bricks are ignored
      // here.
      if (brick == nullptr || brick->getKind() != HoloBrick::Kind::Logical) break;
      if (mPanel) mPanel->clearSelection();
      std::string name;
      std::string description;
      int pointCost = 0;
      int weight = 0;
      if (getDescriptionPartsAndWeight(event, name, description, pointCost, weight)) {
        showBrickDescription(name, description);
      }
      break;
    }
    case EvComponentSelected: {
      const HoloBrick* brick = dynamic_cast<HoloBrick*>(ComponentTree::getInstance()->findComponent(event.sender));
      if (brick == nullptr || brick->getKind() != HoloBrick::Kind::Logical) break;
      std::string name;
      std::string description;
      int pointCost = 0;
      int weight = 0;
      if (!getDescriptionPartsAndWeight(event, name, description, pointCost, weight)) break;
      showBrickDescription(name, description);
      if (mPointsLabel) {
        mPointsLabel->setHidden(false);
        setPointWeightLabel(*mPointsLabel, pointCost, kNoWeight);
      }
      // The brick's description takes the place of the inspectors, so both are hidden.
      setWireInspectorHidden(true);
      setComponentInspectorHidden(true);
      break;
    }
    case EvRequestChangeWiringSelection: {
      if (mPanel == nullptr) break;
      // The change must be confirmed before the selection type is read, since the branches below
      // depend on the new selection.
      mPanel->confirmSelectionChange();
      setBrickDescriptionHidden(true);
      const int kind = mPanel->getSelectionType();
      if (kind == WiringPanel::kSelectedOneComponent) {
        oneComponentSelected();
        post(EvWiringOneCompSelectedUI, std::string(), std::string());
      } else if (kind == WiringPanel::kSelectedWire) {
        oneWireSelected();
      } else if (kind == WiringPanel::kSelectedNothing || kind == WiringPanel::kSelectedComponents) {
        setWireInspectorHidden(true);
        setComponentInspectorHidden(true);
        setHidden(mPointsLabel, true);
        if (kind == WiringPanel::kSelectedComponents) showSelectionSum();
      }
      break;
    }
    default:
      break;
  }
  return false;
}
