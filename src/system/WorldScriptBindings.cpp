/*
 * Forwards the world's requests for effects and positions to the script side's helpers.
 */
#include "system/WorldScriptBindings.h"

#include "system/StackOpsX.h"
#include "system/SystemParticle.h"

void WorldScriptBindings::spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) {
  SystemParticle::spawnEffect(effect, object, local, 0.0f);
}

bool WorldScriptBindings::pushPosition(StackOps& ops, const math::Position& position) {
  return StackOpsX(ops).pushPosition(position);
}

void WorldScriptBindings::install() {
  // Static, because the host keeps being used through this pointer after install() returns.
  static WorldScriptBindings host;
  WorldScriptHost::install(&host);
}
