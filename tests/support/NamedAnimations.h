#ifndef QV_TESTS_SUPPORT_NAMEDANIMATIONS_H
#define QV_TESTS_SUPPORT_NAMEDANIMATIONS_H

#include "graphics/KeyframeHelper.h"

#include <string>
#include <vector>

namespace qvtest {

// A keyframe helper with two keys (frames 0 and 1) and one animation per
// name over them, for every node; it lives for the process. An animation
// started on it finishes at the first update of 0.1 s.
graphics::KeyframeHelper* namedAnimations(const std::vector<std::string>& names);

}  // namespace qvtest

#endif
