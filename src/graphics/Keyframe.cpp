/*
 * Holds one key's channel values and raises a channel's mark only in its setter, so
 * KeyframeHelper::fillChannels can tell a value that was set from one it still has to compute.
 */
#include "graphics/Keyframe.h"

#include "util/ErrorLog.h"

namespace graphics {

namespace {
const char* const kSource = "Keyframe";
}  // namespace

Keyframe::Keyframe(int frame, const math::Vector& position, const math::Quaternion& rotation,
                   const math::Vector& scale, const Color& color)
    : mFrame(frame), mPosition(position), mRotation(rotation), mScale(scale), mColor(color) {
  // The members are set before this test, so a negative frame stays in the key if suspend returns.
  if (!(frame >= 0)) ErrorLog::suspend(kSource, __LINE__, "frame >= 0");
}

void Keyframe::setFrame(int newFrame) {
  if (!(newFrame >= 0)) ErrorLog::suspend(kSource, __LINE__, "newFrame >= 0");
  mFrame = newFrame;
}

void Keyframe::setPosition(const math::Vector& position) {
  mPosition = position;
  mHasPosition = true;
}

void Keyframe::setRotation(const math::Quaternion& rotation) {
  mRotation = rotation;
  mHasRotation = true;
}

void Keyframe::setScale(const math::Vector& scale) {
  mScale = scale;
  mHasScale = true;
}

void Keyframe::setColor(const Color& color) {
  mColor = color;
  mHasColor = true;
}

}  // namespace graphics
