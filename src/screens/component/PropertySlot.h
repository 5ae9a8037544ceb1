#ifndef QV_SCREENS_COMPONENT_PROPERTYSLOT_H
#define QV_SCREENS_COMPONENT_PROPERTYSLOT_H

#include <string>

class EditField;
class Ornamentation;
class ValueControl;
class vcAngle;
class vcButton;
class vcColor;
class vcRange;
class vcSlider;

// One row of the wiring inspector: a name field, six value controls of
// which the controller letter shows one ('a' angle, 's' slider, 'g' range,
// 'c' button, 'o' colour, 't' text field; 'n' and 'r' none), and an
// optional ornament. The components belong to the component tree; the
// owner attaches them right after construction. A row is copied by value.
// A control that is missing is reported when the letter is set and then
// skipped: nothing is ever done through a null part.
struct PropertySlot {
  PropertySlot() = default;

  int getController() const { return controller; }
  void setController(int letter);
  // The value control of the current letter, or null.
  ValueControl* getValueControl() const;
  // The control's snapped value as printf's %g, the text field's text for
  // 't', else "".
  std::string getValueString() const;
  // The texts through strtod into the control (min, max, snap step, fine
  // step, value), or the value into the text field for 't'.
  void setRangeAndValue(const std::string& min, const std::string& max, const std::string& smallStep,
                        const std::string& largeStep, const std::string& value);
  void setHidden(bool hide);
  bool isHidden() const { return hidden; }
  void setControlsHidden(bool hide);

  EditField* nameField = nullptr;
  vcAngle* angle = nullptr;
  vcSlider* slider = nullptr;
  vcRange* range = nullptr;
  vcButton* button = nullptr;
  vcColor* colorpicker = nullptr;
  EditField* editField = nullptr;
  Ornamentation* ornament = nullptr;
  int controller = 'n';
  bool hidden = false;
};

#endif
