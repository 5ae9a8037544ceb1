#ifndef QV_SOUND_QUEUEDWORLDSOUNDS_H
#define QV_SOUND_QUEUEDWORLDSOUNDS_H

#include "world/WorldSoundHost.h"

// The world's one-off sounds at points, played through the queued sound
// list.
class QueuedWorldSounds : public WorldSoundHost {
public:
  void playSoundAtPoint(const std::string& fileName, const math::Point& point) override;

  // Installs the queued sounds for the rest of the run.
  static void install();
};

#endif
