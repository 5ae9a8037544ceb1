/*
 * Checks a frame made of a point, a forward vector and an up vector: how it is built, turned,
 * moved, carried into another frame, printed and read back. Setting up makes it perpendicular to
 * the forward in place at that moment, so forward has to be set first. The setters that change
 * forward alone leave up as it was, even where the two end up parallel.
 */
#include "util/Angles.h"
#include "util/Matrix4.h"
#include "util/Position.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>

using math::Matrix4;
using math::Point;
using math::Position;
using math::Vector;
using math::XyzSet;
using qvtest::near;
using qvtest::printed;

namespace {

const float kHalfPi = math::kPi / 2.0f;

// Compares point, forward and up in turn and keeps the first failure, then adds the whole frame to
// its message.
testing::AssertionResult isFrame(const Position& frame, Point point, Vector forward, Vector up) {
  testing::AssertionResult r = near(frame.point(), point);
  if (r) r = near(frame.forward(), forward);
  if (r) r = near(frame.up(), up);
  if (!r) r << " in frame " << printed(frame);
  return r;
}

}  // namespace

// Allows frames to be copied as raw bytes; a member with a copy constructor or destructor of its
// own would stop the build here.
static_assert(std::is_trivially_copyable_v<Position>);

TEST(Position, DefaultAndConstructors) {
  EXPECT_TRUE(isFrame(Position(), Point(0, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1)));
  // Up parallel to forward is refused: up keeps the default vector (1,0,0).
  EXPECT_TRUE(isFrame(Position(Point(0, 0, 0), Vector(0, 0, 1), Vector(0, 0, 1)), Point(0, 0, 0),
                      Vector(0, 0, 1), Vector(1, 0, 0)));
  // Forward keeps its length; up is made perpendicular.
  EXPECT_TRUE(isFrame(Position(1, 2, 3, Vector(2, 0, 0), Vector(1, 0, 1)), Point(1, 2, 3), Vector(2, 0, 0),
                      Vector(0, 0, 4)));
  EXPECT_TRUE(isFrame(Position(XyzSet(4, 5, 6), Vector(0, 1, 0), Vector(0, 0, 1)), Point(4, 5, 6),
                      Vector(0, 1, 0), Vector(0, 0, 1)));

  Matrix4 m;
  // The groups of four are forward, left, up and point, in that order.
  const float values[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
  m.set(values);
  EXPECT_TRUE(isFrame(Position(m), Point(7, 8, 9), Vector(0, 1, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(isFrame(Position(Matrix4(Position(Point(1, 2, 3), Vector(0, 0, -1), Vector(1, 0, 0)))),
                      Point(1, 2, 3), Vector(0, 0, -1), Vector(1, 0, 0)));
}

TEST(Position, SetUp) {
  struct Case {
    Vector forward, u, up;
  } cases[] = {
      {Vector(1, 0, 0), Vector(0, 0, 2), Vector(0, 0, 2)},
      {Vector(3, 0, 0), Vector(0, 0, 1), Vector(0, 0, 9)},
      {Vector(1, 0, 0), Vector(1, 0, 1), Vector(0, 0, 1)},
      {Vector(1, 0, 0), Vector(-5, 0, 0), Vector(0, 0, 1)},  // parallel: unchanged
      {Vector(1, 0, 0), Vector(0, 0, 0), Vector(0, 0, 1)},   // zero: unchanged
  };
  for (const Case& c : cases) {
    Position frame;
    // setUp works against the current forward, so this order matters. The up that refused cases
    // keep is the default (0,0,1). A forward of length 3 stretches an accepted up by 3 * 3 = 9.
    frame.setForward(c.forward);
    frame.setUp(c.u);
    EXPECT_TRUE(near(frame.up(), c.up)) << "forward " << c.forward << " up " << c.u;
  }
}

TEST(Position, YawPitchRoll) {
  // Each quarter turn is about an axis of the frame itself: yaw about up, pitch about the
  // right-hand side, roll about forward.
  struct Case {
    const char* name;
    void (Position::*turn)(float);
    Vector forward, up;
  } cases[] = {
      {"yaw", &Position::yaw, Vector(0, 1, 0), Vector(0, 0, 1)},
      {"pitch", &Position::pitch, Vector(0, 0, 1), Vector(-1, 0, 0)},  // a positive pitch raises the nose
      {"roll", &Position::roll, Vector(1, 0, 0), Vector(0, -1, 0)},
  };
  for (const Case& c : cases) {
    Position frame;
    (frame.*c.turn)(kHalfPi);
    EXPECT_TRUE(isFrame(frame, Point(0, 0, 0), c.forward, c.up)) << c.name;
  }
  // Pitch turns about one axis computed before either vector moves.
  Position steep(Point(), Vector(0, 1, 0), Vector(0, 0, 1));
  steep.pitch(kHalfPi / 2);
  EXPECT_NEAR(math::dot(steep.forward(), steep.up()), 0.0f, 1e-6);
  EXPECT_TRUE(near(steep.forward(), Vector(0, 0.70710678f, 0.70710678f)));

  Position about;
  // Only the direction of the axis counts: length 3 turns no further than length 1.
  about.rotateAbout(Vector(0, 0, 3), kHalfPi);
  EXPECT_TRUE(isFrame(about, Point(), Vector(0, 1, 0), Vector(0, 0, 1)));
  // The axis is taken in world coordinates. It equals the frame's forward by now, so forward stays
  // and up swings from +Z to +X.
  about.rotateAbout(Vector(0, 1, 0), kHalfPi);
  EXPECT_TRUE(isFrame(about, Point(), Vector(0, 1, 0), Vector(1, 0, 0)));
}

TEST(Position, MovesAndForwardSetters) {
  Position frame(Point(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1));
  // Forward becomes the target minus the frame's point, not normalised: (5,0,0) - (1,0,0) =
  // (4,0,0).
  frame.lookAt(Point(5, 0, 0));
  EXPECT_EQ(frame.forward(), Vector(4, 0, 0));
  frame.lookAt(1, 3, 0);
  EXPECT_EQ(frame.forward(), Vector(0, 3, 0));
  EXPECT_EQ(frame.up(), Vector(0, 0, 1));  // lookAt leaves up alone

  frame.translate(Vector(1, 1, 1));
  frame.translate(0, 0, -1);
  EXPECT_EQ(frame.point(), Point(2, 1, 0));
  // The vector gives only the direction, so this moves by 2 and not by 20.
  frame.moveAlong(Vector(0, 0, 10), 2);
  EXPECT_TRUE(near(frame.point(), Point(2, 1, 2)));
  frame.moveAlong(Vector(0, 0, 0), 5);  // no direction: no move
  EXPECT_TRUE(near(frame.point(), Point(2, 1, 2)));

  frame.setForward(2, 0, 0);
  // Azimuth and inclination keep the length of 2. Inclination is measured from +Z, so 0 points
  // straight up.
  frame.setAzimuth(kHalfPi);
  EXPECT_TRUE(near(frame.forward(), Vector(0, 2, 0)));
  frame.setInclination(0);
  EXPECT_TRUE(near(frame.forward(), Vector(0, 0, 2)));
  frame.setForwardLength(5);
  EXPECT_TRUE(near(frame.forward(), Vector(0, 0, 5)));
  // Forward and up are parallel at this point, so a caller using these setters has to choose a new
  // up before relying on a perpendicular pair.
  EXPECT_EQ(frame.up(), Vector(0, 0, 1));  // not re-checked

  Position spin;
  spin.rotateSpherical(kHalfPi, 0);
  EXPECT_TRUE(isFrame(spin, Point(), Vector(0, 1, 0), Vector(0, 0, 1)));
}

TEST(Position, TransformByMovesALocalFrameIntoTheWorld) {
  // A component one unit ahead and looking ahead, on a vehicle at (10,0,0)
  // that faces +Y.
  Position local(Point(1, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1));
  const Position vehicle(Point(10, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1));
  local.transformBy(vehicle);
  EXPECT_TRUE(isFrame(local, Point(10, 1, 0), Vector(0, 1, 0), Vector(0, 0, 1)));

  Position side(Point(0, 1, 0), Vector(0, 0, 1), Vector(1, 0, 0));
  // Left of the vehicle is up x forward = (0,0,1) x (0,1,0) = (-1,0,0), so one unit to the left of
  // x = 10 is x = 9. The local up points ahead and becomes +Y.
  side.transformBy(vehicle);  // local left is world -X
  EXPECT_TRUE(isFrame(side, Point(9, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0)));
}

// The operators use the point alone and give a new frame, so a caller that needs the orientation
// has to keep it separately.
TEST(Position, ArithmeticGivesDefaultOrientation) {
  const Position frame(Point(1, 2, 3), Vector(0, 1, 0), Vector(0, 0, 1));
  EXPECT_TRUE(isFrame(frame * 2, Point(2, 4, 6), Vector(1, 0, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(isFrame(frame / 2, Point(0.5f, 1, 1.5f), Vector(1, 0, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(isFrame(frame + Vector(1, 1, 1), Point(2, 3, 4), Vector(1, 0, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(isFrame(frame - Vector(1, 1, 1), Point(0, 1, 2), Vector(1, 0, 0), Vector(0, 0, 1)));
  EXPECT_TRUE(isFrame(-frame, Point(-1, -2, -3), Vector(1, 0, 0), Vector(0, 0, 1)));
}

TEST(Position, PrintsAndReadsBack) {
  EXPECT_EQ(printed(Position()), "(0,0,0)>(1,0,0)^(0,0,1)");
  const Position frames[] = {Position(), Position(Point(1, 2.5f, -3), Vector(0, 1, 0), Vector(0, 0, 1)),
                             Position(Point(-0.125f, 1e-05f, 654321), Vector(0, 0, -1), Vector(0, 3, 0))};
  for (const Position& frame : frames) {
    std::istringstream in(printed(frame));
    // Starts with other values in all three parts, so that a part the reader skipped would show.
    Position back(Point(9, 9, 9), Vector(0, 1, 0), Vector(1, 0, 0));
    ASSERT_TRUE(in >> back) << printed(frame);
    EXPECT_EQ(printed(back), printed(frame));
    EXPECT_EQ(back.point(), frame.point());
    EXPECT_EQ(back.forward(), frame.forward());
    EXPECT_EQ(back.up(), frame.up());
  }
}

TEST(Position, ReadsPartialAndRefusesMalformedText) {
  const Position start(Point(9, 9, 9), Vector(0, 1, 0), Vector(0, 0, 3));
  // Parts missing from the text keep what the frame had, and an up that is read follows the rule
  // of setUp: (1,0,5) against forward (1,0,0) gives (0,0,5). Malformed text changes nothing, even
  // when the point before the error was readable.
  struct Case {
    const char* text;
    bool ok;
    Point point;
    Vector forward, up;
  } cases[] = {
      {"(1,2,3)", true, Point(1, 2, 3), Vector(0, 1, 0), Vector(0, 0, 3)},
      {"(1,2,3) ", true, Point(1, 2, 3), Vector(0, 1, 0), Vector(0, 0, 3)},
      {"(1,2,3)>(0,1,0)^(0,0,1)", true, Point(1, 2, 3), Vector(0, 1, 0), Vector(0, 0, 1)},
      {" (1,2,3) > (1,0,0) ^ (1,0,5)", true, Point(1, 2, 3), Vector(1, 0, 0), Vector(0, 0, 5)},
      {"(1,2,3)>(1,0,0)", true, Point(1, 2, 3), Vector(1, 0, 0), Vector(0, 0, 3)},
      {"(1,2,3)>(0,0,1)^(0,0,4)", true, Point(1, 2, 3), Vector(0, 0, 1), Vector(0, 0, 3)},  // parallel up refused
      {"[1,2,3]", false, Point(9, 9, 9), Vector(0, 1, 0), Vector(0, 0, 3)},
      {"(1,2", false, Point(9, 9, 9), Vector(0, 1, 0), Vector(0, 0, 3)},
      {"(1,2,3)>(0,1", false, Point(9, 9, 9), Vector(0, 1, 0), Vector(0, 0, 3)},
      {"(1,2,3)>(0,1,0)^[0,0,1]", false, Point(9, 9, 9), Vector(0, 1, 0), Vector(0, 0, 3)},
      {"(1,2,3)>", false, Point(9, 9, 9), Vector(0, 1, 0), Vector(0, 0, 3)},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    Position frame = start;
    in >> frame;
    // fail is asked rather than good, because looking for a further part at the end of the text
    // may set the end-of-file bit on a successful read.
    EXPECT_EQ(!in.fail(), c.ok) << '"' << c.text << '"';
    EXPECT_TRUE(isFrame(frame, c.point, c.forward, c.up)) << '"' << c.text << '"';
  }
  // What follows a point-only frame stays in the stream.
  std::istringstream in("(1,2,3) next");
  Position frame;
  std::string word;
  // The reader has to look beyond the point for a '>' without consuming the word it finds instead.
  ASSERT_TRUE(in >> frame >> word);
  EXPECT_EQ(word, "next");
}
