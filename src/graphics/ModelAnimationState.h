#ifndef QV_GRAPHICS_MODELANIMATIONSTATE_H
#define QV_GRAPHICS_MODELANIMATIONSTATE_H

#include <string>

namespace graphics {

// Animation state of a least-form model until models carry their keyframes: the animation playing, the
// name of the last one that finished and whether it keeps running while the
// clock is paused. Copies of a model share one helper, so an animation
// started through any copy plays on all of them. A started animation
// finishes at the next positive update.
class ModelAnimationState {
public:
  ModelAnimationState() = default;
  ModelAnimationState(const ModelAnimationState&) = default;
  ModelAnimationState& operator=(const ModelAnimationState&) = default;
  ~ModelAnimationState() = default;

  // Starts the animation and forgets the last finished one.
  void play(const std::string& name);
  void update(double dt);
  const std::string& getPlaying() const { return mPlaying; }
  const std::string& getLastFinished() const { return mLastFinished; }
  void setRunWhilePaused(bool run) { mRunWhilePaused = run; }
  bool getRunWhilePaused() const { return mRunWhilePaused; }

private:
  std::string mPlaying;
  std::string mLastFinished;
  bool mRunWhilePaused = false;
};

}  // namespace graphics

#endif
