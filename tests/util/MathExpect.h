/*
 * Lets tests compare vectors, points and quaternions component by component, each within an
 * absolute tolerance. Both near functions return a gtest result, so a failed EXPECT_TRUE prints
 * the two values and the tolerance.
 */
#ifndef QV_TESTS_UTIL_MATHEXPECT_H
#define QV_TESTS_UTIL_MATHEXPECT_H

// Comparisons of math values within a tolerance, with readable failures.

#include "util/Quaternion.h"
#include "util/XyzSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace qvtest {

// Absolute, not relative: comparisons of larger numbers may need to pass a wider one.
constexpr float kMathTolerance = 1e-5f;

// The text a value prints as.
template <typename T>
std::string printed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

inline std::string describe(const math::XyzSet& v) {
  std::ostringstream out;
  out << '(' << v.x << ',' << v.y << ',' << v.z << ')';
  return out.str();
}

inline testing::AssertionResult near(const math::XyzSet& actual, const math::XyzSet& expected,
                                     float tolerance = kMathTolerance) {
  // A NaN makes its comparison false and so ends in the failure below.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << describe(actual) << " is not within " << tolerance << " of "
                                     << describe(expected);
}

// Compares signs too: q and -q are the same rotation but do not count as near.
inline testing::AssertionResult near(const math::Quaternion& actual, const math::Quaternion& expected,
                                     float tolerance = kMathTolerance) {
  const float d[4] = {actual.x - expected.x, actual.y - expected.y, actual.z - expected.z, actual.w - expected.w};
  for (float c : d) {
    // The negated form catches NaN, which "> tolerance" would let through.
    if (!(std::fabs(c) <= tolerance)) {
      return testing::AssertionFailure() << "(" << actual.x << "," << actual.y << "," << actual.z << ","
                                         << actual.w << ") is not within " << tolerance << " of (" << expected.x
                                         << "," << expected.y << "," << expected.z << "," << expected.w << ")";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace qvtest

#endif
