#include "graphics/KeyframeHelper.h"

namespace graphics {

void KeyframeHelper::play(const std::string& name) {
  mPlaying = name;
  mLastFinished.clear();
}

void KeyframeHelper::update(double dt) {
  if (mPlaying.empty() || dt <= 0.0) return;
  mLastFinished = mPlaying;
  mPlaying.clear();
}

}  // namespace graphics
