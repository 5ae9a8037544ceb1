#ifndef QV_GUI_VCANGLE_H
#define QV_GUI_VCANGLE_H

// The direction dial: a ring with a notch that points at the value, an
// angle in degrees (0 straight up, growing counter-clockwise), and the
// value written in the middle. A press in the working ring near the notch
// grabs it, one further away steps the value towards the press; a drag
// turns the notch to the pointer. It wraps only while its range spans a
// whole turn and only when wrapping was asked for.
#include "gui/DialRing.h"
#include "gui/ValueControl.h"

class vcAngle : public ValueControl {
public:
  static constexpr const char* kNotchTexture = "textures/txbs_angle_notch.tga";
  // A range this wide (degrees) counts as a whole turn.
  static constexpr float kFullTurn = 359.0f;
  // Presses closer to the notch than this (degrees) grab it.
  static constexpr float kGrabAngle = 15.0f;

  vcAngle(bool wraps, float minVal, float maxVal, float startVal, float incVal, float snapValue);
  ~vcAngle() override = default;

  void drawSelf() override;
  void setMin(float minimum) override;
  void setMax(float maximum) override;
  bool mouseDown(bool left, float x, float y) override;
  bool mouseDrag(float x, float y) override;

  const DialRing& ring() const { return mRing; }

private:
  void followRange();

  DialRing mRing;
  bool mWantsWrap;
};

#endif
