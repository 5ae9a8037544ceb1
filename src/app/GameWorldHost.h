#ifndef QV_APP_GAMEWORLDHOST_H
#define QV_APP_GAMEWORLDHOST_H

#include "world/WorldHost.h"

// The game's answers to what the world asks of the layers above it.
// Effects are spawned by the particle effects of the script bindings; until
// those exist a request shows nothing.
class GameWorldHost : public WorldHost {
public:
  void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) override;

  // Installs the game's host for the rest of the run.
  static void installForGame();
};

#endif
