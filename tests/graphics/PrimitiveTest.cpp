/*
 * Checks the cone, line and model primitives and the list that holds them, by reading back their
 * points and boxes and by the GL calls and log lines that drawing leaves. A primitive takes its
 * owner's position through placeAt() and then draws there. The list passes placement, time,
 * drawing passes and animation calls on to the copies it holds, so tests look at list.at() and not
 * at the object they added. Model copies still share one animation player, which the last tests
 * advance directly.
 */
#include "graphics/Cone2DPrimitive.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Line2DPrimitive.h"
#include "graphics/ModelPrimitive.h"
#include "graphics/PrimitiveList.h"
#include "graphics/Structure.h"
#include "graphics/VisualProperties.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // Spread 90 and heading 0 put the edges at +45 and -45 degrees, so with radius 1 they end at
  // (0.7071, 0.7071) and (0.7071, -0.7071), and the arc's middle lies at (1, 0).
  Cone2DPrimitive cone = placedCone(math::Cone2D(90, 0, 1, 4), math::Position());
  // Taken as a copy: the cone refills one buffer on each call, so the later call for three points
  // would change a reference.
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
  // 270 degrees in radians, the direction of -Y; 0.7853982 is 45 degrees, half the spread. So p1
  // lies at 225 degrees, (4.2929, 4.2929, 2), and p2 at 315 degrees, (5.7071, 4.2929, 2).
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
  // The pointer is taken after the largest count, 360 points, so the smaller request for 100 fits
  // the space already there and must not move it.
  const math::Point* buffer = many.data();
  EXPECT_EQ(cone.calculateNPoints(100).data(), buffer) << "the buffer is kept";
  for (const math::Point& p : cone.calculateNPoints(360)) {
    EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), 10.0f + 1e-3f);
  }
}

