/*
 * Reads the graphics calls that gl records to check what a decoration draws, and follows a test
 * rectangle's colour through a run of events. Each test empties gl just before drawing, so the
 * comparison sees the calls of that one draw. The decoration tests look at texture coordinates,
 * drawing order and hits; the rectangle test feeds events first and then draws the colour they
 * left.
 */
#include "GuiFixture.h"
#include "graphics/StaticTexture.h"
#include "gui/Ornamentation.h"
#include "gui/TestRectangle.h"

#include <gtest/gtest.h>

#include <algorithm>

using qvtest::GuiTest;

TEST_F(GuiTest, TexturedRectanglesStretchOneCopyOrRepeatPerThousandUnits) {
  graphics::StaticTexture picture("textures/panel.tga");
  struct Case {
    float scalarX, scalarZ;
    float u, v;
  };
  // The size times the scalar is divided by 1000: 1500 * 2 / 1000 gives 3 for u, and 500 * -1 /
  // 1000 gives -0.5 for v. A scalar of 0, or one as small as 0.00005, gives 1 instead.
  for (const Case& c : {Case{0, 0, 1, 1}, Case{2, 0, 3, 1}, Case{0.00005f, -1, 1, -0.5f}}) {
    Ornamentation decoration;
    decoration.setAlpha(1.0f);
    decoration.addRect(0, 0, 1500, 500, Color(255, 255, 255), &picture, c.scalarX, c.scalarZ);
    gl.clear();
    decoration.drawSelf();
    EXPECT_EQ(gl.callsNamed({"glTexCoord2f"}),
              (std::vector<std::string>{glCall("glTexCoord2f", 0.0f, 0.0f), glCall("glTexCoord2f", 0.0f, c.v),
                                        glCall("glTexCoord2f", c.u, c.v), glCall("glTexCoord2f", c.u, 0.0f)}))
        << c.scalarX << " " << c.scalarZ;
  }
}

TEST_F(GuiTest, OrnamentationDrawsItsLinesOverItsRectanglesAndIsNeverHit) {
  Ornamentation decoration;
  decoration.setAlpha(0.5f);
  // The line is added before the rectangle, so the order checked below cannot come from the order
  // of adding.
  decoration.addLine(0, 0, 100, 0, 10, Color(255, 0, 0, 200));
  decoration.addRect(0, 0, 100, 100, Color(0, 0, 255, 255), nullptr, 0, 0);
  decoration.setSize(8000, 6000);
  gl.clear();
  decoration.drawSelf();
  const std::vector<std::string> calls = gl.callsNamed({"glBegin", "glDrawArrays"});
  const auto quad = std::find(calls.begin(), calls.end(), glCall("glBegin", GL_QUADS));
  // The call is matched by the start of its text, because its arguments do not matter here.
  const auto strip = std::find_if(calls.begin(), calls.end(),
                                  [](const std::string& call) { return call.rfind("glDrawArrays", 0) == 0; });
  ASSERT_NE(quad, calls.end());
  ASSERT_NE(strip, calls.end());
  EXPECT_LT(quad - calls.begin(), strip - calls.begin()) << "the rectangle first";
  EXPECT_EQ(decoration.componentAt(50, 50), "");
  EXPECT_FALSE(decoration.handleComponentEvent(Event(EvMouseDownLeft)));
}

TEST_F(GuiTest, ATestRectangleShowsTheFlyoverAddressedToItInAnyCase) {
  TestRectangle rectangle;
  rectangle.setName("Probe");
  EXPECT_EQ(rectangle.getAlpha(), 1.0f);
  struct Step {
    int32_t type;
    const char* target;
    bool taken;
    float blue;
  };
  // The steps share one rectangle, so each starts from the blue the last one left. The click and
  // the flyoff for "other" are not taken and leave blue at 1.
  const Step steps[] = {{EvMouseMoveFlyover, "probe", true, 1.0f},
                        {EvMouseClickLeft, "probe", false, 1.0f},
                        {EvMouseMoveFlyoff, "other", false, 1.0f},
                        {EvMouseMoveFlyoff, "PROBE", true, 0.0f}};
  for (const Step& step : steps) {
    Event event(step.type, "", step.target);
    EXPECT_EQ(rectangle.handleEvent(event), step.taken) << eventTypeName(step.type) << " " << step.target;
    EXPECT_EQ(rectangle.getGreen(), 1.0f);
    EXPECT_EQ(rectangle.getBlue(), step.blue) << eventTypeName(step.type) << " " << step.target;
  }
  rectangle.setSize(100, 50);
  gl.clear();
  rectangle.draw();
  EXPECT_EQ(gl.callsNamed({"glColor4f"}), (std::vector<std::string>{glCall("glColor4f", 0.0f, 1.0f, 0.0f, 1.0f)}));
  EXPECT_EQ(gl.count("glVertex3f"), 8) << "both windings";
}
