#ifndef QV_SOUND_SOUNDPROPERTIES_H
#define QV_SOUND_SOUNDPROPERTIES_H

#include "util/Point.h"

#include <cstdint>

// How a sound is played.
enum PlaybackType : uint32_t {
  PLAY_2D = 0,  // placed relative to the listener by its panning, once
  LOOP_2D = 1,
  PLAY_3D = 2,  // placed in the world by its position, once
  LOOP_3D = 3,
};

// The per-sound record a back end keeps for every sound ID. Frequency,
// priority and the distance mapping travel with the record; no back end
// applies them.
class SoundProperties {
public:
  static constexpr int32_t kDefaultFrequency = 22050;

  SoundProperties() = default;
  SoundProperties(const SoundProperties&) = default;
  SoundProperties& operator=(const SoundProperties&) = default;
  virtual ~SoundProperties() = default;

  // Any value read as unsigned up to LOOP_2D is 2D, everything else 3D;
  // only LOOP_2D and LOOP_3D loop.
  static bool isTwoD(uint32_t type) { return type <= LOOP_2D; }
  static bool isLooping(uint32_t type) { return type == LOOP_2D || type == LOOP_3D; }

  uint32_t getType() const { return mType; }
  void setType(uint32_t type) { mType = type; }

  float getVolume() const { return mVolume; }
  // Above 1.0 and not-a-number store 1.0; there is no lower bound.
  void setVolume(float volume);

  // 0.0 for a 3D type.
  float getPanning() const;
  // Only for a 2D type: clamped to -1.0 .. 1.0, not-a-number giving -1.0.
  void setPanning(float panning);

  int32_t getFrequency() const { return mFrequency; }
  bool setFrequency(int32_t frequency) {
    mFrequency = frequency;
    return true;
  }
  int32_t getPriority() const { return mPriority; }
  void setPriority(int32_t priority) { mPriority = priority; }

  void setPosition(const math::Point& position) {
    mPosition = position;
    mHasPosition = true;
  }
  // The fixed world position, or null when none is set.
  const math::Point* getPosition() const { return mHasPosition ? &mPosition : nullptr; }
  void setHasPosition(bool has) { mHasPosition = has; }

  void setMapping(float minDistance, float maxDistance, float scaling);
  bool hasMapping() const { return mHasMapping; }
  float getMinDistance() const { return mMinDistance; }
  float getMaxDistance() const { return mMaxDistance; }
  float getScaling() const { return mScaling; }

private:
  uint32_t mType = PLAY_2D;
  int32_t mPriority = 0;
  float mVolume = 1.0f;
  float mPanning = 0.0f;
  int32_t mFrequency = kDefaultFrequency;
  math::Point mPosition;
  bool mHasPosition = false;
  bool mHasMapping = false;
  float mMinDistance = 0.0f;
  float mMaxDistance = 0.0f;
  float mScaling = 1.0f;
};

#endif
