#ifndef QV_GRAPHICS_KEYFRAMEHELPER_H
#define QV_GRAPHICS_KEYFRAMEHELPER_H

#include "graphics/Keyframe.h"
#include "graphics/KeyframeAnimation.h"
#include "util/Color.h"
#include "util/Matrix4.h"
#include "util/Quaternion.h"
#include "util/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace graphics {

// The animation player of one keyframed object (a mesh, a group, a light or
// a material): its keys, the named animations it may play, and the playback
// state. Each update turns the playback position into an interpolated pose,
// a transform and a colour that the owner reads.
//
// The model reader fills one helper per keyframed object; the world keeps a
// copy of each and steps it every frame, and the object points at that copy.
class KeyframeHelper {
public:
  enum PlaybackMode { PLAY_ONCE = 0, PLAY_LOOP = 1, PLAY_PING_PONG = 2 };
  static constexpr int kDefaultFPS = 30;

  KeyframeHelper() = default;
  // Copies the keys (the current pair pointing at the copies), the playback
  // flags and the pose; names, bounds and the started mark start afresh.
  KeyframeHelper(const KeyframeHelper& other);
  // As the copy, but the target keeps its own names, bounds and started mark.
  KeyframeHelper& operator=(const KeyframeHelper& other);
  virtual ~KeyframeHelper();

  // Keys. getKeyframe makes a neutral key at the end when none has the frame.
  Keyframe* getKeyframe(int frame);
  void setPositionKey(int frame, const math::Vector& position);
  void setRotationKey(int frame, const math::Quaternion& rotation);
  void setScaleKey(int frame, const math::Vector& scale);
  void setColorKey(int frame, const Color& color);
  // Sorts the keys, fills the channels the first key has into the keys that
  // lack them, and rests the object in the pose of frame 0.
  void prepareKeyframes();
  int getNumKeyframes() const { return static_cast<int>(mKeyframes.size()); }
  // The key at a place in the list (not a frame number).
  const Keyframe& getKeyframeAt(int place) const { return *mKeyframes[static_cast<size_t>(place)]; }

  // Appends the animations of an animation list file (a game file).
  bool importAnims(const std::string& fileName);
  void addAnimation(const KeyframeAnimation& animation) { mAnimations.push_back(animation); }
  int getNumAnimations() const { return static_cast<int>(mAnimations.size()); }
  KeyframeAnimation* findAnimation(const std::string& name);
  KeyframeAnimation* getAnimation(int index);
  std::string getAnimName(int index) const;

  void setFPS(int newFPS);
  int getFPS() const { return mFPS; }
  void setPlaybackMode(int mode) { mPlaybackMode = mode; }
  int getPlaybackMode() const { return mPlaybackMode; }
  void setUpdateWhilePaused() { mUpdateWhilePaused = true; }
  bool getUpdateWhilePaused() const { return mUpdateWhilePaused; }
  void setPlaying(bool playing) { mPlaying = playing; }
  bool isPlaying() const { return mPlaying; }
  void setCurrentFrame(int frame) { mCurrentFrame = static_cast<float>(frame); }
  float getCurrentFrame() const { return mCurrentFrame; }
  float getStartFrame() const { return mStartFrame; }
  float getEndFrame() const { return mEndFrame; }

  bool playAnimation(const std::string& name);
  bool playAnimation(int index);
  void stopAnimation();
  const std::string& getCurrentAnimName() const { return mCurrentAnimName; }
  const std::string& getFinishedAnimName() const { return mFinishedAnimName; }
  bool animationJustFinished(const std::string& name) const { return mFinishedAnimName == name; }

  // Advances the playback by dt seconds.
  void update(double dt);
  // The update of a paused game: only for helpers marked to go on.
  void pausedUpdate(double dt);

  // Picks the keys around the frame; false (and stopped) without keys.
  bool setInterpFrames(float frame);
  // The pose between the current pair at the fraction (0 low, 1 high).
  void interpolate(float fraction);
  // +1 forwards, -1 backwards (also for equal bounds), 0 when not playing.
  float getDirection() const;
  void handleAnimationEnd();

  // A fixed extra turn after the keyed pose.
  void setSpin(float angle, const math::Vector& axis);
  void clearSpin();

  const math::Matrix4& getTransform() const { return mTransform; }
  const Color& getColor() const { return mCurrentColor; }
  bool hasColorKeys() const { return !mKeyframes.empty() && mKeyframes.front()->hasColor(); }
  const math::Vector& getCurrentPosition() const { return mCurrentPosition; }
  const math::Quaternion& getCurrentRotation() const { return mCurrentRotation; }
  const math::Vector& getCurrentScale() const { return mCurrentScale; }
  const Keyframe* getCurrentLowFrame() const { return mCurrentLowFrame; }
  const Keyframe* getCurrentHighFrame() const { return mCurrentHighFrame; }

private:
  void copyFrom(const KeyframeHelper& other);
  void fillChannels();
  math::Matrix4 spinMatrix() const;

  std::vector<std::unique_ptr<Keyframe>> mKeyframes;
  bool mPlaying = false;
  std::string mFinishedAnimName;
  std::string mCurrentAnimName;
  int mPlaybackMode = PLAY_ONCE;
  bool mUpdateWhilePaused = false;
  int mFPS = kDefaultFPS;
  std::vector<KeyframeAnimation> mAnimations;
  float mStartFrame = 0.0f;
  float mEndFrame = 0.0f;
  float mCurrentFrame = 0.0f;
  float mFrameSpan = 0.0f;
  Keyframe* mCurrentLowFrame = nullptr;
  Keyframe* mCurrentHighFrame = nullptr;
  math::Quaternion mCurrentRotation;
  math::Vector mCurrentScale{1.0f, 1.0f, 1.0f};
  math::Vector mCurrentPosition{0.0f, 0.0f, 0.0f};
  Color mCurrentColor{Color::kOpaque, Color::kOpaque, Color::kOpaque, Color::kOpaque};
  math::Matrix4 mTransform;
  math::Vector mSpinAxis;
  float mSpinAngle = 0.0f;
  bool mSpinning = false;
  bool mJustStarted = false;
};

}  // namespace graphics

#endif
