/*
 * Steps a colour fade through time and blends its current colour. A fade time of 0 keeps the start
 * colour and never finishes.
 */
#include "graphics/VisualProperties.h"

#include <algorithm>

namespace {
// Lies between alpha 254/255, about 0.996, and 1, so a single step below full alpha already counts
// as translucent.
constexpr float kOpaqueFraction = 0.998f;
}  // namespace

void VisualProperties::advance(float seconds) {
  if (mReversing) {
    mElapsed -= seconds;
    if (mFadeTime != 0.0f && mElapsed < 0.0f) {
      mReversing = false;
      // The overshoot carries into the forward run: 0.3 less a step of 0.5 gives -0.2, which
      // becomes 0.2.
      mElapsed = -mElapsed;
    }
    return;
  }
  mElapsed += seconds;
  if (mFadeTime != 0.0f && mElapsed > mFadeTime) {
    if (isPingPong()) {
      mReversing = true;
      mElapsed = mFadeTime;
    } else {
      mFinished = true;
    }
  }
}

void VisualProperties::reset() {
  mElapsed = 0.0f;
  mReversing = false;
  mFinished = false;
}

Color VisualProperties::getCurrentColor() const {
  Color color = mStartColor;
  if (mFadeTime == 0.0f) return color;
  const float f = std::clamp(mElapsed / mFadeTime, 0.0f, 1.0f);
  auto mix = [f](float start, float end) { return start + (end - start) * f; };
  color.setRedF(mix(mStartColor.getRedF(), mEndColor.getRedF()));
  color.setGreenF(mix(mStartColor.getGreenF(), mEndColor.getGreenF()));
  color.setBlueF(mix(mStartColor.getBlueF(), mEndColor.getBlueF()));
  color.setAlphaF(mix(mStartColor.getAlphaF(), mEndColor.getAlphaF()));
  return color;
}

bool VisualProperties::isOpaque() const { return getCurrentColor().getAlphaF() > kOpaqueFraction; }
