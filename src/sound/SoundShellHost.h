#ifndef QV_SOUND_SOUNDSHELLHOST_H
#define QV_SOUND_SOUNDSHELLHOST_H

#include "util/HostSlot.h"

// What the sound asks of the shell above it: whether the game started its
// sound back end (queued sounds play only then) and the music volume (0:
// no music). Start-up installs the game state's answers, tests a fake. This
// base answers sound off and no music.
class SoundShellHost : public util::HostSlot<SoundShellHost> {
public:
  virtual ~SoundShellHost();

  virtual bool isSoundEnabled() const { return false; }
  virtual float getMusicVolume() const { return 0.0f; }

  static SoundShellHost& neutral();
};

#endif
