#ifndef QV_GRAPHICS_KEYFRAME_H
#define QV_GRAPHICS_KEYFRAME_H

#include "util/Color.h"
#include "util/Quaternion.h"
#include "util/Vector.h"

namespace graphics {

// One key of an animated object: a frame number and any of position,
// rotation, scale and colour. Setting a channel marks the key as having it;
// nothing clears the marks. Keys order by frame.
class Keyframe {
public:
  Keyframe() = default;
  // The flags start cleared although the values are given.
  Keyframe(int frame, const math::Vector& position, const math::Quaternion& rotation, const math::Vector& scale,
           const Color& color);
  virtual ~Keyframe() = default;

  int getFrame() const { return mFrame; }
  // A negative frame is reported and stored.
  void setFrame(int newFrame);

  void setPosition(const math::Vector& position);
  void setRotation(const math::Quaternion& rotation);
  void setScale(const math::Vector& scale);
  void setColor(const Color& color);
  const math::Vector& getPosition() const { return mPosition; }
  const math::Quaternion& getRotation() const { return mRotation; }
  const math::Vector& getScale() const { return mScale; }
  const Color& getColor() const { return mColor; }
  bool hasPosition() const { return mHasPosition; }
  bool hasRotation() const { return mHasRotation; }
  bool hasScale() const { return mHasScale; }
  bool hasColor() const { return mHasColor; }

  bool operator<(const Keyframe& other) const { return mFrame < other.mFrame; }

private:
  int mFrame = 0;
  math::Vector mPosition;
  math::Quaternion mRotation;
  math::Vector mScale;
  Color mColor;
  bool mHasPosition = false;
  bool mHasRotation = false;
  bool mHasScale = false;
  bool mHasColor = false;
};

}  // namespace graphics

#endif
