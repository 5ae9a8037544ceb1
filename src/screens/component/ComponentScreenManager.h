#ifndef QV_SCREENS_COMPONENT_COMPONENTSCREENMANAGER_H
#define QV_SCREENS_COMPONENT_COMPONENTSCREENMANAGER_H

#include "screens/HoloScreenManager.h"

#include <string>

class Button;
class EditField;
class Label;
class TextBoxUI;

// The component screen ("ComponentMode"): the physical holo box "physHB"
// and the vehicle preview. When the player chooses a component in either,
// it shows the component's name, description, point cost and weight; a
// new login clears them. It binds its components when constructed and
// takes no event.
class ComponentScreenManager : public HoloScreenManager {
public:
  static constexpr const char* kHoloBoxName = "physHB";

  static ComponentScreenManager* getInstance();
  static bool exists();
  static void destroyInstance();

  ~ComponentScreenManager() override = default;

  bool handleEvent(Event& event) override;
  bool findComponents() override;

  // The name, and the description with '|' as line breaks.
  void showNameAndDescription(const std::string& name, const std::string& description);

private:
  ComponentScreenManager();

  EditField* mPhysCompName = nullptr;
  TextBoxUI* mPhysCompDescription = nullptr;
  Label* mPointsWeightLabel = nullptr;
  Button* mDeleteComponentButton = nullptr;
};

#endif
