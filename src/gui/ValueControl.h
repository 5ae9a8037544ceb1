#ifndef QV_GUI_VALUECONTROL_H
#define QV_GUI_VALUECONTROL_H

#include "gui/ConsoleComponent.h"

// A component that shows one number of a range [min, max]. A wrapping
// control takes a value outside the range modulo the range's width, any
// other control clamps it. Least form: it draws nothing and takes no
// event; the value widgets come later.
class ValueControl : public ConsoleComponent {
public:
  ValueControl(const std::string& name, float minimum, float maximum, bool wraps);

  void drawSelf() override {}
  bool handleComponentEvent(const Event&) override { return false; }

  void setValue(float value);
  float getValue() const { return mValue; }
  float getMin() const { return mMin; }
  float getMax() const { return mMax; }

private:
  float mMin;
  float mMax;
  bool mWraps;
  float mValue;
};

#endif
