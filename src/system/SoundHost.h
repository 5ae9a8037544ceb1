#ifndef QV_SYSTEM_SOUNDHOST_H
#define QV_SYSTEM_SOUNDHOST_H

#include "util/Point.h"
#include "util/HostSlot.h"

#include <string>

// What the sound built-ins need of the sound subsystem: its back end, the
// queued world sounds and the music player. Start-up installs the one made
// from the real subsystem; tests install a recording fake. With none
// installed the sound built-ins log one line and push their neutral value.
//
// The property setters each change one field of the sound's properties the
// way the back end's own record does (the volume is capped at 1.0, the
// panning is clamped to [-1, 1] and taken only by 2D types), write the
// properties back and answer the result of writing them. All but setType
// then apply the properties to the playing channel.
class SoundHost : public util::HostSlot<SoundHost> {
public:
  virtual ~SoundHost();

  virtual int loadSound(const std::string& fileName) = 0;
  virtual void freeSound(int soundID) = 0;
  virtual bool setType(int soundID, int type) = 0;
  virtual bool setVolume(int soundID, float volume) = 0;
  virtual bool setFrequency(int soundID, int frequency) = 0;
  virtual bool setPanning(int soundID, float panning) = 0;
  virtual bool playSound(int soundID) = 0;
  virtual bool stopSound(int soundID) = 0;
  virtual bool stopSoundWhenDone(int soundID) = 0;
  virtual bool isSoundPlaying(int soundID) = 0;
  virtual void resetSoundSystem() = 0;
  virtual bool attachSoundToObject(int soundID, int objectID) = 0;
  // Both also apply the properties to the playing channel.
  virtual bool attachSoundToPoint(int soundID, const math::Point& point) = 0;
  virtual bool setSoundMapping(int soundID, float minDistance, float maxDistance, float scaling) = 0;
  virtual bool playQueuedSound(const std::string& fileName) = 0;
  virtual bool playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point) = 0;
  // The music player; a looping track is remembered for repeating.
  virtual void playTrack(int track, bool loop) = 0;

};

#endif
