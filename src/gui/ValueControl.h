#ifndef QV_GUI_VALUECONTROL_H
#define QV_GUI_VALUECONTROL_H

#include "gui/Component.h"

// A component that shows one number of a range [min, max]. A wrapping
// control takes a value outside the range modulo the range's width, any
// other control clamps it.
class ValueControl : public Component {
public:
  ValueControl(const std::string& name, float minimum, float maximum, bool wraps);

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
