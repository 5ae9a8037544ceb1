#ifndef QV_GRAPHICS_KEYFRAMEANIMATION_H
#define QV_GRAPHICS_KEYFRAMEANIMATION_H

#include <string>

namespace graphics {

// A named span of frames an animated object may play, and the path of the
// object it is meant for (empty: every object). Binding to its target
// enables or disables it for one object. An end frame below the start frame
// plays backwards.
class KeyframeAnimation {
public:
  KeyframeAnimation() = default;
  // Negative frames are reported and stored.
  KeyframeAnimation(const std::string& name, const std::string& target, int sFrame, int eFrame);
  virtual ~KeyframeAnimation() = default;

  const std::string& getName() const { return mName; }
  const std::string& getTarget() const { return mTarget; }
  int getStartFrame() const { return mStartFrame; }
  int getEndFrame() const { return mEndFrame; }
  bool isEnabled() const { return mEnabled; }
  void setEnabled(bool enabled) { mEnabled = enabled; }

private:
  std::string mName;
  std::string mTarget;
  bool mEnabled = true;
  int mStartFrame = 0;
  int mEndFrame = 0;
};

}  // namespace graphics

#endif
