#ifndef QV_APP_SOUNDBINDINGS_H
#define QV_APP_SOUNDBINDINGS_H

#include "system/SoundHost.h"

// The sound built-ins' view of the sound subsystem: the back end of the
// moment (SoundInterface::getInstance, asked anew on every call), the
// queued world sounds and the music player. Start-up installs it.
class SoundBindings : public SoundHost {
public:
  // The one instance, installed as the SoundHost.
  static void install();

  int loadSound(const std::string& fileName) override;
  void freeSound(int soundID) override;
  bool setType(int soundID, int type) override;
  bool setVolume(int soundID, float volume) override;
  bool setFrequency(int soundID, int frequency) override;
  bool setPanning(int soundID, float panning) override;
  bool playSound(int soundID) override;
  bool stopSound(int soundID) override;
  bool stopSoundWhenDone(int soundID) override;
  bool isSoundPlaying(int soundID) override;
  void resetSoundSystem() override;
  bool attachSoundToObject(int soundID, int objectID) override;
  bool attachSoundToPoint(int soundID, const math::Point& point) override;
  bool setSoundMapping(int soundID, float minDistance, float maxDistance, float scaling) override;
  bool playQueuedSound(const std::string& fileName) override;
  bool playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point) override;
  void playTrack(int track, bool loop) override;
};

#endif
