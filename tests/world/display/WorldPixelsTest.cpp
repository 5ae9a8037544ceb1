// The world's draw passes into a real 400 by 300 window (Xvfb under ctest,
// Mesa's software renderer): the world camera at the origin looking along
// +X sees the line primitive of a pooled object ten units ahead, across the
// middle of the picture. Skips when no X server answers.

#include "FakeDisplay.h"
#include "app/GLFunctions.h"
#include "app/StartupValues.h"
#include "graphics/GLCalls.h"
#include "support/TargaFiles.h"
#include "graphics/GLState.h"
#include "util/Line2D.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Bottom-up RGBA pixels read back from the window.
class Picture {
public:
  Picture() : mRgba(static_cast<size_t>(kWidth) * kHeight * 4) {
    graphics::glCalls().glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, mRgba.data());
  }
  // The brightest channel of the pixel (x, y) counted from the top-left.
  int at(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return std::max({mRgba[i], mRgba[i + 1], mRgba[i + 2]});
  }
  // How many pixels of the row are lit.
  int litInRow(int y) const {
    int lit = 0;
    for (int x = 0; x < kWidth; ++x) lit += at(x, y) > 128;
    return lit;
  }
  // Written beside the test for a person to look at.
  void keep(const std::string& name) const { qvtest::keepPicture(mRgba, kWidth, kHeight, name); }

private:
  std::vector<uint8_t> mRgba;
};

class WorldPixels : public testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set (run under scripts/with-xvfb)";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X server answers: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ASSERT_NE(SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    loadGLFunctions();
    initGLState();
    registerDebugFlags();
    display.setSize(kWidth, kHeight, 24);
    Camera camera;
    camera.setPosition(math::Position(math::Point(0, 0, 0), math::Vector::FORWARD, math::Vector::UP));
    camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
    World::getInstance()->setCamera(camera);
  }
  // The window stays for the process, as the game's does.
  void TearDown() override { World::Free(); }
  // One frame: black, the world camera, plain white lines, the world.
  static void drawFrame() {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    World::getInstance()->getCamera().apply();
    // Lines are drawn in the frame they are given: the world's.
    gl.glLoadMatrixf(getViewMatrix().getData());
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glColor3ub(255, 255, 255);
    World::getInstance()->DrawObjects();
    gl.glFinish();
  }
  FakeDisplay display;
};

}  // namespace

TEST_F(WorldPixels, APooledObjectAheadOfTheCameraIsDrawnAcrossTheMiddle) {
  Visible* object = new Visible;
  // A line primitive is drawn where its points lie.
  object->setPrimitiveActiveState(object->addLine(math::Line2D(math::Point(10, -2, 0), math::Point(10, 2, 0), 1), nullptr),
                                  true);
  object->setPosition(math::Position(math::Point(10, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  ASSERT_NE(RegisterVisible(object), 0);
  object->updateCollisionArea();
  drawFrame();
  const Picture drawn;
  drawn.keep("world-line.tga");
  EXPECT_GT(drawn.litInRow(kHeight / 2) + drawn.litInRow(kHeight / 2 - 1), 50) << "the line across the middle";
  EXPECT_EQ(drawn.litInRow(kHeight / 4), 0) << "nothing above it";
  EXPECT_GT(drawn.at(kWidth / 2, kHeight / 2) + drawn.at(kWidth / 2, kHeight / 2 - 1), 128);

  object->setActive(false);
  drawFrame();
  const Picture hidden;
  EXPECT_EQ(hidden.litInRow(kHeight / 2) + hidden.litInRow(kHeight / 2 - 1), 0) << "an inactive object is not drawn";
}
