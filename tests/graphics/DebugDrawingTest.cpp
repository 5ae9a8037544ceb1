/*
 * Checks the debug arrows and boxes by comparing the GL calls they make with exact expected lists.
 * Arrows and boxes are either drawn directly or put in a queue with a frame count, and drawing a
 * queue is separate from expiring it, so entries age even when nothing is drawn. Named arrows live
 * in a list of their own, where the label is the key. Shapes are given in local coordinates, and a
 * matrix or translation places them in the world.
 */
#include "TestHost.h"
#include "graphics/DebugDrawing.h"
#include "graphics/GLState.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// gtest builds a new fixture for each test, so the recorded calls and host checks start afresh,
// while the debug queues are not part of it.
struct DebugDrawing : ::testing::Test {
  std::vector<std::string> vertices() const { return gl.callsNamed({"glVertex3f"}); }

  TestHost host;
  RecordingGL gl;
};

const math::Point kOrigin(0, 0, 0);
const math::Vector kAlongX(1, 0, 0);

}  // namespace

// The queues are the process's; these two tests are the only ones that
// queue, each in a process of its own under CTest.
TEST_F(DebugDrawing, QueuedVectorsLiveTheirFramesWhetherDrawnOrNot) {
  // The counts 1, -1 and 2 cover an arrow that goes at the first expiry, one that stays and one
  // that goes at the second.
  addDebugVector(kOrigin, kAlongX, Color(11), 1);
  addDebugVector(kOrigin, kAlongX, Color(11), -1);
  addDebugVector(kOrigin, kAlongX, Color(11), 2);
  drawDebugVectors();
  EXPECT_EQ(gl.count("glBegin"), 3);
  expireDebugVectors();
  ASSERT_EQ(getDebugVectors().size(), 2u) << "the one-frame vector went";
  expireDebugVectors();  // a frame with the switch off: nothing drawn, still counted
  ASSERT_EQ(getDebugVectors().size(), 1u);
  EXPECT_EQ(getDebugVectors()[0].getFramesLeft(), -1) << "a negative count never expires";
  for (int i = 0; i < 5; ++i) expireDebugVectors();
  EXPECT_EQ(getDebugVectors().size(), 1u);
  // Three arrows were drawn, yet texturing is switched off and on again just once around them.
  EXPECT_EQ(gl.callsNamed({"glEnable", "glDisable"}),
            (std::vector<std::string>{glCall("glDisable", GL_TEXTURE_2D), glCall("glEnable", GL_TEXTURE_2D)}));
}

TEST_F(DebugDrawing, AShortVectorStillGetsItsHeadReachingBehindItsBase) {
  // The head is 0.15 long although the arrow is only 0.1, so its back lies at 0.1 - 0.15 = -0.05,
  // with corners 0.075 to each side.
  DebugVector arrow(math::Point(1, 2, 3), math::Vector(0.1f, 0, 0));
  arrow.setColor(Color(255, 0, 0));
  arrow.draw();
  EXPECT_EQ(vertices(), (std::vector<std::string>{"glVertex3f(0,0,0)", "glVertex3f(0.1,0,0)",
                                                  "glVertex3f(0.1,0,0)", "glVertex3f(-0.05,-0.075,-0.075)",
                                                  "glVertex3f(0.1,0,0)", "glVertex3f(-0.05,0.075,-0.075)",
                                                  "glVertex3f(0.1,0,0)", "glVertex3f(-0.05,-0.075,0.075)",
                                                  "glVertex3f(0.1,0,0)", "glVertex3f(-0.05,0.075,0.075)"}));
  // The base (1, 2, 3) goes into the translation, which is why the vertices above start from the
  // origin.
  EXPECT_EQ(gl.callsNamed({"glColor3ub", "glTranslatef"}),
            (std::vector<std::string>{"glColor3ub(255,0,0)", "glTranslatef(1,2,3)"}));
  ASSERT_EQ(gl.matrices().size(), 1u);
  EXPECT_FLOAT_EQ(gl.matrices()[0].m[0], 1.0f) << "x along the arrow";
  EXPECT_FLOAT_EQ(gl.matrices()[0].m[5], 1.0f) << "y to its left";
  EXPECT_FLOAT_EQ(gl.matrices()[0].m[10], 1.0f) << "z up";
}

TEST_F(DebugDrawing, AVectorOfNoLengthDrawsNothing) {
  DebugVector arrow(kOrigin, math::Vector(0, 0, 0));
  // The label is set to show that a zero vector, which has no direction to align to, skips its
  // text as well.
  arrow.setLabel("zero");
  arrow.draw();
  EXPECT_TRUE(gl.calls().empty());
}

