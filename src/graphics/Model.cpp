#include "graphics/Model.h"

namespace graphics {

bool Model::startAnimation(const std::string& name) {
  for (const std::string& known : mAnimations) {
    if (known == name) {
      mPlaying = known;
      mLastFinished.clear();
      return true;
    }
  }
  return false;
}

bool Model::startAnimationByIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= mAnimations.size()) return false;
  return startAnimation(mAnimations[static_cast<size_t>(index)]);
}

void Model::advance(double dt) {
  if (mPlaying.empty() || dt <= 0.0) return;
  mLastFinished = mPlaying;
  mPlaying.clear();
}

}  // namespace graphics
