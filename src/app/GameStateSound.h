#ifndef QV_APP_GAMESTATESOUND_H
#define QV_APP_GAMESTATESOUND_H

#include "sound/SoundShellHost.h"

// The sound's view of the game state: queued sounds play once start-up has
// opened the sound back end, and the music follows the CD volume setting.
class GameStateSound : public SoundShellHost {
public:
  bool isSoundEnabled() const override;
  float getMusicVolume() const override;

  // Installs the one instance (start-up does, before the audio starts;
  // tests that start the audio do too).
  static void install();
};

#endif
