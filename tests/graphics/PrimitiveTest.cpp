#include "graphics/Cone2DPrimitive.h"
#include "graphics/Line2DPrimitive.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void expectNear(const math::Point& actual, const math::Point& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

Cone2DPrimitive placedCone(const math::Cone2D& cone, const math::Position& owner) {
  Cone2DPrimitive primitive(cone);
  primitive.placeAt(owner);
  return primitive;
}

}  // namespace

TEST(ConePrimitives, TheOutlineRunsFromApexOverTheArc) {
  Cone2DPrimitive cone = placedCone(math::Cone2D(90, 0, 1, 4), math::Position());
  const std::vector<math::Point> four = cone.calculateNPoints(4);
  ASSERT_EQ(four.size(), 4u);
  expectNear(four[0], math::Point(0, 0, 0), "apex");
  expectNear(four[1], math::Point(0.7071f, 0.7071f, 0), "edge at heading + spread / 2");
  expectNear(four[2], math::Point(1, 0, 0), "the arc");
  expectNear(four[3], math::Point(0.7071f, -0.7071f, 0), "edge at heading - spread / 2");

  const std::vector<math::Point> three = cone.calculateNPoints(3);
  ASSERT_EQ(three.size(), 3u);
  expectNear(three[1], four[1], "o, p2, p1");
  expectNear(three[2], four[3], "o, p2, p1");

  // An owner facing -Y turns the cone by 270 degrees.
  Cone2DPrimitive turned =
      placedCone(math::Cone2D(90, 0, 1, 3), math::Position(math::Point(5, 5, 2), math::Vector(0, -1, 0), math::Vector::UP));
  math::Point p1, p2;
  turned.calculateEdgePoints(p1, p2);
  const float phi = 4.712389f;
  expectNear(p1, math::Point(5 + std::cos(phi - 0.7853982f), 5 + std::sin(phi - 0.7853982f), 2), "p1");
  expectNear(p2, math::Point(5 + std::cos(phi + 0.7853982f), 5 + std::sin(phi + 0.7853982f), 2), "p2");
}

TEST(ConePrimitives, ThePointCountIsHeldBetweenThreeAndThreeHundredSixty) {
  qvtest::LogCapture log("e");
  Cone2DPrimitive cone = placedCone(math::Cone2D(120, 30, 10, 2), math::Position());
  EXPECT_EQ(cone.calculateNPoints(2).size(), 3u);
  EXPECT_EQ(log.text(), "Cone2DPrimitive::calculateNPoints(): n must be 3 or higher, setting it to 3.\n");
  log.clear();
  const std::vector<math::Point>& many = cone.calculateNPoints(2000000000);
  EXPECT_EQ(many.size(), 360u) << "a script's count cannot make the draw allocate without bound";
  EXPECT_EQ(log.text(), "Cone2DPrimitive::calculateNPoints(): n must be 360 or lower, setting it to 360.\n");
  const math::Point* buffer = many.data();
  EXPECT_EQ(cone.calculateNPoints(100).data(), buffer) << "the buffer is kept";
  for (const math::Point& p : cone.calculateNPoints(360)) {
    EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), 10.0f + 1e-3f);
  }
}

TEST(ConePrimitives, TheLocalBoxSpansTheApexAndTheEdgeEnds) {
  Cone2DPrimitive cone = placedCone(math::Cone2D(90, 0, 2, 5), math::Position(math::Point(9, 9, 9), math::Vector(0, 1, 0), math::Vector::UP));
  const math::Box& box = cone.getLocalBox();
  EXPECT_NEAR(box.center.x, 0.7071f, 1e-4f) << "without the owner's heading or place";
  EXPECT_NEAR(box.center.y, 0.0f, 1e-4f);
  EXPECT_NEAR(box.halfExtent[0], 0.7071f, 1e-4f);
  EXPECT_NEAR(box.halfExtent[1], 1.4142f, 1e-4f);
  EXPECT_EQ(box.halfExtent[2], 0.0f);
  EXPECT_EQ(box.axis[0], math::Vector::FORWARD);
}

TEST(LinePrimitives, TheLocalBoxLiesAlongTheLine) {
  Line2DPrimitive line(math::Line2D(math::Point(0, 0, 0), math::Point(2, 0, 1), 3));
  const math::Box& box = line.getLocalBox();
  EXPECT_EQ(box.center, math::Point(1, 0, 0.5f));
  EXPECT_NEAR(box.axis[0].x, 2 / std::sqrt(5.0f), 1e-6f);
  EXPECT_NEAR(box.axis[1].y, 1.0f, 1e-6f);
  EXPECT_EQ(box.axis[2], math::Vector::UP);
  EXPECT_NEAR(box.halfExtent[0], std::sqrt(5.0f) / 2, 1e-6f);
  EXPECT_EQ(box.halfExtent[2], 0.5f);

  for (const math::Line2D& still : {math::Line2D(math::Point(3, 4, 5), math::Point(3, 4, 5), 1),
                                    math::Line2D(math::Point(0, 0, 0), math::Point(0, 0, 2), 1)}) {
    Line2DPrimitive primitive(still);
    const math::Box& b = primitive.getLocalBox();
    for (const math::Vector& axis : b.axis) {
      EXPECT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z));
      EXPECT_NEAR(axis.length(), 1.0f, 1e-6f);
    }
    EXPECT_TRUE(std::isfinite(b.radius));
  }
  Line2DPrimitive point(math::Line2D(math::Point(3, 4, 5), math::Point(3, 4, 5), 1));
  const math::Box& b = point.getLocalBox();
  EXPECT_EQ(b.axis[0], math::Vector::FORWARD);
  EXPECT_EQ(b.axis[1], math::Vector::LEFT);
  EXPECT_EQ(b.halfExtent[0], 0.0f);
  EXPECT_EQ(b.center, math::Point(3, 4, 5));
}
