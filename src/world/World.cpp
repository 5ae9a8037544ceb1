#include "world/World.h"

#include "graphics/KeyframeHelper.h"
#include "graphics/StructureBank.h"
#include "graphics/WorldLink.h"
#include "util/SlowableClock.h"
#include "world/ObjectPool.h"
#include "world/PhysicsData.h"

#include <memory>

namespace {
World* sWorld = nullptr;
World::ScenarioEndHook sScenarioEndHook = nullptr;

// What the engine reaches of the world: its camera and its keyframe
// helpers; no scenario and no arena are loaded in this world yet.
class EngineLink : public graphics::WorldLink {
public:
  Camera& getCamera() override { return *World::getInstance()->getCamera(); }
  std::string getCurrentScenarioVMF() override { return std::string(); }
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper) override {
    return World::getInstance()->addKeyframeHelper(helper);
  }
  bool hasArena() override { return false; }
  int getNumRooms() override { return 0; }
  int findRoomContaining(const math::Position&) override { return -1; }
};

EngineLink sEngineLink;
}  // namespace

World* World::getInstance() {
  if (sWorld == nullptr) {
    sWorld = new World;
    graphics::setWorldLink(&sEngineLink);
    StructureBank::setPhysicsFactory([] { return std::make_unique<PhysicsData>(); });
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

World::World() = default;

World::~World() = default;

void World::projectMotion() { stepKeyframeHelpers(*SlowableClock::getInstance()); }

graphics::KeyframeHelper* World::addKeyframeHelper(const graphics::KeyframeHelper& helper) {
  mKeyframeHelpers.push_back(std::make_unique<graphics::KeyframeHelper>(helper));
  return mKeyframeHelpers.back().get();
}

void World::stepKeyframeHelpers(SlowableClock& clock) {
  if (!clock.isPaused()) {
    const double dt = clock.getPhysicsDeltaT();
    for (const auto& helper : mKeyframeHelpers) helper->update(dt);
    return;
  }
  const double dt = clock.getGraphicsDeltaT();
  if (dt == 0.0) return;
  for (const auto& helper : mKeyframeHelpers) helper->pausedUpdate(dt);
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
