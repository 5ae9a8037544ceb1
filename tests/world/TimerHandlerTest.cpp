/*
 * Steps the shared timer list by hand and checks when handlers run, how leftover time carries
 * over, how IDs are given out and what becomes of timers whose machine or object is gone. A test
 * takes a script machine from counter(), wraps one of its methods as a handler value and adds it
 * with a period and a repeat flag. It then calls tick with chosen frame times, so no real clock
 * matters, and mostly reads the outcome from the machine's "runs" field, the captured log or the
 * list itself.
 */
#include "WorldTest.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/HandlerRegistry.h"
#include "world/TimerHandlerList.h"

namespace {

using worldtest::WorldTest;
using Timers = WorldTest;

TimerHandlerList& timers() { return *TimerHandlerList::getInstance(); }

TEST_F(Timers, ATimerFiresOnTheFirstFrameThatTakesItBelowZero) {
  struct Case {
    const char* why;
    float period;
    bool repeat;
    std::vector<float> steps;
    std::vector<int> runsAfter;  // the handler's run count after each frame
  };
  // With period 1.0 the time left goes 0.7, 0.4, 0.1, -0.2, so frame 4 fires; the next period
  // starts from 0.8 and goes 0.5, 0.2, -0.1, so frame 7 fires. A time left of exactly 0 is not
  // below zero, hence no run in steps of 0. A frame of 0.3 spans three periods of 0.1 but still
  // gives one run, with no catching up.
  const Case cases[] = {
      {"period 1.0 in steps of 0.3: frames 4 and 7", 1.0f, true,
       {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 0, 0, 1, 1, 1, 2}},
      {"period 0, one-shot: never at a step of 0", 0.0f, false, {0.0f, 0.0f, 0.1f, 0.1f}, {0, 0, 1, 1}},
      {"period 0.1 in steps of 0.3: once per frame", 0.1f, true, {0.3f, 0.3f, 0.3f}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    VirtualMachine& vm = counter();
    const int32_t id = timers().addHandler(handler(vm, "tick"), c.period, c.repeat);
    ASSERT_NE(id, 0) << c.why;
    for (size_t frame = 0; frame < c.steps.size(); ++frame) {
      timers().tick(c.steps[frame]);
      EXPECT_EQ(field(vm, "runs"), c.runsAfter[frame]) << c.why << ", frame " << frame + 1;
    }
    timers().removeAll();
  }
}

TEST_F(Timers, TheOvershootCarriesIntoTheNextPeriod) {
  VirtualMachine& vm = counter();
  const int32_t id = timers().addHandler(handler(vm, "tick"), 1.0f, true);
  for (int frame = 0; frame < 4; ++frame) timers().tick(0.3f);
  EXPECT_NEAR(timers().find(id)->getTimeLeft(), 0.8f, 1e-5);  // -0.2, then one period on
  // From 0.8, three frames give 0.5, 0.2 and -0.1. A timer reset to a full period would show 1.0
  // at the first check and 0.1 at the second.
  for (int frame = 0; frame < 3; ++frame) timers().tick(0.3f);
  EXPECT_NEAR(timers().find(id)->getTimeLeft(), 0.9f, 1e-5);  // -0.1, then one period on
}

TEST_F(Timers, APausedTimerKeepsItsTimeLeft) {
  VirtualMachine& vm = counter();
  const int32_t id = timers().addHandler(handler(vm, "tick"), 1.0f, false);
  timers().tick(0.4f);
  ASSERT_TRUE(timers().pauseTimer(id, true));
  // Five seconds pass while paused, far more than the 0.6 left. Once resumed, 0.5 leaves 0.1 and
  // the next 0.2 fires it.
  for (int frame = 0; frame < 10; ++frame) timers().tick(0.5f);
  EXPECT_NEAR(timers().find(id)->getTimeLeft(), 0.6f, 1e-5);
  EXPECT_EQ(field(vm, "runs"), 0);
  ASSERT_TRUE(timers().pauseTimer(id, false));
  timers().tick(0.5f);
  EXPECT_EQ(field(vm, "runs"), 0);
  timers().tick(0.2f);
  EXPECT_EQ(field(vm, "runs"), 1);
  qvtest::LogCapture log("e");
  EXPECT_FALSE(timers().pauseTimer(id, true)) << "a fired one-shot timer is gone";
  EXPECT_EQ(log.lines(), std::vector<std::string>{"TimerHandlerList::removeHandler(" + std::to_string(id) +
                                                  ") -- not found!"});
}

TEST_F(Timers, IDsComeFromTheProcessCounterAndKeepRising) {
  VirtualMachine& vm = counter();
  // Asking for an ID uses one up, so the timer gets the number after it.
  const int next = nextUniqueId() + 1;
  const int32_t first = timers().addHandler(handler(vm, "tick"), 1.0f, false);
  EXPECT_EQ(first, next);
  timers().removeAll();
  EXPECT_EQ(timers().size(), 0u);
  EXPECT_EQ(timers().addHandler(handler(vm, "tick"), 1.0f, false), first + 1);
}

TEST_F(Timers, AnEndedTimerCannotBeRemovedAndItsEntryIsReused) {
  VirtualMachine& vm = counter();
  const int32_t once = timers().addHandler(handler(vm, "tick"), 0.1f, false);
  timers().tick(0.2f);
  ASSERT_EQ(field(vm, "runs"), 1);
  qvtest::LogCapture log("w");
  EXPECT_FALSE(timers().removeHandler(once));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"TimerHandlerList::removeHandler(" + std::to_string(once) +
                                                  ") -- not found!"});
  // The list's size counts entries, so a size of 1 shows that the ended timer's entry was taken
  // again, under a new ID.
  const int32_t again = timers().addHandler(handler(vm, "other"), 1.0f, true);
  EXPECT_NE(again, once);
  EXPECT_EQ(timers().size(), 1u) << "the free entry took it";
  EXPECT_TRUE(timers().removeHandler(again));
}