TEST(ConePrimitives, TheLocalBoxSpansTheApexAndTheEdgeEnds) {
  // With radius 2 the edges end at (1.4142, 1.4142) and (1.4142, -1.4142). Together with the apex
  // that gives x from 0 to 1.4142, so centre and half size 0.7071, and a half size of 1.4142 in y.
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
  // The line rises 1 over a run of 2, so its length is the root of 5 and the first axis follows
  // that slope, while the second stays level across it and the third points straight up.
  Line2DPrimitive line(math::Line2D(math::Point(0, 0, 0), math::Point(2, 0, 1), 3));
  const math::Box& box = line.getLocalBox();
  EXPECT_EQ(box.center, math::Point(1, 0, 0.5f));
  EXPECT_NEAR(box.axis[0].x, 2 / std::sqrt(5.0f), 1e-6f);
  EXPECT_NEAR(box.axis[1].y, 1.0f, 1e-6f);
  EXPECT_EQ(box.axis[2], math::Vector::UP);
  EXPECT_NEAR(box.halfExtent[0], std::sqrt(5.0f) / 2, 1e-6f);
  EXPECT_EQ(box.halfExtent[2], 0.5f);

  // The first line has no length and so no direction; the second is parallel to UP, so no sideways
  // axis follows from the two. Both must still give finite axes of length 1.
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

namespace {

// In the tests below, mode 1 switches its primitive off once the fade time has passed, and mode 3
// keeps it on.
VisualProperties fade(int mode, float seconds, const Color& start, const Color& end) {
  VisualProperties properties;
  properties.setMode(mode);
  properties.setFadeTime(seconds);
  properties.setStartColor(start);
  properties.setEndColor(end);
  return properties;
}

const Color kRed(255, 0, 0, 255);
const Color kClearBlue(0, 0, 255, 0);

}  // namespace

TEST(ConePrimitives, ANewConeDrawsOnlyOnceSwitchedOn) {
  RecordingGL gl;
  Cone2DPrimitive cone = placedCone(math::Cone2D(90, 0, 1, 3), math::Position());
  cone.setVisualProperties(fade(2, 2, kRed, kRed));
  gl.clear();
  cone.draw();
  EXPECT_EQ(gl.calls(), std::vector<std::string>{}) << "inactive";
  cone.setActive(true);
  cone.draw();
  // Filled with three points: the one triangle (p1, p2, o).
  EXPECT_EQ(gl.callsNamed({"glBegin", "glVertex3f", "glEnd"}),
            (std::vector<std::string>{glCall("glBegin", GL_TRIANGLES), "glVertex3f(0.707107,-0.707107,0)",
                                      "glVertex3f(0.707107,0.707107,0)", "glVertex3f(0,0,0)", "glEnd()"}));
  EXPECT_EQ(gl.callsNamed({"glColor4f"}), std::vector<std::string>{"glColor4f(1,0,0,1)"});
}

TEST(ConePrimitives, AOneWayFadeSwitchesTheConeOffAndABackAndForthOneDoesNot) {
  for (int mode : {1, 3}) {
    Cone2DPrimitive cone(math::Cone2D(90, 0, 1, 3));
    cone.setVisualProperties(fade(mode, 2, kRed, kRed));
    cone.setActive(true);
    // The ages are 1.5, 1.9 and 2.1 against a fade of 2 seconds, so the end falls in the third
    // update.
    cone.update(1.5f);
    EXPECT_TRUE(cone.isActive()) << mode;
    cone.update(0.4f);
    EXPECT_TRUE(cone.isActive()) << mode;
    cone.update(0.2f);
    EXPECT_EQ(cone.isActive(), mode == 3) << mode;
    EXPECT_NEAR(cone.getAge(), 2.1f, 1e-5f);
    cone.setActive(true);
    EXPECT_TRUE(cone.isActive()) << "switching on restarts the fade";
    // Were the age not reset, it would now be 3.1 and mode 1 would be off again.
    cone.update(1.0f);
    EXPECT_TRUE(cone.isActive()) << mode;
  }
}

TEST(PrimitiveLists, OneIdTwiceAndThePassesFollowTheFade) {
  PrimitiveList list;
  Cone2DPrimitive cone(math::Cone2D(90, 0, 1, 3));
  cone.setVisualProperties(fade(2, 1, kRed, kClearBlue));
  const int first = list.add(cone);
  EXPECT_EQ(list.add(cone), first);
  ASSERT_EQ(list.size(), 2u);
  // Adding the cone twice gives two entries with one id. Switching on the second tells them apart:
  // find() answers the later one and remove() takes the earlier, so the active one is left.
  list.at(1).setActive(true);
  EXPECT_EQ(list.find(first), &list.at(1)) << "find answers the last";
  EXPECT_TRUE(list.remove(first));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list.at(0).isActive()) << "remove takes the first";
  EXPECT_FALSE(list.remove(first + 100000));

  EXPECT_TRUE(list.at(0).isOpaque());
  // Half of the one-second fade brings alpha down from 255, so the cone leaves the opaque pass and
  // joins the translucent one; each pass must skip what the other draws.
  list.update(0.5f);
  EXPECT_FALSE(list.at(0).isOpaque()) << "half way to a clear colour";
  RecordingGL gl;
  list.placeAt(math::Position());
  gl.clear();
  list.drawOpaque();
  EXPECT_EQ(gl.count("glBegin"), 0);
  list.drawTranslucent();
  EXPECT_EQ(gl.count("glBegin"), 1);
}

TEST(LinePrimitives, AWidthBelowOneDrawsNoLine) {
  RecordingGL gl;
  qvtest::LogCapture log("e");
  Line2DPrimitive line(math::Line2D(math::Point(0, 0, 0), math::Point(1, 0, 0), 0));
  line.setActive(true);
  line.placeAt(math::Position());
  gl.clear();
  line.draw();
  EXPECT_EQ(log.text(),
            "Line2DPrimitive: line width is 0, not drawing... shouldn't you fix this, or remove this Line2DPrimitive?  "
            "Isn't this wasteful?\n");
  // Refusing to draw must still leave the GL state in order: each pushed matrix popped, and
  // texturing switched on by the last enable.
  EXPECT_EQ(gl.count("glBegin"), 0);
  EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));
  EXPECT_EQ(gl.callsNamed({"glEnable"}).back(), glCall("glEnable", GL_TEXTURE_2D));
}

