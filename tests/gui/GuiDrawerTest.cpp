#include "GuiFixture.h"
#include "graphics/Texture.h"
#include "gui/GuiDrawer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qvtest::GuiTest;

// A point in the GUI plane. Its y travels as the third GL coordinate, since the second one is
// depth.
struct XY {
  float x;
  float y;
};

// The strip of the last draw as (x, GUI y) pairs; every vertex has depth 0.
std::vector<XY> stripPoints() {
  const std::vector<RecordingGL::Draw>& draws = RecordingGL::current().draws();
  std::vector<XY> points;
  // With nothing drawn the result is empty, so a comparison fails on the count instead of reading
  // the back of an empty list.
  if (draws.empty()) return points;
  const RecordingGL::Array& v = draws.back().vertices;
  // A function that returns a value cannot use gtest's ASSERT macros, so the checks here report
  // and carry on.
  EXPECT_EQ(v.size, 3);
  EXPECT_EQ(draws.back().mode, static_cast<GLenum>(GL_QUAD_STRIP));
  for (size_t i = 0; i + 2 < v.values.size(); i += 3) {
    EXPECT_EQ(v.values[i + 1], 0.0f);
    points.push_back(XY{v.values[i], v.values[i + 2]});
  }
  return points;
}

// The texture coordinates of the last draw.
std::vector<float> stripTexCoords() {
  const std::vector<RecordingGL::Draw>& draws = RecordingGL::current().draws();
  return draws.empty() ? std::vector<float>() : draws.back().texCoords.values;
}

void expectPoints(const std::vector<XY>& actual, const std::vector<XY>& expected) {
  // Stops this helper before the loop could index past the shorter list; the calling test itself
  // goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "vertex " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "vertex " << i;
  }
}

std::vector<math::Point> points(const std::vector<XY>& xy) {
  std::vector<math::Point> result;
  for (const XY& p : xy) result.emplace_back(p.x, 0.0f, p.y);
  return result;
}

}  // namespace

