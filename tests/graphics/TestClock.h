#ifndef QV_TESTS_GRAPHICS_TESTCLOCK_H
#define QV_TESTS_GRAPHICS_TESTCLOCK_H

#include "graphics/EngineClock.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"

#include <memory>

// The engine's clock while it lives: a running game clock on a tick count
// of the test's own, at 32 physics steps a second (1/32 s lies on the
// clock's grid of 1/16384 s).
struct TestClock {
  TestClock() {
    util::RegistryMap::lookup("user/rodevedod/world/PhysicsRate").setString("32");
    util::RegistryMap::lookup("user/rodevedod/world/PhysicsThrottle").setString("64");
    clock = std::make_unique<SlowableClock>([this] { return ticks; });
    clock->setPaused(false);
    graphics::setEngineClock(clock.get());
  }
  ~TestClock() {
    graphics::setEngineClock(nullptr);
    util::RegistryMap::lookup("user/rodevedod/world/PhysicsRate").setString("");
    util::RegistryMap::lookup("user/rodevedod/world/PhysicsThrottle").setString("");
  }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  // Physics steps; the tick count moves past the throttle each time.
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      ticks += 16;
      clock->physicsTick();
    }
  }
  // Drawn frames of 25 ms (within one step each) until the graphics time
  // has moved on by the milliseconds.
  void frames(int milliseconds) {
    for (int done = 0; done < milliseconds; done += 25) {
      ticks += static_cast<uint32_t>(milliseconds - done < 25 ? milliseconds - done : 25);
      clock->graphicsTick();
    }
  }

  uint32_t ticks = 1000;
  std::unique_ptr<SlowableClock> clock;
};

#endif
