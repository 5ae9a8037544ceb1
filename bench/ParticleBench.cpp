// The particle systems' frame: every system emits, moves, kills, forges and
// draws its particles, here twenty fountains of about a thousand particles
// each, drawn into a GL table that does nothing.
#include "graphics/GLCalls.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/Texture.h"
#include "graphics/EngineClock.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "graphics/particles/TimeForger.h"
#include "graphics/particles/TimeKiller.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kSystems = 20;
constexpr float kLifetime = 2.0f;
// A thousand live particles: 500 a second for two seconds (gravity too weak
// to bring them below the floor meanwhile).
constexpr float kRate = 500.0f;

void ParticleUpdateAll(benchmark::State& state) {
  util::RegistryMap::lookup("user/rodevedod/world/PhysicsRate").setString("32");
  util::RegistryMap::lookup("user/rodevedod/world/PhysicsThrottle").setString("64");
  uint32_t ticks = 1000;
  SlowableClock clock([&ticks] { return ticks; });
  clock.setPaused(false);
  graphics::setEngineClock(&clock);
  std::srand(1);

  OpenGLDrawer drawer("benchspark.tga", GL_SRC_ALPHA, GL_ONE);
  drawer.getTexture()->cache();
  ParticleSystemManager& registry = *ParticleSystemManager::getInstance();
  registry.clear();
  for (int i = 0; i < kSystems; ++i) {
    ParticleSystem* system =
        registry.create(GravityMover(-2.0f), TimeKiller(kLifetime),
                        FountainGenerator(math::Position(), 0.4f, math::Vector(0, 0, 8), kRate, 0.2f), drawer,
                        TimeForger(0, kLifetime, Color(255, 255, 255, 255), Color(255, 0, 0, 0), 0.2f, 0.5f));
    system->setSourcePosition(math::Position(math::Point(i * 10.0f, 0, 1), math::Vector::FORWARD, math::Vector::UP));
  }
  auto step = [&] {
    ticks += 16;
    clock.physicsTick();
    registry.updateAll();
  };
  // Fill the systems: two seconds of steps.
  for (int i = 0; i < 64; ++i) step();
  for (auto _ : state) step();
  state.counters["particles"] = registry.getTotalParticles();
  registry.clear();
  graphics::setEngineClock(nullptr);
}
BENCHMARK(ParticleUpdateAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
