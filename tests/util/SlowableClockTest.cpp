#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A tick count that tests move by hand, and that may also move by itself on
// every reading (so that a spin ends). Its sleeps are kept, and move the
// count on by what was slept unless the count is held.
struct FakeTicks {
  uint32_t now = 1000;
  uint32_t perRead = 0;
  uint32_t reads = 0;
  bool sleepMoves = true;
  std::vector<uint32_t> naps;
  SlowableClock::TickSource source() {
    return [this] {
      ++reads;
      const uint32_t value = now;
      now += perRead;
      return value;
    };
  }
  SlowableClock::Sleeper sleeper() {
    return [this](uint32_t ms) {
      naps.push_back(ms);
      if (sleepMoves) now += ms;
    };
  }
};

void setSetting(const char* name, const char* value) {
  util::RegistryMap::lookup((std::string("user/rodevedod/world/") + name).c_str()).setString(value);
}

}  // namespace

TEST(SlowableClock, DefaultsAndTheResetState) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  ticks.perRead = 100;  // never a throttle wait
  SlowableClock clock(ticks.source(), ticks.sleeper());
  EXPECT_FLOAT_EQ(clock.getStep(), 0.05f);
  EXPECT_EQ(clock.getThrottlePeriod(), 33);
  EXPECT_TRUE(clock.isPaused());
  EXPECT_EQ(clock.getPhysicsDeltaT(), 0.0f);
  clock.physicsTick();
  clock.physicsTick();
  EXPECT_EQ(clock.getPhysicsTime(), 0.0f);  // paused: no advance
  EXPECT_EQ(clock.getPhysicsFrames(), 2);   // but the ticks count
  clock.setPaused(false);
  EXPECT_FLOAT_EQ(clock.getPhysicsDeltaT(), 0.05f);
  clock.physicsTick();
  clock.resetClocks();
  EXPECT_TRUE(clock.isPaused());
  EXPECT_EQ(clock.getPhysicsTime(), 0.0f);
  EXPECT_EQ(clock.getGraphicsTime(), 0.0f);
  EXPECT_EQ(clock.getPhysicsFrames(), 3);
}

TEST(SlowableClock, PhysicsTimeStaysOnTheGrid) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  ticks.perRead = 100;
  SlowableClock at20(ticks.source(), ticks.sleeper());
  at20.setPaused(false);
  for (int i = 0; i < 20; ++i) at20.physicsTick();
  EXPECT_EQ(at20.getPhysicsTime(), 16380.0f / 16384.0f);  // 819/16384 per tick, not 1/20
  EXPECT_EQ(at20.getPhysicsTime(), 0.999755859375f);

  setSetting("PhysicsRate", "16");
  SlowableClock at16(ticks.source(), ticks.sleeper());
  at16.setPaused(false);
  for (int i = 0; i < 16; ++i) at16.physicsTick();
  EXPECT_EQ(at16.getPhysicsTime(), 1.0f);
}

TEST(SlowableClock, GraphicsTicksBookWhatTheyCannotFollowAsSlip) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  SlowableClock clock(ticks.source(), ticks.sleeper());
  ticks.now += 200;  // a long stall
  clock.graphicsTick();
  EXPECT_FLOAT_EQ(clock.getGraphicsDeltaT(), 0.05f);
  EXPECT_FLOAT_EQ(clock.getGraphicsTime(), 0.05f);
  EXPECT_FLOAT_EQ(clock.getSlip(), 0.15f);
  EXPECT_TRUE(clock.isSlowMotion());
  EXPECT_FLOAT_EQ(clock.getRealTimeMinusSlip(), 0.05f);

  ticks.now += 10;  // 0.21 s: within step + slip, followed in one go
  clock.graphicsTick();
  EXPECT_FLOAT_EQ(clock.getGraphicsDeltaT(), 0.16f);
  EXPECT_FLOAT_EQ(clock.getGraphicsTime(), 0.21f);
  EXPECT_FLOAT_EQ(clock.getSlip(), 0.15f);  // slip never shrinks
  EXPECT_FALSE(clock.isSlowMotion());
  EXPECT_EQ(clock.getGraphicsFrames(), 2);
}

TEST(SlowableClock, APhysicsTickIsDueOnlyPastOneStep) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  SlowableClock clock(ticks.source(), ticks.sleeper());
  ticks.now += 50;
  EXPECT_FALSE(clock.isPhysicsTickDue());  // 0 + 0.05 is not below 0.05
  ticks.now += 1;
  EXPECT_TRUE(clock.isPhysicsTickDue());
}

TEST(SlowableClock, MillisecondCountsSurviveTheTickCountWrapping) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  ticks.now = 0xFFFFFFF0u;
  SlowableClock clock(ticks.source(), ticks.sleeper());
  ticks.now += 32;  // wraps past 0
  EXPECT_EQ(clock.getMillisecondsSinceStart(), 32);
  EXPECT_FLOAT_EQ(clock.getSecondsSinceStart(), 0.032f);
  EXPECT_FLOAT_EQ(clock.getRealTime(), 0.032f);
  EXPECT_EQ(clock.toClockMilliseconds(5u), 21);
  EXPECT_EQ(clock.getThrottleWait(), 1);  // 33 ms after the start tick
}

