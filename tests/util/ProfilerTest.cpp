/*
 * Checks a call profiler that takes its time from a function given to it, and a stopwatch that
 * logs its interval. Calls nest: the span from begin to end is the total time, and own time is
 * that span less the totals of the calls inside it. Figures are booked at end, and report lists
 * them by own time, largest first, with equal ones in name order.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/Profiler.h"
#include "util/Stopwatch.h"

#include <gtest/gtest.h>

namespace {

// A profiler on a clock that the test sets.
struct ProfilerOnFakeClock {
  long now = 0;
  // The lambda holds this, so the struct must not be copied: the copy's profiler would go on
  // reading the clock of the first one.
  Profiler profiler{[this] { return now; }};
};

}  // namespace

TEST(Profiler, NestedCallsSplitOwnAndTotalTime) {
  qvtest::LogCapture log("e");
  ProfilerOnFakeClock p;
  p.profiler.begin("A");
  p.now = 20;
  p.profiler.begin("B");
  p.now = 50;
  p.profiler.end("B");
  p.now = 100;
  p.profiler.end("A");
  EXPECT_EQ(p.profiler.getOwnTime("B"), 30);
  EXPECT_EQ(p.profiler.getTotalTime("B"), 30);
  EXPECT_EQ(p.profiler.getTotalTime("A"), 100);
  // A is open from 0 to 100 and B from 20 to 50, which leaves 100 - 30 = 70.
  EXPECT_EQ(p.profiler.getOwnTime("A"), 70);
  EXPECT_EQ(p.profiler.getCallCount("A"), 1);

  // This call is made outside A, so its 5 milliseconds raise B from 30 to 35 and leave A alone.
  p.profiler.begin("B");  // a second call adds up
  p.now = 105;
  p.profiler.end("B");
  EXPECT_EQ(p.profiler.getCallCount("B"), 2);
  EXPECT_EQ(p.profiler.getOwnTime("B"), 35);

  p.profiler.report();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "Spent 0000000070 milliseconds (0000000100 milliseconds counting child times) in 1 calls of function A",
                "Spent 0000000035 milliseconds (0000000035 milliseconds counting child times) in 2 calls of function B",
            }));
}

TEST(Profiler, EqualOwnTimesReportInNameOrder) {
  qvtest::LogCapture log("e");
  ProfilerOnFakeClock p;
  for (const char* name : {"zeta", "alpha", "mid"}) {
    p.profiler.begin(name);
    p.now += 5;
    p.profiler.end(name);
  }
  p.profiler.report();
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("function alpha"), std::string::npos);
  EXPECT_NE(lines[1].find("function mid"), std::string::npos);
  EXPECT_NE(lines[2].find("Spent 0000000005 milliseconds"), std::string::npos);
}

TEST(Profiler, MismatchedEndsAreReportedAndBookedUnderTheEndName) {
  qvtest::AssertRecorder asserts;
  ProfilerOnFakeClock p;
  p.profiler.begin("A");
  p.now = 7;
  // The mismatched end still closes the open call, which is why a later end for A finds nothing to
  // close.
  p.profiler.end("a");
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].condition,
            "\"Your Profiler begin and end calls are mismatched... make sure the function names are identical (it "
            "is case sensitive)... step in to find where you're dying.\" == 0");
  EXPECT_EQ(p.profiler.getTotalTime("a"), 7);
  EXPECT_EQ(p.profiler.getCallCount("A"), 0);

  p.profiler.end("A");  // nothing open: reported, nothing booked
  EXPECT_EQ(asserts.count(), 2u);
  EXPECT_EQ(p.profiler.getCallCount("A"), 0);
}

TEST(Profiler, ResetEmptiesTheStatisticsButNotOpenCalls) {
  qvtest::LogCapture log("e");
  ProfilerOnFakeClock p;
  p.profiler.report();  // nothing completed yet: nothing written
  p.profiler.begin("done");
  p.profiler.end("done");
  p.profiler.begin("open");
  // The open call keeps its start time of 0 through the reset, so ending it at 3 books 3
  // milliseconds.
  p.profiler.reset();
  p.profiler.report();
  EXPECT_EQ(log.text(), "");
  p.now = 3;
  p.profiler.end("open");
  EXPECT_EQ(p.profiler.getTotalTime("open"), 3);
  EXPECT_EQ(p.profiler.getCallCount("done"), 0);
}

TEST(Stopwatch, ReportsZeroIntervals) {
  qvtest::LogCapture log("w");
  Stopwatch watch;
  watch.start();
  watch.stop();
  EXPECT_EQ(watch.elapsed(), 0u);
  // An interval of zero is still written, not left out.
  watch.report("x");
  EXPECT_EQ(log.text(), "Warn: Timing: 'x',0\n");
}
