#ifndef QV_SOUND_SOUNDFX_H
#define QV_SOUND_SOUNDFX_H

#include "event/EventHandler.h"

#include <string>

// Least form of the sound-effect handler: it registers with the event
// dispatcher first in line (priority 0) and takes no event. The sound event
// map and the effects it plays come with sound and music.
class SoundFX : public event::EventHandler {
public:
  explicit SoundFX(const std::string& soundMapName);
  ~SoundFX() override;
  SoundFX(const SoundFX&) = delete;
  SoundFX& operator=(const SoundFX&) = delete;

  bool handleEvent(Event& event) override;
  const std::string& getMapName() const { return mMapName; }

private:
  std::string mMapName;
};

#endif
