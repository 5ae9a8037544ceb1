/*
 * Switches one inspector row between its controls and moves values in and out as text. The
 * controller letter is the shared state: setController stores it, and the value methods use it to
 * choose the control they read or write. Visibility depends on both the letter and the hidden
 * flag, so a letter set while the row is hidden takes effect on screen only when setHidden(false)
 * applies it again.
 */
#include "screens/component/PropertySlot.h"

#include "gui/EditField.h"
#include "gui/Ornamentation.h"
#include "gui/vcAngle.h"
#include "gui/vcButton.h"
#include "gui/vcColor.h"
#include "gui/vcRange.h"
#include "gui/vcSlider.h"
#include "util/ErrorLog.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kReportSource = "PropertySlot";

void setHiddenIfPresent(ConsoleComponent* component, bool hide) {
  if (component != nullptr) component->setHidden(hide);
}

// strtod reads the leading number and ignores the rest, so "2.5m" gives 2.5, and text without a
// number gives 0.
float toFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

}  // namespace

void PropertySlot::setController(int letter) {
  if (!(angle && slider && range && editField)) {
    ErrorLog::suspend(kReportSource, __LINE__, "angle && slider && range && editField");
  }
  // Stored before the hidden check, because setHidden(false) later passes this letter back in to
  // choose the control to show.
  controller = letter;
  if (hidden) return;
  ConsoleComponent* shown = nullptr;
  switch (letter) {
    case 'a': shown = angle; break;
    case 's': shown = slider; break;
    case 'g': shown = range; break;
    case 't': shown = editField; break;
    case 'c': shown = button; break;
    case 'o': shown = colorpicker; break;
    case 'n':
    case 'r':
      setControlsHidden(true);
      return;
    default:
      ErrorLog::suspend(kReportSource, __LINE__, "false");
      return;
  }
  // Hiding all six first means the previous control needs no tracking: going from 'a' to 's' hides
  // the angle with the rest, then reveals the slider alone.
  setControlsHidden(true);
  setHiddenIfPresent(shown, false);
}

ValueControl* PropertySlot::getValueControl() const {
  switch (controller) {
    case 'a': return angle;
    case 's': return slider;
    case 'g': return range;
    case 'c': return button;
    case 'o': return colorpicker;
    default: return nullptr;
  }
}

std::string PropertySlot::getValueString() const {
  if (const ValueControl* control = getValueControl()) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.5 becomes "0.5" and 1234567
    // becomes "1.23457e+06"; any float fits in the 32 bytes.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(control->snappedValue()));
    return text;
  }
  if (controller == 't' && editField != nullptr) return editField->getText();
  return std::string();
}

void PropertySlot::setRangeAndValue(const std::string& min, const std::string& max, const std::string& smallStep,
                                    const std::string& largeStep, const std::string& value) {
  if (ValueControl* control = getValueControl()) {
    control->setMin(toFloat(min));
    control->setMax(toFloat(max));
    control->setSnapStep(toFloat(smallStep));
    control->setFineStep(toFloat(largeStep));
    // The value goes in last, when the limits and steps that belong to it are already in place.
    control->setValue(toFloat(value));
  } else if (controller == 't' && editField != nullptr) {
    editField->setText(value);
  }
}

void PropertySlot::setHidden(bool hide) {
  if (hide == hidden) return;
  // Must change before the setController call below, which returns without showing anything while
  // the flag is still true.
  hidden = hide;
  if (!hide) {
    setHiddenIfPresent(nameField, false);
    setController(controller);
    setHiddenIfPresent(ornament, false);
    return;
  }
  if (!(angle && slider && range && editField && button && colorpicker)) {
    ErrorLog::suspend(kReportSource, __LINE__, "angle && slider && range && editField && button && colorpicker");
  }
  setHiddenIfPresent(nameField, true);
  setControlsHidden(true);
  setHiddenIfPresent(ornament, true);
}

// Passing false would reveal every attached control at once, so setController uses this only to
// hide and then shows its one choice separately.
void PropertySlot::setControlsHidden(bool hide) {
  setHiddenIfPresent(angle, hide);
  setHiddenIfPresent(range, hide);
  setHiddenIfPresent(slider, hide);
  setHiddenIfPresent(editField, hide);
  setHiddenIfPresent(button, hide);
  setHiddenIfPresent(colorpicker, hide);
}
