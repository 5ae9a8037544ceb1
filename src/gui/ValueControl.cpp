#include "gui/ValueControl.h"

#include <cmath>

ValueControl::ValueControl(const std::string& name, float minimum, float maximum, bool wraps)
    : mMin(minimum), mMax(maximum < minimum ? minimum : maximum), mWraps(wraps), mValue(minimum) {
  setName(name);
}

void ValueControl::setValue(float value) {
  if (std::isnan(value)) value = mMin;
  if (mWraps) {
    // Whole states from min to max inclusive: a button of states 0..3 takes
    // -1 as 3 and 4 as 0.
    const float width = mMax - mMin + 1.0f;
    float offset = std::fmod(value - mMin, width);
    if (offset < 0.0f) offset += width;
    mValue = mMin + offset;
  } else {
    mValue = value < mMin ? mMin : (value > mMax ? mMax : value);
  }
}
