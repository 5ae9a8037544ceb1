/*
 * Switches each animation of a helper on or off by testing its target against a node's path,
 * walking the list up to the first null and starting the one named "loop" only where it applies.
 */
#include "graphics/AnimationBinding.h"

#include "graphics/KeyframeHelper.h"
#include "util/StringUtil.h"

namespace graphics {

namespace {
const char kLoopAnimation[] = "loop";
}  // namespace

bool animationTargetMatches(const std::string& target, const std::string& path) {
  if (target.empty() || target == path) return true;
  if (target.back() != '*') return false;
  if (target.size() < 2) return false;  // a lone '*' is compared whole, and differs
  const size_t n = target.size() - 2;
  return path.size() >= n && path.compare(0, n, target, 0, n) == 0;
}

void bindNodeAnimations(KeyframeHelper& helper, const std::string& path) {
  for (int i = 0; KeyframeAnimation* animation = helper.getAnimation(i); ++i) {
    std::string target = animation->getTarget();
    toLowerCase(target);
    const bool applies = animationTargetMatches(target, path);
    animation->setEnabled(applies);
    if (applies && animation->getName() == kLoopAnimation) {
      helper.setPlaybackMode(KeyframeHelper::PLAY_LOOP);
      helper.playAnimation(std::string(kLoopAnimation));
    }
  }
}

}  // namespace graphics
