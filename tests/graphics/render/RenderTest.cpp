// The engine drawing into a real GL context: an SDL window on the X server
// (Xvfb under ctest, Mesa's software renderer), GL loaded by name through
// the shell's loader, pixels read back with glReadPixels and through the
// engine's screenshots. Every test skips, saying why, when no X server can
// be reached. Later engine work adds its scenes here.
#include "app/GLFunctions.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "TestWorld.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "graphics/Camera.h"
#include "graphics/CollisionHelper.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "util/GameFileReader.h"
#include "util/LooseGameFile.h"
#include "util/NamedValueTable.h"
#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Screenshot.h"
#include "graphics/StaticTexture.h"
#include "graphics/TextureManager.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 96;

class RenderHost : public graphics::EngineHost {
public:
  int getWindowWidth() const override { return kWidth; }
  int getWindowHeight() const override { return kHeight; }
  void printGLErrors(const std::string&) override {}
  void logMessage(const std::string& line) override { logged.push_back(line); }
  void* getProcAddress(const char* name) override { return getGLProcAddress(name); }
  std::vector<std::string> logged;
};

using Pixel = std::array<int, 3>;

class Render : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr) {
      sSkip = "no DISPLAY: no X server to draw on";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
      sSkip = std::string("SDL cannot reach the X server: ") + SDL_GetError();
      return;
    }
    if (SDL_GL_LoadLibrary("libGL.so.1") != 0) {
      sSkip = std::string("no GL library: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) {
      sSkip = std::string("no GL window: ") + SDL_GetError();
      return;
    }
    loadGLFunctions();
    // The window is mapped before anything is drawn: what is swapped onto
    // an unmapped window is gone.
    for (int i = 0; i < 20; ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
    sOpen = true;
  }
  static void TearDownTestSuite() {
    if (!sOpen) return;
    // The window and the GL library stay until the process ends: unloading
    // the library would hide where its caches were allocated.
    qvgl::clearGLFunctions();
    sOpen = false;
  }
  void SetUp() override {
    if (!sOpen) GTEST_SKIP() << sSkip;
    graphics::setEngineHost(&mHost);
    initGLState();
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
  }
  void TearDown() override { graphics::setEngineHost(nullptr); }

  // A pixel of the frame being drawn, from the lower-left corner.
  static Pixel drawnPixel(int x, int y) {
    unsigned char rgb[3] = {};
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glFinish();
    gl.glReadBuffer(GL_BACK);
    gl.glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
  }

  static void whiteSquareFacingX(float x, float y, float z) {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glColor3f(1, 1, 1);
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(x, y - 0.5f, z - 0.5f);
    gl.glVertex3f(x, y + 0.5f, z - 0.5f);
    gl.glVertex3f(x, y + 0.5f, z + 0.5f);
    gl.glVertex3f(x, y - 0.5f, z + 0.5f);
    gl.glEnd();
  }

  RenderHost mHost;
  static bool sOpen;
  static std::string sSkip;
};

bool Render::sOpen = false;
std::string Render::sSkip;

const Pixel kBlack = {0, 0, 0};
const Pixel kWhite = {255, 255, 255};
const Pixel kGreen = {0, 255, 0};
const Pixel kPink = {255, 128, 192};

}  // namespace

TEST_F(Render, TheMissingPicturePatternShowsInTheScreenshotWhereItBelongs) {
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  graphics::StaticTexture missing("textures/render-missing.tga");
  missing.cache();
  missing.bind();

  disableGLCap(GL_CULL_FACE);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glDisable(GL_DEPTH_TEST);
  gl.glColor3f(1, 1, 1);
  gl.glBegin(GL_QUADS);
  gl.glTexCoord2f(0, 0);
  gl.glVertex3f(-1, -1, 0);
  gl.glTexCoord2f(1, 0);
  gl.glVertex3f(1, -1, 0);
  gl.glTexCoord2f(1, 1);
  gl.glVertex3f(1, 1, 0);
  gl.glTexCoord2f(0, 1);
  gl.glVertex3f(-1, 1, 0);
  gl.glEnd();
  SDL_GL_SwapBuffers();  // the frame the player sees, as the series takes it
  takeScreenshot("render");
  ASSERT_EQ(mHost.logged, (std::vector<std::string>{"screenshot: render00.tga"}));

  ImageData shot;
  ASSERT_TRUE(Targa::readFromFile((qvtest::prefsDir() + "/render00.tga").c_str(), shot));
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  auto at = [&shot](int x, int y) {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    shot.getRGB(x, y, r, g, b, a);  // rows from the bottom, as GL reads them
    return Pixel{r, g, b};
  };
  // The texture's first row is the picture's bottom: green at the lower
  // left and upper right, pink in the other two quadrants.
  EXPECT_EQ(at(kWidth / 4, kHeight / 4), kGreen);
  EXPECT_EQ(at(3 * kWidth / 4, 3 * kHeight / 4), kGreen);
  EXPECT_EQ(at(3 * kWidth / 4, kHeight / 4), kPink);
  EXPECT_EQ(at(kWidth / 4, 3 * kHeight / 4), kPink);
  missing.uncache();
}