TEST_F(GuiTest, OpenLinesJoinTheirSegmentsWithMitres) {
  struct Case {
    const char* what;
    std::vector<XY> line;
    std::vector<XY> strip;
  };
  // The half width is 10. At the right angle the edges y = 10 and x = 90 meet at (90, 10) on one
  // side, and y = -10 and x = 110 meet at (110, -10) on the other, so a corner needs just one
  // pair.
  const std::vector<Case> cases = {
      {"two points", {{0, 0}, {100, 0}}, {{0, 10}, {0, -10}, {100, 10}, {100, -10}}},
      {"right angle", {{0, 0}, {100, 0}, {100, 100}}, {{0, 10}, {0, -10}, {90, 10}, {110, -10}, {90, 100}, {110, 100}}},
      {"collinear", {{0, 0}, {50, 0}, {100, 0}}, {{0, 10}, {0, -10}, {50, 10}, {50, -10}, {100, 10}, {100, -10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiDrawer().drawLines(points(c.line), Color(255, 0, 0), false, 10.0f, false, nullptr);
    expectPoints(stripPoints(), c.strip);
  }
  // u runs from 0 to 1 along the line, v is 0 on side A and 1 on side B.
  GuiDrawer().drawLines(points({{0, 0}, {100, 0}}), Color(255, 0, 0), false, 10.0f, false, nullptr);
  EXPECT_EQ(stripTexCoords(), (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1}));
}

TEST_F(GuiTest, AnUntexturedLineIsOneQuadStripWithTexturingOffAroundIt) {
  // Three points make six vertices, and the colour is set once for the whole strip.
  GuiDrawer().drawLines(points({{0, 0}, {100, 0}, {100, 100}}), Color(1, 2, 3, 4), false, 10.0f, false, nullptr);
  EXPECT_EQ(gl.callsNamed({"glEnable", "glDisable", "glDrawArrays"}),
            (std::vector<std::string>{glCall("glDisable", GL_TEXTURE_2D), glCall("glDrawArrays", GL_QUAD_STRIP, 0, 6),
                                      glCall("glEnable", GL_TEXTURE_2D)}));
  EXPECT_EQ(gl.count("glColor4ubv"), 1);
}

TEST_F(GuiTest, AnOutlinedRectangleIsABandAroundItsEdges) {
  // Width 2 pixels at 800 pixels across: 10 GUI units to each side.
  GuiDrawer().drawRectangle(0, 0, 100, 50, Color(8), false, 2);
  const std::vector<XY> strip = stripPoints();
  ASSERT_EQ(strip.size(), 10u) << "four corners and the closing pair";
  std::vector<XY> outer, inner;
  // Even entries are the outer side and odd ones the inner. The loop ends at 8 to leave out the
  // closing pair, which is compared with the first pair below.
  for (size_t i = 0; i < 8; i += 2) {
    outer.push_back(strip[i]);
    inner.push_back(strip[i + 1]);
  }
  expectPoints(outer, {{-10, -10}, {-10, 60}, {110, 60}, {110, -10}});
  expectPoints(inner, {{10, 10}, {10, 40}, {90, 40}, {90, 10}});
  expectPoints({strip[8], strip[9]}, {strip[0], strip[1]});
  // The closing pair's texture coordinates.
  const std::vector<float> uv = stripTexCoords();
  // At the closing pair u is 0 again, whereas an open line ends with u at 1.
  EXPECT_EQ(std::vector<float>(uv.end() - 4, uv.end()), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(GuiTest, TooFewPointsAreReportedAndNotDrawnWhileATwoPointLoopIsReportedAndDrawn) {
  qvtest::LogCapture log("e");
  for (int n : {1, 0}) {
    log.clear();
    // Emptied for each count, so the check below shows that a refused line makes no GL call at
    // all, not even to switch texturing.
    gl.clear();
    GuiDrawer().drawLines(std::vector<math::Point>(static_cast<size_t>(n)), Color(8), false, 10.0f, false, nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Drawing Lines with GuiDrawer with only " + std::to_string(n) +
                               " points -- you need at least 2 points to draw lines, brainiac."}));
    EXPECT_TRUE(gl.calls().empty());
  }
  log.clear();
  GuiDrawer().drawLines(points({{0, 0}, {100, 0}}), Color(8), true, 10.0f, false, nullptr);
  EXPECT_TRUE(log.contains("Drawing Looped Lines with GuiDrawer with only 2 points"));
  EXPECT_EQ(gl.count("glDrawArrays"), 1);
  // Two points and the repeated first one make three pairs.
  EXPECT_EQ(stripPoints().size(), 6u);
}

TEST_F(GuiTest, TexturedLinesWithoutATextureShareTheOutlineTexture) {
  GuiDrawer drawer;
  drawer.drawLines(points({{0, 0}, {100, 0}}), Color(8), false, 10.0f, true, nullptr);
  graphics::Texture* outline = GuiDrawer::outlineTexture();
  ASSERT_NE(outline, nullptr);
  EXPECT_NE(outline->getFileName().find("txbs_outline.tga"), std::string::npos);
  // The u range belongs to the drawer and not to the call, so the same drawer has to be used for
  // the second line.
  drawer.setU0(0.25f);
  drawer.setU1(0.75f);
  drawer.drawLines(points({{0, 0}, {100, 0}}), Color(8), false, 10.0f, true, nullptr);
  EXPECT_EQ(GuiDrawer::outlineTexture(), outline);
  EXPECT_EQ(gl.callsNamed({"glEnable", "glDisable"}), std::vector<std::string>{}) << "texturing stays on";
  EXPECT_EQ(stripTexCoords(), (std::vector<float>{0.25f, 0, 0.25f, 1, 0.75f, 0, 0.75f, 1}));
}

TEST_F(GuiTest, FilledShapesTurnTexturingOffAndBackOn) {
  GuiDrawer drawer;
  drawer.drawRectangle(0, 0, 100, 50, Color(8), true, 2);
  // The filled rectangle uses the exact corners; the line width of 2 does not widen it.
  EXPECT_EQ(gl.callsNamed({"glDisable", "glBegin", "glVertex3f", "glEnd", "glEnable"}),
            (std::vector<std::string>{glCall("glDisable", GL_TEXTURE_2D), glCall("glBegin", GL_QUADS),
                                      glCall("glVertex3f", 0.0f, 0.0f, 0.0f), glCall("glVertex3f", 0.0f, 0.0f, 50.0f),
                                      glCall("glVertex3f", 100.0f, 0.0f, 50.0f),
                                      glCall("glVertex3f", 100.0f, 0.0f, 0.0f), "glEnd()",
                                      glCall("glEnable", GL_TEXTURE_2D)}));
  gl.clear();
  // A 2-pixel line cuts 10 units off each corner.
  drawer.drawChamferedRectangle(0, 0, 100, 50, Color(8), true, 2);
  const std::vector<std::string> corners = gl.callsNamed({"glVertex3f"});
  // Each of the four corners is replaced by two vertices. The first and the last lie on either
  // side of the corner at the origin, at (0, 10) and (10, 0).
  ASSERT_EQ(corners.size(), 8u);
  EXPECT_EQ(corners[0], glCall("glVertex3f", 0.0f, 0.0f, 10.0f));
  EXPECT_EQ(corners[7], glCall("glVertex3f", 10.0f, 0.0f, 0.0f));
  EXPECT_EQ(gl.count("glBegin"), 1);
}
