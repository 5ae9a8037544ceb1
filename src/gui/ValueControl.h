#ifndef QV_GUI_VALUECONTROL_H
#define QV_GUI_VALUECONTROL_H

// The base of the value widgets: one number between a minimum and a
// maximum, wrapped around (period max - min + 1) or clamped into them,
// with a fine step for small adjustments and a snap grid that readers see
// (snappedValue). It runs the pointer protocol every value widget shares:
// hover, press, drag, release, forced steps and values set by event, with
// the change notifications owners and layouts follow. Subclasses say what
// a press and a drag mean for their shape and how they look.
#include "gui/ConsoleComponent.h"

#include <cstdint>

namespace graphics {
class Texture;
}

class ValueControl : public ConsoleComponent {
public:
  // Bounds given in the wrong order are swapped. The textures belong to
  // the texture manager and may be null.
  ValueControl(graphics::Texture* backTexture, graphics::Texture* frontTexture, bool wraps, float minVal,
               float maxVal, float startVal, float incVal, float snapValue);
  ~ValueControl() override = default;

  bool handleComponentEvent(const Event& event) override;

  // Each re-applies the bounds to the current value.
  virtual void setMin(float minimum);
  virtual void setMax(float maximum);
  // Stores the value wrapped or clamped into the bounds; sends nothing.
  virtual void setValue(float value);
  virtual void snapToGrid();
  virtual void setFineStep(float step) { mFineStep = step; }
  virtual void setSnapStep(float step) { mSnapStep = step; }
  virtual bool wraps() const { return mWraps; }
  virtual void setWraps(bool wraps) { mWraps = wraps; }
  virtual void increment(float step);
  virtual void decrement(float step);
  virtual bool activate();
  virtual bool deactivate();
  // Ends the press and the drag, sends UpUI and snaps the value; whether
  // the pointer is over the control.
  virtual bool mouseUp(bool left);
  // MinorChange (MajorChange) with the snapped value, then its untargeted
  // companion, unless the snapped value is still `previous`.
  virtual bool sendMinorChange(float previous);
  virtual bool sendMajorChange(float previous);
  // Kind 0: up to the next multiple of the fine step, 1: down to the
  // previous one, 2: up by the snap step, 3: down by it; then the major
  // notification.
  virtual bool step(int kind);
  // A button went down at (x, y), GUI units from the control's top left.
  virtual bool mouseDown(bool left, float x, float y) = 0;
  // The pointer moved to (x, y) during a drag.
  virtual bool mouseDrag(float x, float y) = 0;

  float getMin() const { return mMin; }
  float getMax() const { return mMax; }
  float getFineStep() const { return mFineStep; }
  float getSnapStep() const { return mSnapStep; }
  // The value on the grid of multiples of |snap step| counted from 0, a
  // value halfway going down; the value itself without a grid.
  float snappedValue() const;
  // value - snappedValue.
  float snapRemainder() const;

  bool isActive() const { return mActive; }
  bool isDragging() const { return mDragging; }
  bool isButtonHeld() const { return mButtonHeld; }

protected:
  // One of the control's notifications: sender its name, target its event
  // target, queued.
  void sendNotification(int32_t type, float f = 0.0f);
  // The event's pixel point in GUI units from the control's top left.
  void eventPoint(const Event& event, float& x, float& y) const;

  graphics::Texture* mBackTexture;
  graphics::Texture* mFrontTexture;
  bool mActive = false;
  bool mDragging = false;
  bool mButtonHeld = false;

private:
  bool sendChange(int32_t changeType, int32_t companionType, float previous);

  float mMin;
  float mMax;
  float mValue = 0.0f;
  float mFineStep;
  bool mWraps;
  float mSnapStep;
};

#endif