TEST(ModelPrimitives, AModelThatDoesNotLoadIsReportedOnceAndStays) {
  qvtest::LogCapture log("e");
  graphics::Structure target;
  target.setName("kept");
  ModelPrimitive missing("models/nowhere.cob", nullptr, nullptr, &target);
  // Other lines may come from the loading itself, so the primitive's own message is counted
  // instead of the whole log being compared.
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ModelPrimitive::ModelPrimitive(models/nowhere.cob): Couldn't load model."), 1);
  EXPECT_EQ(target.getName(), "kept") << "nothing is copied out of a model that did not load";
  PrimitiveList list;
  list.add(missing);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(list.at(0).isActive());
  RecordingGL gl;
  list.drawOpaque();
  EXPECT_GT(gl.count("glPushMatrix"), 1) << "a model primitive draws while inactive";
}

// A world object's model goes where the object stands, not to the origin.
TEST(ModelPrimitives, TheModelIsDrawnWhereItsOwnerPlacesIt) {
  graphics::Structure structure;
  PrimitiveList list;
  list.add(ModelPrimitive(structure));
  list.placeAt(math::Position(math::Point(10, 2, 0), math::Vector::FORWARD, math::Vector::UP));
  const auto& model = static_cast<const ModelPrimitive&>(list.at(0));
  math::Point origin(0, 0, 0);
  // transformPoint changes its argument in place: the model's origin goes in and its world place
  // comes out.
  model.getStructure().getMatrix().transformPoint(origin);
  EXPECT_EQ(origin, math::Point(10, 2, 0));
}

TEST(PrimitiveLists, TheListBoxMergesThePlacedBoxesOfItsPrimitives) {
  PrimitiveList list;
  const math::Position owner(math::Point(10, 0, 0), math::Vector::FORWARD, math::Vector::UP);
  EXPECT_EQ(list.computeBox(owner).center, math::Point(0, 0, 0)) << "an empty list";
  EXPECT_EQ(list.computeBox(owner).halfExtent[0], 0.0f);
  // The owner at x = 10 puts the line on 10 to 12, so centre 11 and half size 1. The cone added
  // later covers x from 10 to 10.7071, inside that span, and y up to 0.7071 either way, so it
  // widens y alone.
  list.add(Line2DPrimitive(math::Line2D(math::Point(0, 0, 0), math::Point(2, 0, 0), 1)));
  const math::Box& one = list.computeBox(owner);
  EXPECT_EQ(one.center, math::Point(11, 0, 0));
  EXPECT_EQ(one.halfExtent[0], 1.0f);
  list.add(Cone2DPrimitive(math::Cone2D(90, 0, 1, 3)));
  const math::Box& both = list.computeBox(owner);
  EXPECT_NEAR(both.center.x, 11.0f, 1e-5f);
  EXPECT_NEAR(both.halfExtent[0], 1.0f, 1e-5f);
  EXPECT_NEAR(both.halfExtent[1], 0.7071f, 1e-4f) << "the cone's edge ends widen it";
  // No placeAt() was called: computeBox() itself places the primitives at the owner.
  EXPECT_EQ(list.at(1).getWorldPosition().point(), math::Point(10, 0, 0));
}

TEST(ConePrimitives, TheDebugOutlineIsTheGreenBoxAtTheConesPlace) {
  RecordingGL gl;
  Cone2DPrimitive cone = placedCone(math::Cone2D(90, 0, 2, 5), math::Position(math::Point(5, 0, 0), math::Vector(0, 1, 0), math::Vector::UP));
  PrimitiveList list;
  list.add(cone);
  list.placeAt(math::Position(math::Point(5, 0, 0), math::Vector(0, 1, 0), math::Vector::UP));
  gl.clear();
  list.drawDebug();
  EXPECT_EQ(gl.callsNamed({"glColor3ub"}), std::vector<std::string>{"glColor3ub(0,255,0)"});
  EXPECT_EQ(gl.count("glLoadMatrixf"), 2) << "the view, then the box in its frame under the view";
  EXPECT_GT(gl.count("glVertex3f"), 0);
  EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));
}

