#ifndef QV_GUI_VCRANGE_H
#define QV_GUI_VCRANGE_H

// The sector dial: a ring with a wedge centred on straight up that opens
// to both sides; the value is the wedge's whole opening in degrees, written
// in the middle. A click in the working ring widens the wedge (outside it)
// or narrows it (inside) on release; a left drag started in the ring sets
// the opening to twice the pointer's angle from straight up.
#include "gui/DialRing.h"
#include "gui/ValueControl.h"

class vcRange : public ValueControl {
public:
  static constexpr const char* kRangeTexture = "textures/txbs_angle_range.tga";

  vcRange(float minVal, float maxVal, float startVal, float incVal, float snapValue);
  ~vcRange() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  bool mouseUp(bool left) override;
  bool mouseDown(bool left, float x, float y) override;
  bool mouseDrag(float x, float y) override;

  const DialRing& ring() const { return mRing; }
  bool isStepPending() const { return mStepPending; }

private:
  // The part of the dial's box between -halfAngle and +halfAngle degrees
  // from straight up, about the current origin (the dial's centre).
  void drawWedge(float halfAngle) const;

  DialRing mRing;
  bool mStepPending = false;
  int mPendingStepKind = 0;
};

#endif
