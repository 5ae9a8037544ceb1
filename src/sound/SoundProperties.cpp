/*
 * Bounds the values of a sound's record as they are stored.
 */
#include "sound/SoundProperties.h"

#include <cmath>

void SoundProperties::setVolume(float volume) {
  mVolume = (std::isnan(volume) || volume > 1.0f) ? 1.0f : volume;
}

float SoundProperties::getPanning() const { return isTwoD(mType) ? mPanning : 0.0f; }

void SoundProperties::setPanning(float panning) {
  // The type has to be set before the panning. A 3D type ignores the call but keeps the old value,
  // which shows again once the type is 2D.
  if (!isTwoD(mType)) return;
  if (std::isnan(panning)) {
    mPanning = -1.0f;
  } else {
    mPanning = std::fmin(1.0f, std::fmax(-1.0f, panning));
  }
}

void SoundProperties::setMapping(float minDistance, float maxDistance, float scaling) {
  mMinDistance = minDistance;
  mMaxDistance = maxDistance;
  mScaling = scaling;
  mHasMapping = true;
}