TEST(SlowableClock, TheThrottleSleepsThroughTheWaitAndSpinsOnlyItsLastStretch) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  SlowableClock clock(ticks.source(), ticks.sleeper());
  ticks.now += 3;  // 30 ms remain of the 33
  ticks.perRead = 1;
  const uint32_t before = ticks.reads;
  clock.physicsTick();
  // Each reading moves the count on by 1 ms. One sleep takes it to 5 ms
  // before the tick (count 1028); one reading finds at most 5 ms left,
  // and the next stamps the tick (1030): no long spin.
  EXPECT_EQ(ticks.naps, (std::vector<uint32_t>{23}));
  EXPECT_EQ(ticks.reads - before, 5u);
  EXPECT_EQ(ticks.now, 1031u);
  ticks.perRead = 0;
  EXPECT_EQ(clock.getThrottleWait(), 33 - 1);

  // A sleep that oversleeps by 3 ms still stamps the tick no later than
  // the throttle period: the cap holds.
  FakeTicks late;
  SlowableClock lateClock(late.source(), [&late](uint32_t ms) { late.now += ms + 3; });
  late.perRead = 1;
  lateClock.physicsTick();
  const uint32_t stamped = late.now - 1;
  EXPECT_LE(stamped, 1000u + 33);
}

TEST(SlowableClock, AWaitOverFiftyMillisecondsIsCutShort) {
  qvtest::ConfigScope config;
  qvtest::LogCapture log("e");
  setSetting("PhysicsRate", "5");
  setSetting("PhysicsThrottle", "10");  // 100 ms between ticks
  FakeTicks ticks;  // frozen: every reading finds the whole 100 ms
  ticks.sleepMoves = false;
  SlowableClock clock(ticks.source(), ticks.sleeper());
  EXPECT_EQ(clock.getThrottlePeriod(), 100);
  clock.waitForThrottle();
  // It sleeps no longer than the cut wait allows, then spins out the rest.
  EXPECT_EQ(ticks.naps, (std::vector<uint32_t>{50 - 6}));
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 1u + 45u);
  EXPECT_EQ(lines[0], "SlowableClock::sleepForExtraRealTime #1 had too long to wait: 100");
  EXPECT_EQ(lines[1], "SlowableClock::sleepForExtraRealTime had a longer wait, keeping original.100");
}

TEST(SlowableClock, ThrottleSettings) {
  qvtest::ConfigScope config;
  FakeTicks ticks;
  setSetting("PhysicsThrottle", "2000");
  EXPECT_EQ(SlowableClock(ticks.source(), ticks.sleeper()).getThrottlePeriod(), 0);  // no waiting at all
  setSetting("PhysicsThrottle", "");
  setSetting("PhysicsRate", "40");  // above 30, but no throttle entry to compare with
  EXPECT_FLOAT_EQ(SlowableClock(ticks.source(), ticks.sleeper()).getStep(), 0.025f);
}

TEST(SlowableClockDeathTest, BadSettingsEndTheProgram) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        qvtest::ConfigScope config;
        setSetting("PhysicsRate", "0");
        SlowableClock clock([] { return 0u; });
      },
      testing::ExitedWithCode(255), "PhysicsRate - if you use it, it must NOT be <= zero. Default if you delete it is 20.");
  EXPECT_EXIT(
      {
        qvtest::ConfigScope config;
        setSetting("PhysicsRate", "-3");
        SlowableClock clock([] { return 0u; });
      },
      testing::ExitedWithCode(255), "must NOT be <= zero");
  EXPECT_EXIT(
      {
        qvtest::ConfigScope config;
        setSetting("PhysicsRate", "25");
        setSetting("PhysicsThrottle", "25");
        SlowableClock clock([] { return 0u; });
      },
      testing::ExitedWithCode(255),
      "PhysicsThrottle - if you use it, it must NOT be <= the PhysicsRate. Default if you delete it is 30.");
}

TEST(SlowableClock, TicksAreTracedUnderTheirLetter) {
  qvtest::ConfigScope config;
  qvtest::LogCapture log("k");
  FakeTicks ticks;
  ticks.perRead = 0;
  {
    SlowableClock clock(ticks.source(), ticks.sleeper());
    ticks.now += 100;
    clock.physicsTick();
    clock.setPaused(false);
    ticks.now += 100;  // past the throttle period: a frozen count would wait for ever
    clock.physicsTick();
    clock.graphicsTick();
  }
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "SlowableClock::resetClocks",
                             "SlowableClock:: physics tick #1 (paused), deltaT=0.05, realTime=0",
                             "SlowableClock:: physics tick #2 (running), deltaT=0.05, realTime=0.0499878",
                             "SlowableClock:: newSlip = 0.2 - 0 - 0 - 0.05 = 0.15",
                             "SlowableClock:: graphics tick #1, deltaT=0.05, frameTime=0.05, slip=0.15",
                         }));
}

TEST(SlowableClock, StatisticsAreWrittenWhenTheClockGoes) {
  qvtest::ConfigScope config;
  qvtest::LogCapture log("e");
  FakeTicks ticks;
  ticks.perRead = 0;
  {
    SlowableClock clock(ticks.source(), ticks.sleeper());
    ticks.now += 100;
    clock.physicsTick();
    clock.graphicsTick();
    clock.graphicsTick();
    ticks.now += 1400;
    EXPECT_EQ(clock.printStatistics(), "2 graphics frames, 1 physics frames, 1.5 seconds total run time.");
  }
  EXPECT_EQ(log.text(), "2 graphics frames, 1 physics frames, 1.5 seconds total run time.\n");
}