TEST_F(DebugDrawing, NamedVectorsAreMovedByTheirLabel) {
  setNamedDebugVector("aim", math::Position(math::Point(0, 0, 0), kAlongX, math::Vector(0, 0, 1)));
  // The second call finds the entry by its label and replaces base and direction, keeping the
  // length of 2; the up vector passed here is not taken over.
  setNamedDebugVector("aim", math::Position(math::Point(4, 5, 6), math::Vector(0, 2, 0), math::Vector(1, 0, 0)));
  ASSERT_EQ(getNamedDebugVectors().size(), 1u);
  const DebugVector& aim = getNamedDebugVectors()[0];
  EXPECT_EQ(aim.point(), math::Point(4, 5, 6));
  EXPECT_EQ(aim.forward().y, 2.0f);
  EXPECT_EQ(aim.up().z, 1.0f) << "the up vector stays";
  const std::string longName(60, 'n');
  setNamedDebugVector(longName, math::Position());
  // The count of 2 is "aim" plus a single long entry. Were a label stored in one form and searched
  // for in another, this call would add a third.
  setNamedDebugVector(longName, math::Position());
  EXPECT_EQ(getNamedDebugVectors().size(), 2u) << "a long label is found again";
}

TEST_F(DebugDrawing, LabelsCallTheGlyphListsAlongTheArrowCutTo51Characters) {
  DebugVector arrow(kOrigin, math::Vector(3, 0, 0));
  arrow.setLabel("AB");
  arrow.draw();
  // A glyph's list number is 1000 plus its character code, so 'A' (65) is 1065. Each glyph is
  // followed by a step of 0.25 along the arrow.
  EXPECT_EQ(gl.callsNamed({"glCallList", "glTranslatef", "glScalef"}),
            (std::vector<std::string>{"glTranslatef(0,0,0.1)", "glScalef(2.25,2.25,1)", "glCallList(1065)",
                                      "glTranslatef(0.25,0,0)", "glCallList(1066)", "glTranslatef(0.25,0,0)",
                                      "glTranslatef(0,0,0)"}));
  gl.clear();
  arrow.setLabel(std::string(80, 'x'));
  arrow.draw();
  EXPECT_EQ(gl.count("glCallList"), 51);
}

TEST_F(DebugDrawing, ABoundingBoxIsItsFootprintWithTicks) {
  // Blending is turned on beforehand so that the check further down can tell that drawing the box
  // left it off.
  enableGLCap(GL_BLEND);
  math::Box box;
  box.center = math::Point(10, 20, 30);
  box.halfExtent[0] = 2;
  box.halfExtent[1] = 1;
  box.halfExtent[2] = 5;
  gl.clear();
  drawBoundingBox(box, Color(0, 255, 0));
  // Corners lie at plus or minus 2 and 1 around the box's centre, all at height 0, so the half
  // height of 5 does not show. Each edge is followed by a tick from its middle outwards, and the
  // last line marks the centre.
  EXPECT_EQ(vertices(), (std::vector<std::string>{
                            "glVertex3f(2,1,0)",    "glVertex3f(2,-1,0)",  "glVertex3f(2,0,0)",    "glVertex3f(2.5,0,0)",
                            "glVertex3f(2,-1,0)",   "glVertex3f(-2,-1,0)", "glVertex3f(0,-1,0)",   "glVertex3f(0,-2,0)",
                            "glVertex3f(-2,-1,0)",  "glVertex3f(-2,1,0)",  "glVertex3f(-2,0,0)",   "glVertex3f(-2.5,0,0)",
                            "glVertex3f(-2,1,0)",   "glVertex3f(2,1,0)",   "glVertex3f(0,1,0)",    "glVertex3f(0,2,0)",
                            "glVertex3f(0,0,0)",    "glVertex3f(0.5,0,0)"}));
  EXPECT_EQ(host.checks, (std::vector<std::string>{"graphicsDebug line 431", "graphicsDebug line 556"}));
  ASSERT_EQ(gl.matrices().size(), 2u);
  EXPECT_EQ(gl.matrices()[0].call, "glLoadMatrixf") << "the view";
  // GL matrices are stored by column, so elements 12 to 14 hold the translation, here the box's
  // centre.
  EXPECT_EQ(gl.matrices()[1].m[12], 10.0f) << "then the box's own frame";
  EXPECT_EQ(gl.matrices()[1].m[14], 30.0f);
  EXPECT_TRUE(isGLCapEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(isGLCapEnabled(GL_BLEND));
  EXPECT_EQ(gl.callsNamed({"glDisable", "glEnable"}).back(), glCall("glEnable", GL_TEXTURE_2D))
      << "the depth test stays off";
  EXPECT_EQ(gl.callsNamed({"glColor3ub", "glLineWidth"}),
            (std::vector<std::string>{"glColor3ub(0,255,0)", "glLineWidth(1)"}));
}

TEST_F(DebugDrawing, DebugBoxesAreDrawnAndExpireLikeVectors) {
  math::Box box;
  addDebugBox(box, Color(255, 0, 0), 1);
  addDebugBox(box, Color(0, 0, 255), -1);
  drawDebugBoxes();
  // The boxes are drawn in the order they were queued, and each sets its own colour.
  EXPECT_EQ(gl.callsNamed({"glColor3ub"}),
            (std::vector<std::string>{"glColor3ub(255,0,0)", "glColor3ub(0,0,255)"}));
  expireDebugBoxes();
  ASSERT_EQ(getDebugBoxes().size(), 1u);
  EXPECT_EQ(getDebugBoxes()[0].getColor(), Color(0, 0, 255));
}
