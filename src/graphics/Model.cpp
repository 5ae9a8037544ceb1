#include "graphics/Model.h"

namespace graphics {

bool Model::startAnimation(const std::string& name) {
  for (const std::string& known : mAnimations) {
    if (known == name) {
      mKeyframes->play(known);
      return true;
    }
  }
  return false;
}

bool Model::startAnimationByIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= mAnimations.size()) return false;
  return startAnimation(mAnimations[static_cast<size_t>(index)]);
}

void Model::advance(double dt) { mKeyframes->update(dt); }

}  // namespace graphics
