#ifndef QV_WORLD_WORLDSOUNDHOST_H
#define QV_WORLD_WORLDSOUNDHOST_H

#include "util/HostSlot.h"
#include "util/Point.h"

#include <string>

// What the world asks of the sound above it: a one-off sound at a world
// point. The sound installs its queued sounds at start-up, tests a
// recording host. This base plays nothing.
class WorldSoundHost : public util::HostSlot<WorldSoundHost> {
public:
  virtual ~WorldSoundHost();

  virtual void playSoundAtPoint(const std::string& fileName, const math::Point& point) {
    (void)fileName;
    (void)point;
  }

  static WorldSoundHost& neutral();
};

#endif
