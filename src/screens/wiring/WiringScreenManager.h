#ifndef QV_SCREENS_WIRING_WIRINGSCREENMANAGER_H
#define QV_SCREENS_WIRING_WIRINGSCREENMANAGER_H

#include "screens/HoloScreenManager.h"
#include "screens/component/PropertySlot.h"

#include <string>
#include <vector>

class ComponentProxy;
class CSSWiringState;
class DropdownList;
class EditField;
class Label;
class LogicalWire;
class Ornamentation;
class TextBoxUI;
class WSMWiringState;
class WiringPanel;
class vcButton;
class vcColor;

// The wiring screen ("WiringMode"): the wiring panel, the logical holo box
// "logHB" and the inspector. The inspector follows the panel's selection:
// a brick's description, one component's properties in rows, or one
// wire's settings; edits are written back into the current slot's wiring
// state. It binds its components when constructed and takes no event.
class WiringScreenManager : public HoloScreenManager {
public:
  static constexpr const char* kHoloBoxName = "logHB";
  static constexpr const char* kModeName = "WiringMode";
  static constexpr const char* kImpossibleName = "$IMPOSSIBLENAME$";
  // What a write-back expects the panel to have selected.
  enum Expected { kExpectComponent = 0, kExpectWire = 1, kExpectEither = 2 };

  static WiringScreenManager* getInstance();
  static bool exists();
  static void destroyInstance();

  ~WiringScreenManager() override = default;

  bool handleEvent(Event& event) override;
  bool findComponents() override;

  void setBrickDescriptionHidden(bool hidden);
  void showBrickDescription(const std::string& name, const std::string& description);
  void setComponentInspectorHidden(bool hidden);
  void setWireInspectorHidden(bool hidden);

  void oneComponentSelected();
  void oneWireSelected();
  void updateWiringStateFromInspectors(int expected);
  void updateComponentFromInspectors();
  void updateWireAndInspectors();
  void updateWireFromInspectors();
  bool updateInspectorsFromWire();

  const std::vector<PropertySlot>& getSlots() const { return mSlots; }
  const PropertySlot& getSourceValueSlot() const { return mSourceValueSlot; }
  bool isWiringModeActive() const { return mWiringModeActive; }

private:
  // The selected wire with both of its components, and the destination
  // property it works on.
  struct WireContext {
    WSMWiringState* state = nullptr;
    LogicalWire* wire = nullptr;
    ComponentProxy* source = nullptr;
    ComponentProxy* dest = nullptr;
  };

  WiringScreenManager();

  void bindSlotParts(const std::string& prefix, PropertySlot& slot);
  // The selected wire and its components, or a logged refusal (false).
  bool resolveWire(const char* operation, WireContext& context);
  void refuse(const char* operation, const std::string& why) const;
  // The source-kind rule: a copy wire hides the value editor, a set wire
  // the source property list.
  void applySourceKind();
  void setSourceWidgetsHidden(bool hidden);
  void showSelectionSum();

  WiringPanel* mPanel = nullptr;
  std::vector<PropertySlot> mSlots;
  EditField* mBrickNameBox = nullptr;
  TextBoxUI* mBrickDescBox = nullptr;
  EditField* mNameField = nullptr;
  Label* mEventLabel = nullptr;
  Label* mDestLabel = nullptr;
  Label* mDestEffectLabel = nullptr;
  Label* mSourceLabel = nullptr;
  Label* mSourcePropertyLabel = nullptr;
  Label* mSourceValueLabel = nullptr;
  Label* mSourceToLabel = nullptr;
  Label* mSourceSourceLabel = nullptr;
  EditField* mDestNameField = nullptr;
  EditField* mSourceNameField = nullptr;
  DropdownList* mEventList = nullptr;
  DropdownList* mSourcePropertyList = nullptr;
  DropdownList* mDestPropertyList = nullptr;
  vcColor* mWireColor = nullptr;
  Label* mWireColorLabel = nullptr;
  vcColor* mPanelMode = nullptr;
  PropertySlot mSourceValueSlot;
  Ornamentation* mWireOrnament = nullptr;
  vcButton* mSourcePropertyButton = nullptr;
  vcButton* mSourceValueButton = nullptr;
  Label* mPointsLabel = nullptr;
  bool mWiringModeActive = false;
};

#endif
