/*
 * Checks the conversions between pixels and GUI units, the stack of GUI translations, and the GL
 * calls made on entering and leaving GUI mode. The recording GL table turns calls into strings, so
 * the mode tests compare whole sequences, order included. The translation stack and the cached GL
 * state can carry over from an earlier test, so the tests read the depth they find or force a
 * known state first.
 */
#include "GuiFixture.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "gui/GuiMode.h"

#include <gtest/gtest.h>

using qvtest::GuiTest;

TEST_F(GuiTest, PixelsAndGuiUnitsConvertWithTheWindowSizeOfTheMoment) {
  struct Case {
    int width, height;
    float px, py, gx, gy;
  };
  // GUI space measures 8000 by 6000 whatever the window: 512 of 1024 pixels is half the width, so
  // 4000. The 1280 by 1024 window is not 4:3 yet still maps to the full 8000 by 6000, so each axis
  // has its own scale.
  for (const Case& c : {Case{1024, 768, 512, 384, 4000, 3000}, Case{1280, 1024, 1280, 1024, 8000, 6000},
                        Case{640, 480, 0, 480, 0, 6000}}) {
    display.setSize(c.width, c.height, 16);
    float x = c.px, y = c.py;
    pixelsToGuiUnits(x, y);
    EXPECT_FLOAT_EQ(x, c.gx) << c.width;
    EXPECT_FLOAT_EQ(y, c.gy) << c.width;
    guiUnitsToPixels(x, y);
    EXPECT_FLOAT_EQ(x, c.px) << c.width;
    EXPECT_FLOAT_EQ(y, c.py) << c.width;
  }
  display.setSize(1280, 1024, 16);
  float width = 4.0f, unused = 0.0f;
  // 4 * 8000 / 1280 = 25.
  pixelsToGuiUnits(width, unused);
  EXPECT_FLOAT_EQ(width, 25.0f) << "a 4-pixel line width";
  // These two keep to 4:3 although the window is 5:4 at this point: 600 * 4 / 3 = 800.
  EXPECT_FLOAT_EQ(widthForHeight(600), 800.0f);
  EXPECT_FLOAT_EQ(heightForWidth(800), 600.0f);
}

TEST_F(GuiTest, TheTranslationStackKeepsItsLastElementAndPushesOnlyWhatItHas) {
  // The stack is empty until the process's first GUI pass; a test run
  // after one finds it holding one element or more.
  const int depth = guiTranslationDepth();
  if (depth == 0) {
    pushGuiTranslation();
    EXPECT_EQ(guiTranslationDepth(), 0) << "push on an empty stack";
    popGuiTranslation();
    EXPECT_EQ(guiTranslationDepth(), 0);
  }
  // Setting a translation also works on an empty stack and leaves an element to hold it, which the
  // depth check below relies on.
  setGuiTranslationX(10.0f);
  setGuiTranslationY(20.0f);
  const int base = guiTranslationDepth();
  ASSERT_GE(base, 1);
  pushGuiTranslation();
  // The pushed element starts as a copy of the one beneath, and translating adds to it: 10 + 5 and
  // 20 - 5 both give 15.
  translateGuiX(5.0f);
  translateGuiY(-5.0f);
  EXPECT_EQ(guiTranslationX(), 15.0f);
  EXPECT_EQ(guiTranslationY(), 15.0f);
  popGuiTranslation();
  EXPECT_EQ(guiTranslationX(), 10.0f);
  EXPECT_EQ(guiTranslationY(), 20.0f);
  for (int i = 0; i < base + 3; ++i) popGuiTranslation();
  EXPECT_EQ(guiTranslationDepth(), 1) << "the last element always stays";
}

TEST_F(GuiTest, EnteringAndLeavingGuiModeSwitchesTheOverlayStateInOrder) {
  // Known cache state: culling and blending on, depth testing on.
  enableGLCap(GL_CULL_FACE);
  enableGLCap(GL_BLEND);
  gl.clear();
  enterGuiMode();
  EXPECT_TRUE(guiModeActive);
  EXPECT_TRUE(drawAlphaImmediately);
  EXPECT_FALSE(LightManager::isVertexLightingEnabled());
  // Order matters, as each matrix call acts on the matrix selected last. The quarter turn about x
  // takes z to -y, so a GUI point at z = 6000 lands on y = -6000, the bottom edge of the
  // projection.
  const std::vector<std::string> entered = {
      glCall("glDisable", GL_CULL_FACE),
      glCall("glMatrixMode", GL_PROJECTION),
      "glLoadIdentity()",
      glCall("glOrtho", 0.0, 8000.0, -6000.0, 0.0, -600.0, 600.0),
      glCall("glRotatef", 90.0f, 1.0f, 0.0f, 0.0f),
      glCall("glMatrixMode", GL_MODELVIEW),
      "glPushMatrix()",
      "glLoadIdentity()",
      glCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
      glCall("glDisable", GL_DEPTH_TEST)};
  EXPECT_EQ(gl.calls(), entered) << "blending was already on, so the cache skips its glEnable";
  EXPECT_EQ(guiTranslationX(), 0.0f);
  EXPECT_EQ(guiTranslationY(), 0.0f);

  gl.clear();
  leaveGuiMode();
  EXPECT_FALSE(guiModeActive);
  EXPECT_FALSE(drawAlphaImmediately);
  EXPECT_TRUE(LightManager::isVertexLightingEnabled());
  // The world's camera sets its projection and leaves the model-view
  // matrix selected, so the pop needs no glMatrixMode of its own.
  const std::vector<std::string> left = {glCall("glMatrixMode", GL_PROJECTION), "glLoadIdentity()",
                                         "glMultMatrixf(ptr)",                  glCall("glMatrixMode", GL_MODELVIEW),
                                         glCall("glDisable", GL_BLEND),         glCall("glEnable", GL_DEPTH_TEST),
                                         "glPopMatrix()"};
  EXPECT_EQ(gl.calls(), left);
  gl.clear();
  // The cache lets a glEnable through only if it holds culling as off, so one recorded call proves
  // the state.
  enableGLCap(GL_CULL_FACE);
  EXPECT_EQ(gl.count("glEnable"), 1) << "culling stays off after leaving";
}

TEST_F(GuiTest, EnteringGuiModeFromAFreshStateEnablesBlending) {
  // Makes the cache hold blending as off, so entering has to issue the glEnable that the previous
  // test saw skipped.
  disableGLCap(GL_BLEND);
  gl.clear();
  enterGuiMode();
  const std::vector<std::string> blend = gl.callsNamed({"glEnable", "glBlendFunc"});
  EXPECT_EQ(blend, (std::vector<std::string>{glCall("glEnable", GL_BLEND),
                                             glCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}));
  leaveGuiMode();
}
