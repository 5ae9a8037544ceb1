/*
 * Checks that a text is compared only with the one given just before it: after A and then B, A is
 * new again, and a fresh report acts as if the empty text had come last.
 */
#include "app/VmErrorReport.h"

#include <gtest/gtest.h>

TEST(VmErrorReport, ARepeatedTextIsReportedOnce) {
  VmErrorReport report;
  EXPECT_TRUE(report.isNew("Vehicle.vmf: stack overflow"));
  EXPECT_FALSE(report.isNew("Vehicle.vmf: stack overflow"));
  EXPECT_TRUE(report.isNew("Radar.vmf: division by zero"));
  EXPECT_TRUE(report.isNew("Vehicle.vmf: stack overflow"));
  EXPECT_FALSE(report.isNew("Vehicle.vmf: stack overflow"));
  // Only the same text exactly counts as a repeat.
  EXPECT_TRUE(report.isNew("Vehicle.vmf: stack overflow\n"));
}

TEST(VmErrorReport, AnEmptyFirstTextEqualsTheEmptyStart) {
  VmErrorReport report;
  EXPECT_FALSE(report.isNew(""));
  EXPECT_TRUE(report.isNew("x"));
  EXPECT_TRUE(report.isNew(""));
}
