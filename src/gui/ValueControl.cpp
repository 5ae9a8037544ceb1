/*
 * Keeps a number within its bounds and turns events into changes of it. handleComponentEvent
 * passes events that name this control to the virtual hooks, and also follows moves and release
 * notices aimed elsewhere, so a drag can leave the control. A change is reported by reading
 * snappedValue first, setting the value, and handing the old reading to sendMajorChange or
 * sendMinorChange. The stored value may sit off the snap grid during a drag; mouseUp puts it back
 * on.
 */
#include "gui/ValueControl.h"

#include "event/Event.h"
#include "event/EventTypes.h"

#include <cmath>

ValueControl::ValueControl(graphics::Texture* backTexture, graphics::Texture* frontTexture, bool wraps,
                           float minVal, float maxVal, float startVal, float incVal, float snapValue)
    : mBackTexture(backTexture),
      mFrontTexture(frontTexture),
      mMin(minVal),
      mMax(maxVal),
      mFineStep(incVal),
      mWraps(wraps),
      mSnapStep(snapValue) {
  if (!(mMin <= mMax)) {
    mMin = maxVal;
    mMax = minVal;
  }
  // Subclass overrides can't run during construction, and the qualified call makes that plain.
  ValueControl::setValue(startVal);
}

void ValueControl::setMin(float minimum) {
  mMin = minimum;
  setValue(mValue);
}

void ValueControl::setMax(float maximum) {
  mMax = maximum;
  setValue(mValue);
}

void ValueControl::setValue(float value) {
  mValue = value;
  // The period counts both ends: 0 to 359 wraps every 360. Not a number,
  // the infinities and a range that leaves no positive period clamp.
  const double period = static_cast<double>(mMax) - static_cast<double>(mMin) + 1.0;
  if (wraps() && std::isfinite(value) && period > 0.0) {
    // Adding the period while below the minimum and then taking it away
    // while above the maximum, in one step for any distance.
    double offset = std::fmod(static_cast<double>(value) - mMin, period);
    // fmod keeps the sign of its first operand. With bounds 0 and 359, a value of -10 leaves -10
    // here and becomes 350, while 370 leaves 10 and needs no correction.
    if (offset < 0.0) offset += period;
    float wrapped = static_cast<float>(mMin + offset);
    if (mMax < wrapped) wrapped = static_cast<float>(wrapped - period);
    mValue = wrapped;
    return;
  }
  // The negated comparison also catches not a number, which compares false with everything and
  // ends up as the maximum.
  if (!(mValue <= mMax)) {
    mValue = std::isinf(value) && value < 0.0f ? mMin : mMax;
  } else if (mMin > mValue) {
    mValue = mMin;
  }
}

// Rounding can pass a bound, so the result goes through setValue: without wrapping, a maximum of
// 11 and a snap step of 4 round 11 up to 12, which is clamped back to 11.
void ValueControl::snapToGrid() { setValue(snappedValue()); }

// Counts from the grid, not from the stored value: with a snap step of 5, a value of 7 reads as 5,
// and a step of 5 leads to 10.
void ValueControl::increment(float step) { setValue(snappedValue() + step); }

void ValueControl::decrement(float step) { setValue(snappedValue() - step); }

float ValueControl::snappedValue() const {
  const float a = std::fabs(mSnapStep);
  if (a == 0.0f) return mValue;
  float c = static_cast<float>(std::fmod(mValue, a));
  // Makes c the distance up from the multiple below for negative values too. With a snap step of
  // 10, -3 gives 7 and rounds to 0; 25 gives 5 and goes down to 20.
  if (c < 0.0f) c += a;
  return c <= a / 2.0f ? mValue - c : mValue + (a - c);
}

float ValueControl::snapRemainder() const {
  const float a = std::fabs(mSnapStep);
  if (a == 0.0f) return 0.0f;
  float c = static_cast<float>(std::fmod(mValue, a));
  if (c < 0.0f) c += a;
  // Negative when the value was rounded up: 26 on a grid of 10 gives 6 - 10 = -4.
  return c <= a / 2.0f ? c : c - a;
}

