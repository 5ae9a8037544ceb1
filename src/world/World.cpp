#include "world/World.h"

#include "graphics/WorldLink.h"
#include "util/SlowableClock.h"
#include "world/ObjectPool.h"

namespace {
World* sWorld = nullptr;
World::ScenarioEndHook sScenarioEndHook = nullptr;

// What the engine reaches of the world: its camera; no scenario is loaded
// in this world yet.
class EngineLink : public graphics::WorldLink {
public:
  Camera& getCamera() override { return *World::getInstance()->getCamera(); }
  std::string getCurrentScenarioVMF() override { return std::string(); }
};

EngineLink sEngineLink;
}  // namespace

World* World::getInstance() {
  if (sWorld == nullptr) {
    sWorld = new World;
    graphics::setWorldLink(&sEngineLink);
  }
  return sWorld;
}

void World::Free() {
  graphics::setWorldLink(nullptr);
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
