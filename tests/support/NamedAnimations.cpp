/*
 * Builds keyframe helpers that share one pair of identical position keys as their frames, varying
 * only in animation names.
 */
#include "support/NamedAnimations.h"

#include "util/Vector.h"

#include <deque>

namespace qvtest {

graphics::KeyframeHelper* namedAnimations(const std::vector<std::string>& names) {
  // A deque, because growing at the end leaves pointers returned earlier valid.
  static std::deque<graphics::KeyframeHelper> helpers;
  helpers.emplace_back();
  graphics::KeyframeHelper& helper = helpers.back();
  helper.setPositionKey(0, math::Vector(0.0f, 0.0f, 0.0f));
  helper.setPositionKey(1, math::Vector(0.0f, 0.0f, 0.0f));
  helper.prepareKeyframes();
  for (const std::string& name : names) helper.addAnimation(graphics::KeyframeAnimation(name, "", 0, 1));
  return &helper;
}

}  // namespace qvtest
