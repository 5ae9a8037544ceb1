/*
 * Sets up a named span of frames and reports a negative start or end; the order of the two is not
 * tested, since an end below the start is valid.
 */
#include "graphics/KeyframeAnimation.h"

#include "util/ErrorLog.h"

namespace graphics {

namespace {
const char* const kSource = "KeyframeAnimation";
}  // namespace

KeyframeAnimation::KeyframeAnimation(const std::string& name, const std::string& target, int sFrame, int eFrame)
    : mName(name), mTarget(target), mStartFrame(sFrame), mEndFrame(eFrame) {
  if (!(sFrame >= 0)) ErrorLog::suspend(kSource, __LINE__, "sFrame >= 0");
  if (!(eFrame >= 0)) ErrorLog::suspend(kSource, __LINE__, "eFrame >= 0");
}

}  // namespace graphics