namespace {

// A structure with one mesh (a unit square about the origin) that slides
// 20 units along +X from frame 0 to frame 10, at 10 frames a second.
struct SlidingModel {
  SlidingModel() {
    keys.setPositionKey(0, math::Vector(0, 0, 0));
    // 20 units in 10 frames is 2 units a frame, and 10 frames a second makes the slide last 1
    // second.
    keys.setPositionKey(10, math::Vector(20, 0, 0));
    keys.prepareKeyframes();
    keys.setFPS(10);
    keys.addAnimation(graphics::KeyframeAnimation("slide", "", 0, 10));
    graphics::Model mesh("slider");
    mesh.allocateVertices(4);
    mesh.getVertices() = {math::Point(-1, -1, 0), math::Point(1, -1, 0), math::Point(1, 1, 0), math::Point(-1, 1, 0)};
    // The mesh holds the address of keys, so updating keys moves the mesh, and a SlidingModel must
    // stay where it was built: a copy's mesh would still point at the first one's keys.
    mesh.setKeyframes(&keys);
    structure.addSubModel(mesh);
    structure.updateBounds();
  }
  // Declared before structure so that it is destroyed after it, as the mesh inside points here.
  graphics::KeyframeHelper keys;
  graphics::Structure structure;
};

}  // namespace

// The mode reaches the model's animation player, which the copies in the
// list share: read back from the player as time passes.
TEST(ModelPrimitives, ThePlaybackModeReachesTheModelsAnimations) {
  struct Case {
    int mode;
    bool finished;
    float frameAfterTheEnd;   // 1.2 s: 2 frames past the last key
    float frameALittleLater;  // 0.3 s more
  };
  // 1.2 seconds are 12 frames of a 10-frame slide: playing once stops at 10, looping wraps to 2,
  // and ping-pong turns back to 8. After 15 frames looping and ping-pong both stand at 5, so the
  // first reading is the one that tells them apart.
  const Case cases[] = {
      {graphics::KeyframeHelper::PLAY_ONCE, true, 10.0f, 10.0f},
      {graphics::KeyframeHelper::PLAY_LOOP, false, 2.0f, 5.0f},
      {graphics::KeyframeHelper::PLAY_PING_PONG, false, 8.0f, 5.0f},
  };
  for (const Case& c : cases) {
    SlidingModel model;
    // The player starts in a mode other than the one tested, so the check fails unless the list
    // really passes the mode on.
    model.keys.setPlaybackMode(c.mode == graphics::KeyframeHelper::PLAY_ONCE ? graphics::KeyframeHelper::PLAY_LOOP
                                                                                : graphics::KeyframeHelper::PLAY_ONCE);
    PrimitiveList list;
    // The line has no animation; with it first, the list must carry the calls on to the model
    // behind it.
    list.add(Line2DPrimitive(math::Line2D(math::Point(0, 0, 0), math::Point(1, 0, 0), 1)));
    list.add(ModelPrimitive(model.structure));
    list.setPlaybackMode(c.mode);
    EXPECT_EQ(model.keys.getPlaybackMode(), c.mode);
    ASSERT_TRUE(list.playAnimation("slide"));
    model.keys.update(1.2);
    EXPECT_EQ(list.animationJustFinished("slide"), c.finished) << c.mode;
    EXPECT_NEAR(model.keys.getCurrentFrame(), c.frameAfterTheEnd, 1e-4f) << c.mode;
    model.keys.update(0.3);
    EXPECT_NEAR(model.keys.getCurrentFrame(), c.frameALittleLater, 1e-4f) << c.mode;
  }
}

// A keyframed model moved away from where it was first placed: the box
// update gives a box about where it now is.
TEST(ModelPrimitives, TheBoxUpdateFollowsAKeyframedModel) {
  SlidingModel model;
  PrimitiveList list;
  list.add(ModelPrimitive(model.structure));
  const math::Position owner(math::Point(0, 5, 0), math::Vector::FORWARD, math::Vector::UP);
  list.placeAt(owner);
  list.updateBoxes();
  const auto& primitive = static_cast<const ModelPrimitive&>(list.at(0));
  expectNear(primitive.getStructure().getBox().center, math::Point(0, 5, 0), "at rest");
  ASSERT_TRUE(list.playAnimation("slide"));
  model.keys.update(1.0);
  list.placeAt(owner);
  list.updateBoxes();
  const math::Box& moved = primitive.getStructure().getBox();
  expectNear(moved.center, math::Point(20, 5, 0), "after the slide");
  // The half size is still 1: a box that also kept the old place would run from x = -1 to 21 and
  // have 11.
  EXPECT_NEAR(moved.halfExtent[0], 1.0f, 1e-4f);
  EXPECT_NEAR(moved.halfExtent[1], 1.0f, 1e-4f);
  EXPECT_FALSE(primitive.getStructure().isBoxStale());
}
