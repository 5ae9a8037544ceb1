/*
 * Keeps one playing name, which the next update with positive time moves to the finished slot.
 */
#include "graphics/ModelAnimationState.h"

namespace graphics {

void ModelAnimationState::play(const std::string& name) {
  mPlaying = name;
  mLastFinished.clear();
}

void ModelAnimationState::update(double dt) {
  if (mPlaying.empty() || dt <= 0.0) return;
  mLastFinished = mPlaying;
  mPlaying.clear();
}

}  // namespace graphics
