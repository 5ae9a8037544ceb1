#ifndef QV_SYSTEM_WORLDSCRIPTBINDINGS_H
#define QV_SYSTEM_WORLDSCRIPTBINDINGS_H

#include "world/WorldScriptHost.h"

// The script bindings' answers to the world: effects are the particle
// effects of the bindings, spawned with the effect's own length, and
// positions become ICE Position objects.
class WorldScriptBindings : public WorldScriptHost {
public:
  void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) override;
  bool pushPosition(StackOps& ops, const math::Position& position) override;

  // Installs the bindings' host for the rest of the run.
  static void install();
};

#endif