TEST_F(Render, TheDefaultCameraLooksAlongXWithYToTheLeft) {
  disableGLCap(GL_TEXTURE_2D);
  disableGLCap(GL_CULL_FACE);
  Camera camera;
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.apply();
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glLoadMatrixf(getViewMatrix().getData());

  whiteSquareFacingX(-10, 0, 0);  // behind the eye
  EXPECT_EQ(drawnPixel(kWidth / 2, kHeight / 2), kBlack);
  whiteSquareFacingX(10, 2, 0);  // 2 to the left at 10 ahead
  EXPECT_EQ(drawnPixel(kWidth / 2, kHeight / 2), kBlack);
  EXPECT_EQ(drawnPixel(41, kHeight / 2), kWhite);
  EXPECT_EQ(drawnPixel(kWidth - 41, kHeight / 2), kBlack);
  whiteSquareFacingX(10, 0, 0);
  EXPECT_EQ(drawnPixel(kWidth / 2, kHeight / 2), kWhite);
  EXPECT_EQ(drawnPixel(kWidth / 2, kHeight / 2 + 10), kBlack) << "a square of one unit at 10";
  enableGLCap(GL_TEXTURE_2D);
}

// The demo beacon from the game folder, drawn unlit from a camera 5 away:
// the structure is turned so that the turret's arm reaches to the right at
// eye height. Half a second of keyframes (15 frames, a quarter turn) swings
// the arm round to point along the line of sight, and its old place at the
// right is empty.
TEST_F(Render, TheDemoBeaconsArmTurnsWithItsKeyframes) {
  const std::string game = qvtest::gameDir();
  for (const char* file : {"models/demo/beacon.cob", "textures/beacon_metal.tga", "textures/white.tga",
                           "textures/beacon_a00.tga", "textures/beacon_a01.tga", "textures/beacon_a02.tga",
                           "textures/beacon_a03.tga"})
    AssetTree::getInstance()->insert(file, new FilesystemFile(game + "/" + file));
  GameFileReader::Opener saved = GameFileReader::setOpener(
      [game](const std::string& name) { return std::make_unique<LooseGameFile>(game, name); });
  namedFlags().set("haveOpenGLContext", true);
  namedFlags().set("drawAlphaGeometry", true);
  TestWorld world;
  graphics::Structure beacon;
  ASSERT_TRUE(Parser::load("models/demo/beacon.cob", beacon, nullptr));
  GameFileReader::setOpener(saved);
  ASSERT_FALSE(world.helpers.empty());

  Camera camera;
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.setNearClip(1);
  const math::Position place(5, 0, -1.3f, math::Vector(0, -1, 0), math::Vector(0, 0, 1));
  auto drawFrame = [&]() {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    enableGLCap(GL_DEPTH_TEST);
    setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    setMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    setCameraMatrix(math::Matrix4());
    camera.apply();
    nextMatrixFrame();
    LightManager::disableVertexLighting();
    beacon.placeAt(place);
    beacon.draw();
    LightManager::enableVertexLighting();
  };
  auto lit = [](const Pixel& p) { return p[0] + p[1] + p[2] > 60; };
  // QV_RENDER_DUMP=stem writes the frames as stem-before.ppm, stem-after.ppm.
  auto dumpFrame = [](const char* which) {
    const char* stem = std::getenv("QV_RENDER_DUMP");
    if (stem == nullptr) return;
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    graphics::glCalls().glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (FILE* f = std::fopen((std::string(stem) + "-" + which + ".ppm").c_str(), "wb")) {
      std::fprintf(f, "P6 %d %d 255\n", kWidth, kHeight);
      std::fwrite(rgb.data(), 1, rgb.size(), f);
      std::fclose(f);
    }
  };
  const int armX = kWidth / 2 + 30, armY = kHeight / 2;
  drawFrame();
  EXPECT_TRUE(lit(drawnPixel(kWidth / 2, armY))) << "the column";
  const Pixel before = drawnPixel(armX, armY);
  EXPECT_TRUE(lit(before)) << before[0] << " " << before[1] << " " << before[2];
  EXPECT_GT(before[0], before[1] + 60) << "the arm is red";
  dumpFrame("before");

  for (auto& helper : world.helpers) helper->update(0.5);
  drawFrame();
  const Pixel after = drawnPixel(armX, armY);
  EXPECT_FALSE(lit(after)) << "the arm's old place is empty: " << after[0] << " " << after[1] << " " << after[2];
  EXPECT_TRUE(lit(drawnPixel(kWidth / 2, armY))) << "the column stays";
  dumpFrame("after");
  namedFlags().set("haveOpenGLContext", false);
}
