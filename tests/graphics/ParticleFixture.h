#ifndef QV_TESTS_GRAPHICS_PARTICLEFIXTURE_H
#define QV_TESTS_GRAPHICS_PARTICLEFIXTURE_H

#include "TestClock.h"
#include "TestHost.h"
#include "TestWorld.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/FlashGenerator.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/ParticleDrawer.h"
#include "graphics/particles/ParticleMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Components that leave particles where they are and count their calls.
struct StillMover : ParticleMover {
  ParticleMover* clone() const override { return new StillMover(*this); }
  void move(ParticleSystem&, float dt) override { lastStep = dt; }
  void buildFromString(const std::string&) override {}
  float lastStep = -1.0f;
};

struct CountingDrawer : ParticleDrawer {
  explicit CountingDrawer(int* draws) : draws(draws) {}
  ParticleDrawer* clone() const override { return new CountingDrawer(*this); }
  void buildFromString(const std::string&) override {}
  void draw(ParticleSystem&) override { ++*draws; }
  int* draws;
};

// A clock, a world with a camera and visible objects, a host, the error
// log, and the C library generator seeded: emission repeats run by run.
// The registry is emptied before and after.
class Particles : public ::testing::Test {
protected:
  Particles() {
    std::srand(7);
    ParticleSystemManager::getInstance()->clear();
  }
  ~Particles() override { ParticleSystemManager::getInstance()->clear(); }

  // A system of still particles that nothing kills, emitting through the
  // generator, drawn by the counting drawer.
  std::unique_ptr<ParticleSystem> systemWith(const ParticleGenerator& generator) {
    return std::make_unique<ParticleSystem>(StillMover(), FloorKiller(-1e9f), generator, CountingDrawer(&draws),
                                            DefaultForger());
  }
  ParticleSystem* registered(const ParticleGenerator& generator) {
    return ParticleSystemManager::getInstance()->create(StillMover(), FloorKiller(-1e9f), generator,
                                                        CountingDrawer(&draws), DefaultForger());
  }

  TestClock clock;
  TestWorld world;
  TestHost host;
  qvtest::LogCapture log{"e"};
  int draws = 0;
};

#endif
