#ifndef QV_GUI_VCBUTTON_H
#define QV_GUI_VCBUTTON_H

#include "gui/ValueControl.h"

// A multi-state button: its value selects the picture it shows. Least form:
// the value only; the pictures come with the GUI widgets.
class vcButton : public ValueControl {
public:
  vcButton(const std::string& name, float minimum, float maximum, bool wraps)
      : ValueControl(name, minimum, maximum, wraps) {}
};

#endif
