#include "world/World.h"

#include "util/SlowableClock.h"

namespace {
World* sWorld = nullptr;
}  // namespace

World* World::getInstance() {
  if (sWorld == nullptr) sWorld = new World;
  return sWorld;
}

void World::Free() {
  delete sWorld;
  sWorld = nullptr;
}

void World::resetClocks() { SlowableClock::getInstance()->resetClocks(); }

void World::unpause() { SlowableClock::getInstance()->setPaused(false); }

void World::pause() { SlowableClock::getInstance()->setPaused(true); }

void World::graphicsTick() { SlowableClock::getInstance()->graphicsTick(); }
