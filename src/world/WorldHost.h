#ifndef QV_WORLD_WORLDHOST_H
#define QV_WORLD_WORLDHOST_H

#include "util/Position.h"
#include "world/AbstractWorldObject.h"

#include <string>

// What the world asks of the layers above it (effects, the screens, the
// match): start-up installs the game's host, tests a recording one. Without
// a host the requests are dropped.
class WorldHost {
public:
  virtual ~WorldHost();

  // Spawns the named effect attached to the object at a position in the
  // object's frame.
  virtual void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) = 0;

  // The installed host (not owned), or null.
  static WorldHost* installed();
  // Installs the host; answers the one it replaces.
  static WorldHost* install(WorldHost* host);
};

#endif
