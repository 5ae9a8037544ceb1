#ifndef QV_GRAPHICS_LIGHTHANDLE_H
#define QV_GRAPHICS_LIGHTHANDLE_H

#include "graphics/LightRecord.h"
#include "util/Color.h"
#include "util/Matrix4.h"
#include "util/Point.h"
#include "util/Position.h"

#include <string>

namespace graphics {
class KeyframeHelper;
}

// One light of a model, held by value by its group. It holds a share of a
// light record in the light manager (copies share it) and is registered
// with the manager for as long as it exists, so the manager can ask it every
// frame for its world position, room and colour. A keyframed light turns
// and moves about its centre and may change colour.
class LightHandle {
public:
  enum Type { kDirectional = 0, kPositional = 1, kPositionalSpot = 2 };
  // The distance attenuation of a light with a falloff.
  static constexpr float kAttenuation = 0.03f;
  // Colour bytes become intensities up to this.
  static constexpr float kMaxIntensity = 8.0f;

  LightHandle();
  LightHandle(const LightHandle& other);
  LightHandle& operator=(const LightHandle& other);
  ~LightHandle();

  // Set-up, in the model reader's order.
  void setName(const std::string& name) { mName = name; }
  void setPivot(const math::Point& center);
  void setLocalMatrix(const math::Matrix4& matrix) { mLocalMatrix = matrix; }
  void setType(int type) { mType = type; }
  void setColor(const Color& color);
  void setChunkValues(float second, float first);
  void setFalloff(int falloff) { mFalloff = falloff; }
  void createRecord();
  // Attaches the light's animation player (null for none); lights animate
  // while the game is paused.
  void setKeyframeHelper(graphics::KeyframeHelper* helper);

  void computeWorldMatrix(const math::Matrix4& parent);
  // Copies the world position, direction and room into the record.
  void update();

  // The colour, first taken from the keys when the light has colour keys.
  const float* getColor();
  int getRoom() const { return mRoom; }
  LightRecord* getRecord() const { return mRecord; }
  const std::string& getName() const { return mName; }
  int getType() const { return mType; }
  int getFalloff() const { return mFalloff; }
  const math::Matrix4& getWorldMatrix() const { return mWorldMatrix; }
  graphics::KeyframeHelper* getKeyframeHelper() const { return mKeyframeHelper; }
  float getChunkFloat1() const { return mChunkFloat1; }
  float getChunkFloat2() const { return mChunkFloat2; }
  void turnOff();
  void turnOn();
  void toggle();

  bool playAnimation(const std::string& name);
  bool playAnimation(int index);
  void setPlaybackMode(int mode);
  bool animationJustFinished(const std::string& name) const;
  // Enables the helper's animations meant for this light under the group
  // path and disables the others; an animation named "loop" starts looping.
  void activateAnimations(const std::string& prefix);

  // Forgets that the missing arena was reported (the next update without an
  // arena reports it again).
  static void resetArenaWarning();

private:
  void reset();
  void copyFrom(const LightHandle& other);

  graphics::KeyframeHelper* mKeyframeHelper = nullptr;
  math::Matrix4 mLocalMatrix;
  math::Matrix4 mWorldMatrix;
  math::Matrix4 mPivot;
  math::Matrix4 mPivotInverse;
  int mType = kDirectional;
  float mColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float mChunkFloat2 = 0.0f;
  float mChunkFloat1 = 0.0f;
  int mFalloff = 0;
  math::Position mPosition;
  std::string mName;
  bool mRoomForced = false;
  int mForcedRoom = -1;
  LightRecord* mRecord = nullptr;
  int mRoom = -1;
};

#endif
