/*
 * Checks the piecewise linear ResponseCurve: lookups between and beyond its points, the built-in
 * friction curves, and loading points from a setting. Outside its points a curve holds the nearest
 * end's value, and an empty curve answers 0.
 */
#include "support/ConfigScope.h"
#include "util/RegistryMap.h"
#include "world/ResponseCurve.h"

#include <gtest/gtest.h>

TEST(ResponseCurve, LooksUpBetweenPointsAndHoldsTheEnds) {
  ResponseCurve empty;
  EXPECT_EQ(empty.lookup(-3.0f), 0.0f);
  EXPECT_EQ(empty.lookup(7.0f), 0.0f);
  ResponseCurve single;
  single.addPoint(2.0f, 0.4f);
  for (float x : {-10.0f, 2.0f, 99.0f}) EXPECT_EQ(single.lookup(x), 0.4f) << x;
  ResponseCurve twins;
  twins.addPoint(0.0f, 1.0f);
  twins.addPoint(1.0f, 3.0f);
  twins.addPoint(1.0f, 5.0f);
  EXPECT_EQ(twins.lookup(1.0f), 5.0f) << "the later of two equal x";
  // Just below the shared x the line still runs towards the first twin's 3, at about 2.999998. The
  // jump to 5 comes at x = 1 itself.
  EXPECT_EQ(twins.lookup(0.999999f) > 2.9f, true);
  EXPECT_FLOAT_EQ(twins.lookup(0.5f), 2.0f);
  EXPECT_EQ(twins.lookup(-1.0f), 1.0f);
}

TEST(ResponseCurve, BuiltInCurves) {
  ResponseCurve& wheel = ResponseCurve::wheelRollFriction();
  ASSERT_EQ(wheel.getPoints().size(), 11u);
  EXPECT_FLOAT_EQ(wheel.lookup(-1.0f), 0.1f);
  EXPECT_FLOAT_EQ(wheel.lookup(0.05f), 0.06f);
  EXPECT_FLOAT_EQ(wheel.lookup(3.05f), 0.55f);
  EXPECT_FLOAT_EQ(wheel.lookup(10.0f), 1.0f);
  ResponseCurve& tread = ResponseCurve::treadRotFriction();
  for (float x : {-0.01f, -5.0f, -1000.0f}) EXPECT_FLOAT_EQ(tread.lookup(x), 0.85f) << x;
  EXPECT_EQ(ResponseCurve::hoverFriction().getPoints().size(), 10u);
}

TEST(ResponseCurve, SettingsAreReadOncePerRun) {
  qvtest::ConfigScope config;
  const char* key = "user/physics/testCurve";
  const std::vector<ResponseCurve::CurvePoint> builtIn = {{0.0f, 9.0f}};
  struct Case {
    const char* text;
    std::vector<ResponseCurve::CurvePoint> points;
  };
  // Points are separated by blanks. A token with three numbers is dropped and the rest are kept.
  // An empty text selects the built-in points, but a text without a usable point gives an empty
  // curve, not the built-in one.
  const Case cases[] = {
      {"1,2,3 0,1 2,0", {{0.0f, 1.0f}, {2.0f, 0.0f}}},
      {"0,0.1 1.5,0.3 4,1", {{0.0f, 0.1f}, {1.5f, 0.3f}, {4.0f, 1.0f}}},
      {"", {{0.0f, 9.0f}}},
      {"junk", {}},
  };
  for (const Case& c : cases) {
    util::RegistryMap::lookup(key).setString(c.text);
    // A fresh curve reads the setting anew although the key was read before, so the once-only rule
    // belongs to the curve and not to the key. The "junk" case shows that it does not depend on
    // having points: the curve stays empty even after the text becomes "7,7".
    ResponseCurve curve;
    ResponseCurve::loadFromSetting(curve, key, builtIn);
    ASSERT_EQ(curve.getPoints().size(), c.points.size()) << c.text;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_FLOAT_EQ(curve.getPoints()[i].x, c.points[i].x) << c.text;
      EXPECT_FLOAT_EQ(curve.getPoints()[i].y, c.points[i].y) << c.text;
    }
    util::RegistryMap::lookup(key).setString("7,7");
    ResponseCurve::loadFromSetting(curve, key, builtIn);
    EXPECT_EQ(curve.getPoints().size(), c.points.size()) << "a later change has no effect";
  }
  util::RegistryMap::lookup(key).setString("");
}