void ValueControl::sendNotification(int32_t type, float f) {
  sendEvent(Event(type, getName(), getEventTarget(), 0, 0, 0, 0, f), false);
}

bool ValueControl::activate() {
  mActive = true;
  sendNotification(EvActivateUI);
  return true;
}

bool ValueControl::deactivate() {
  mActive = false;
  sendNotification(EvDeactivateUI);
  return true;
}

bool ValueControl::mouseUp(bool) {
  mButtonHeld = false;
  mDragging = false;
  // Sent before the value moves onto the grid.
  sendNotification(EvUpUI);
  snapToGrid();
  return mActive;
}

// The caller must read `previous` before changing the value. Moves within one grid cell stay
// silent: on a grid of 10, going from 21 to 24 reads 20 both times.
bool ValueControl::sendChange(int32_t changeType, int32_t companionType, float previous) {
  const float now = snappedValue();
  if (previous == now) return true;
  sendNotification(changeType, now);
  sendEvent(Event(companionType), false);
  return true;
}

bool ValueControl::sendMinorChange(float previous) {
  return sendChange(EvMinorChange, EvVCMinorChangeUI, previous);
}

bool ValueControl::sendMajorChange(float previous) {
  return sendChange(EvMajorChange, EvVCMajorChangeUI, previous);
}

bool ValueControl::step(int kind) {
  const float old = snappedValue();
  const float f = mFineStep;
  switch (kind) {
    case 0:
    case 1:
      // No fine step: no multiples to move between.
      if (f == 0.0f) return true;
      // Within a thousandth of a step of a multiple counts as on it.
      if (kind == 0) {
        // With a fine step of 5, both 10 and 12 go up to 15, and 9.999 does too, since the
        // tolerance counts it as 10. Going down, 12 leads to 10 and 10 to 5.
        setValue((std::floor(old / f + 0.001f) + 1.0f) * f);
      } else {
        setValue((std::ceil(old / f - 0.001f) - 1.0f) * f);
      }
      break;
    case 2:
      increment(mSnapStep);
      break;
    case 3:
      decrement(mSnapStep);
      break;
    default:
      break;
  }
  sendMajorChange(old);
  return true;
}

void ValueControl::eventPoint(const Event& event, float& x, float& y) const {
  x = static_cast<float>(event.x);
  y = static_cast<float>(event.y);
  screenToLocal(x, y);
}

bool ValueControl::handleComponentEvent(const Event& event) {
  bool result = false;
  if (namesEqual(event.target, getName())) {
    switch (event.type) {
      case EvMouseDownLeft:
      case EvMouseDownRight: {
        float x = 0.0f, y = 0.0f;
        eventPoint(event, x, y);
        result = mouseDown(event.type == EvMouseDownLeft, x, y);
        break;
      }
      case EvMouseUpLeft:
      case EvMouseUpRight:
        // A release counts only if the press began on this control.
        if (mButtonHeld) result = mouseUp(event.type == EvMouseUpLeft);
        break;
      case EvMouseMoveFlyover:
        result = activate();
        break;
      case EvMouseMoveFlyoff:
        result = deactivate();
        break;
      case EvDoForceClick:
        result = step(event.i);
        break;
      case EvDoSetValue: {
        const float old = snappedValue();
        setValue(event.f);
        sendMajorChange(old);
        result = true;
        break;
      }
      case EvDoSetVisible:
        result = true;
        break;
      default:
        break;
    }
  }
  // A press that ends on another component still ends here; the release
  // stays the other's.
  if (event.type == EvMouseUpLeftNotify || event.type == EvMouseUpRightNotify) {
    if (!namesEqual(event.s, getName()) && mButtonHeld) mouseUp(event.type == EvMouseUpLeftNotify);
    result = false;
  } else if (event.type == EvMouseMove && mDragging) {
    // The target isn't checked, so the drag goes on outside the control; the result stays false
    // and the move remains unclaimed.
    float x = 0.0f, y = 0.0f;
    eventPoint(event, x, y);
    mouseDrag(x, y);
  }
  return result;
}