TEST_F(Timers, ATimerOfAGoneMachineIsReportedOnceAndFreed) {
  VirtualMachine& vm = counter();
  // Read the ID now, since the reference is dead once the machine is destroyed.
  const int16_t vmID = vm.getID();
  const int32_t id = timers().addHandler(handler(vm, "tick"), 0.1f, true);
  VirtualMachine::destroyByID(vmID);
  qvtest::LogCapture log("w");
  timers().tick(0.2f);
  timers().tick(0.2f);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"TimerHandler::tick: dead VM " + std::to_string(vmID) + " for timer handler"});
  EXPECT_EQ(timers().find(id), nullptr);
}

TEST_F(Timers, AHandlerWhoseObjectIsGoneIsSuppressed) {
  VirtualMachine& vm = counter();
  VirtualMachine& other = counter();
  // The method runs on a live machine but is bound to another machine's object, so it is the call
  // that fails, not the lookup of the machine.
  const VmData foreign = handlerOn(vm, other.getMainObject(), "tick");
  const int32_t id = timers().addHandler(foreign, 0.1f, true);
  VirtualMachine::destroyByID(other.getID());
  qvtest::LogCapture log("e");
  timers().tick(0.2f);
  EXPECT_TRUE(log.contains("failed, rc = 12")) << log.text();
  EXPECT_TRUE(log.contains("Suppressing bad handler"));
  EXPECT_EQ(timers().find(id), nullptr);
}

TEST_F(Timers, ValuesThatAreNoHandlersGetNoTimer) {
  qvtest::LogCapture log("e");
  const VmData number(int32_t{3});
  EXPECT_EQ(timers().addHandler(number, 1.0f, true), 0);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"TimerHandlerList::addHandler(" + number.toString() +
                                                  "): VmData isn't a handler, not adding."});
  VirtualMachine& vm = counter();
  // The handler was valid when made; its machine dies before the add.
  const VmData late = handler(vm, "tick");
  VirtualMachine::destroyByID(vm.getID());
  EXPECT_EQ(timers().addHandler(late, 1.0f, true), 0);
  EXPECT_EQ(timers().size(), 0u);
}

TEST_F(Timers, ALiveTimerIsNeverCopied) {
  VirtualMachine& vm = counter();
  TimerHandler live;
  live.init(handler(vm, "tick"), 1.0f, true);
  // Recording starts after init, so the one assertion counted comes from the copy.
  qvtest::AssertRecorder asserts;
  TimerHandler copy(live);
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "TimerHandlerList");
  EXPECT_EQ(asserts.assertions()[0].condition, "rhs.mID == 0");
  EXPECT_TRUE(copy.isFree());
  EXPECT_FALSE(live.isFree());
}

}  // namespace
