#ifndef QV_SOUND_SOUNDINTERFACE_H
#define QV_SOUND_SOUNDINTERFACE_H

#include "sound/SoundProperties.h"
#include "util/Point.h"
#include "util/Position.h"

class SoundPositionFunctor;

// The one sound back end of the process. Sounds are named by the sound IDs
// loadSound hands out (0 is no sound); each ID has a SoundProperties record
// that decides how it plays. No operation throws: failures are log lines and
// false or 0.
//
// The instance is made by the first getInstance and lives until the process
// ends; it is never deleted, so the destructor is not public.
class SoundInterface {
public:
  // The back end, made on first use: the silent one when the setting
  // "user/audio/noSound" holds a number other than 0, OpenAL otherwise.
  static SoundInterface* getInstance();
  // Puts the silent back end in place of one that could not be
  // initialised: the game then runs without sound, as with noSound. The
  // back end it replaces is shut down (and, like every back end, never
  // deleted).
  static void useSilentBackEnd();
  // Puts another back end in place (tests); answers the one it replaces.
  static SoundInterface* replaceInstance(SoundInterface* instance);

  virtual bool init(int channels, int sampleRate) = 0;
  virtual int loadSound(const char* fileName) = 0;
  virtual bool setProperties(int soundID, const SoundProperties& properties) = 0;
  // The stored record; a default one is stored first when there is none.
  virtual SoundProperties getProperties(int soundID) = 0;
  // The sound follows the object from now on; a 2D sound becomes PLAY_3D.
  virtual bool attachSoundToObject(int soundID, int objectID) = 0;
  virtual bool attachSoundToPoint(int soundID, const math::Point& point) = 0;
  virtual bool detachSound(int soundID) = 0;
  virtual bool setSoundMapping(int soundID, float minDistance, float maxDistance, float scaling) = 0;
  virtual bool freeSound(int soundID) = 0;
  virtual void shutdown() = 0;
  // Applies the stored properties and starts the sound from the beginning.
  virtual bool playSound(int soundID) = 0;
  virtual bool stopSound(int soundID) = 0;
  // A loop ends after its current pass.
  virtual bool stopSoundWhenDone(int soundID) = 0;
  virtual bool isSoundPlaying(int soundID) = 0;
  // Applies the stored properties now, also while the sound plays.
  virtual bool updatePlayingChannelWithProperties(int soundID) = 0;
  // Moves every object-bound sound to its object; sounds whose object is
  // gone are stopped and detached. The functor is used during the call only.
  virtual bool setPositionFunctor(SoundPositionFunctor& functor) = 0;
  virtual void releaseContext() = 0;
  virtual void activateContext() = 0;
  // Frees every sound ID and puts the listener back at the default position.
  virtual void resetSoundSystem() = 0;
  virtual void updateListener(const math::Position& position) = 0;

protected:
  SoundInterface() = default;
  ~SoundInterface() = default;
  SoundInterface(const SoundInterface&) = delete;
  SoundInterface& operator=(const SoundInterface&) = delete;
};

#endif
