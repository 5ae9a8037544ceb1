#ifndef QV_SOUND_NULLSOUNDINTERFACE_H
#define QV_SOUND_NULLSOUNDINTERFACE_H

#include "sound/SoundInterface.h"

// The back end for a player who switched sound effects off: nothing is
// played and everything succeeds. Every load answers sound ID 1 and every
// sound says it is playing.
class NullSoundInterface : public SoundInterface {
public:
  NullSoundInterface() = default;
  ~NullSoundInterface() = default;

  bool init(int, int) override { return true; }
  int loadSound(const char*) override { return 1; }
  bool setProperties(int, const SoundProperties&) override { return true; }
  SoundProperties getProperties(int) override { return SoundProperties(); }
  bool attachSoundToObject(int, int) override { return true; }
  bool attachSoundToPoint(int, const math::Point&) override { return true; }
  bool detachSound(int) override { return true; }
  bool setSoundMapping(int, float, float, float) override { return true; }
  bool freeSound(int) override { return true; }
  void shutdown() override {}
  bool playSound(int) override { return true; }
  bool stopSound(int) override { return true; }
  bool stopSoundWhenDone(int) override { return true; }
  bool isSoundPlaying(int) override { return true; }
  bool updatePlayingChannelWithProperties(int) override { return true; }
  bool setPositionFunctor(SoundPositionFunctor&) override { return true; }
  void releaseContext() override {}
  void activateContext() override {}
  void resetSoundSystem() override {}
  void updateListener(const math::Position&) override {}
};

#endif
