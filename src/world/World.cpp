#include "world/World.h"

#include "util/SlowableClock.h"
#include "world/ObjectPool.h"

namespace {
World* sWorld = nullptr;
World::ScenarioEndHook sScenarioEndHook = nullptr;
}  // namespace

World* World::getInstance() {
  if (sWorld == nullptr) sWorld = new World;
  return sWorld;
}

void World::Free() {
  // The world's objects go with it, newest first.
  ObjectPool::cleanup();
  delete sWorld;
  sWorld = nullptr;
}

void World::resetClocks() { SlowableClock::getInstance()->resetClocks(); }

void World::unpause() { SlowableClock::getInstance()->setPaused(false); }

void World::pause() { SlowableClock::getInstance()->setPaused(true); }

void World::graphicsTick() { SlowableClock::getInstance()->graphicsTick(); }

bool World::isPaused() const { return SlowableClock::getInstance()->isPaused(); }

void World::endScenario() {
  ++mScenarioEnds;
  if (sScenarioEndHook != nullptr) sScenarioEndHook();
}

void World::setScenarioEndHook(ScenarioEndHook hook) { sScenarioEndHook = hook; }
