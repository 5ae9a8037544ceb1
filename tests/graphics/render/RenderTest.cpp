// The engine drawing into a real GL context: an SDL window on the X server
// (Xvfb under ctest, Mesa's software renderer), GL loaded by name through
// the shell's loader, pixels read back with glReadPixels and through the
// engine's screenshots. Every test skips, saying why, when no X server can
// be reached. Later engine work adds its scenes here; the scene of a lit
// cube checks meshes, their lighting, shadows, the deferred pass and the
// debug outline together.
#include "TestModels.h"
#include "TestWorld.h"
#include "app/GLFunctions.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/BatchGeometry.h"
#include "graphics/Camera.h"
#include "graphics/CollisionHelper.h"
#include "graphics/DebugDrawing.h"
#include "graphics/EngineHost.h"
#include "graphics/FlatUglyShadow.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/Parser.h"
#include "graphics/Screenshot.h"
#include "graphics/StaticTexture.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "support/LogCapture.h"
#include "support/TargaFiles.h"
#include "support/TestHome.h"
#include "TestClock.h"
#include "TestWorld.h"
#include "PortalWalk.h"
#include "RoomFileFixtures.h"
#include "graphics/Cone2DPrimitive.h"
#include "graphics/VisualProperties.h"
#include "graphics/OpenGLDrawer.h"
#include "util/LooseFileOpener.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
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
    graphics::EngineHost::install(&mHost);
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
  // The next test's initGLState trusts GL to be in the caches' start state:
  // put back what a test changed through them.
  void TearDown() override {
    if (sOpen) {
      disableGLCap(GL_CULL_FACE);
      disableGLCap(GL_BLEND);
      enableGLCap(GL_TEXTURE_2D);
      for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
        disableGLClientState(array);
      }
    }
    graphics::EngineHost::install(nullptr);
  }

public:
  // A pixel of the frame being drawn, from the lower-left corner.
  static Pixel readPixel(int x, int y) { return drawnPixel(x, y); }

protected:
  static Pixel drawnPixel(int x, int y) {
    unsigned char rgb[3] = {};
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glFinish();
    gl.glReadBuffer(GL_BACK);
    gl.glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
  }

  // The frame as a binary PPM file, top row first, for looking at it.
  static void writeFrame(const std::string& path) {
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glFinish();
    gl.glReadBuffer(GL_BACK);
    gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
      std::fprintf(out, "P6 %d %d 255\n", kWidth, kHeight);
      for (int y = kHeight - 1; y >= 0; --y) std::fwrite(&rgb[static_cast<size_t>(y) * kWidth * 3], 1, kWidth * 3, out);
      std::fclose(out);
    }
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

// A cleared frame with depth testing, identity matrices and the camera's
// view applied, as the engine begins each frame it draws.
void beginCameraFrame(Camera& camera) {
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
}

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

TEST_F(Render, AnAdditiveFountainBrightensWhatLiesAboveItsSourceOnly) {
  TestClock clock;
  TestWorld world;
  world.camera.setPosition(math::Position(math::Point(-10, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  world.camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  world.camera.setNearClip(1);
  qvtest::fileTargaOfColour("textures/render-spark.tga", 8, 8, {255, 255, 255});
  std::srand(3);
  ParticleSystemManager& registry = *ParticleSystemManager::getInstance();
  registry.clear();
  // Thrown up at 8 and pulled down at 20: they would fall below the floor
  // after 0.8 s without the killer.
  ParticleSystem* fountain = registry.create(
      GravityMover(-20), FloorKiller(0), FountainGenerator(math::Position(), 0.2f, math::Vector(0, 0, 8), 200, 0.3f),
      OpenGLDrawer("render-spark.tga", GL_SRC_ALPHA, GL_ONE), DefaultForger());
  ASSERT_NE(fountain, nullptr);
  graphics::GLCalls& gl = graphics::glCalls();
  const float dark = 0.1f;
  for (int frame = 0; frame < 48; ++frame) {
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    world.camera.apply();
    gl.glLoadMatrixf(getViewMatrix().getData());
    // The dark floor and wall behind the fountain.
    disableGLCap(GL_TEXTURE_2D);
    disableGLCap(GL_BLEND);
    disableGLCap(GL_CULL_FACE);
    gl.glColor3f(dark, dark, dark);
    gl.glBegin(GL_QUADS);
    gl.glVertex3f(5, -20, -20);
    gl.glVertex3f(5, 20, -20);
    gl.glVertex3f(5, 20, 20);
    gl.glVertex3f(5, -20, 20);
    gl.glEnd();
    enableGLCap(GL_TEXTURE_2D);
    clock.step();
    registry.updateAll();
  }
  EXPECT_GT(fountain->getNumParticles(), 50);
  for (int i = 0; i < fountain->getNumParticles(); ++i) EXPECT_GE(fountain->getParticles()[i].position.z, 0.0f);
  // Centre row: height 0 at 10 ahead; a unit up is about 11 rows.
  const Pixel above = drawnPixel(kWidth / 2, kHeight / 2 + 8);
  const Pixel below = drawnPixel(kWidth / 2, kHeight / 2 - 12);
  const Pixel aside = drawnPixel(kWidth / 2 + 40, kHeight / 2 + 8);
  EXPECT_GT(above[0], 200) << "sparks add up over the dark wall";
  EXPECT_NEAR(below[0], 25, 2) << "nothing below the floor";
  EXPECT_NEAR(aside[0], 25, 2);
  if (const char* shot = std::getenv("QV_RENDER_SHOT")) writeFrame(shot);
  registry.clear();
  disableGLCap(GL_BLEND);
}

namespace {

// The source of a red wall x = x0 over y 0..100, z 0..40 facing -X, with
// the doorway (y 40..60, z 0..20) left open.
std::string wallWithDoorwaySource(float x0) {
  std::string text = "  mesh wall {\n";
  const float ys[] = {0, 40, 60, 100};
  const float zs[] = {0, 20, 40};
  for (float z : zs) {
    for (float y : ys) text += "    vertex " + roomfiles::num(x0) + " " + roomfiles::num(y) + " " + roomfiles::num(z) + "\n";
  }
  text += "    uv 0 0\n";
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 0 && col == 1) continue;  // the doorway
      const int a = row * 4 + col;
      text += "    face " + std::to_string(a) + "/0 " + std::to_string(a + 4) + "/0 " + std::to_string(a + 5) + "/0 " +
              std::to_string(a + 1) + "/0\n";
    }
  }
  return text + "    texture white.tga\n    color 1 0 0\n  }\n";
}

// Files the game's textures of the names for the model reader.
void fileGameTextures(std::initializer_list<const char*> names) {
  const std::string game = qvtest::gameDir();
  for (const char* name : names) {
    const std::string file = std::string("textures/") + name;
    AssetTree::getInstance()->insert(file, new FilesystemFile(game + "/" + file));
  }
}

}  // namespace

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
  LooseFileOpener opener(game);
  GameFileOpener* const saved = GameFileOpener::install(&opener);
  namedFlags().set("haveOpenGLContext", true);
  namedFlags().set("drawAlphaGeometry", true);
  TestWorld world;
  graphics::Structure beacon;
  ASSERT_TRUE(Parser::load("models/demo/beacon.cob", beacon, nullptr));
  GameFileOpener::install(saved);
  ASSERT_FALSE(world.helpers.empty());

  Camera camera;
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.setNearClip(1);
  const math::Position place(5, 0, -1.3f, math::Vector(0, -1, 0), math::Vector(0, 0, 1));
  auto drawFrame = [&]() {
    beginCameraFrame(camera);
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

namespace {

// Where a world point shows in the window, through the current view and
// projection (pixels from the lower-left corner).
std::array<int, 2> pixelOf(math::Point p) {
  getViewMatrix().transformPoint(p);
  float proj[16];
  graphics::glCalls().glGetFloatv(GL_PROJECTION_MATRIX, proj);
  const float clip[4] = {proj[0] * p.x + proj[4] * p.y + proj[8] * p.z + proj[12],
                         proj[1] * p.x + proj[5] * p.y + proj[9] * p.z + proj[13],
                         proj[2] * p.x + proj[6] * p.y + proj[10] * p.z + proj[14],
                         proj[3] * p.x + proj[7] * p.y + proj[11] * p.z + proj[15]};
  const float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
  return {static_cast<int>((nx + 1.0f) * 0.5f * kWidth), static_cast<int>((ny + 1.0f) * 0.5f * kHeight)};
}

Pixel pixelAt(const math::Point& p) {
  const std::array<int, 2> at = pixelOf(p);
  return Render::readPixel(at[0], at[1]);
}

// A light of the lights' list for "no arena", placed in the world.
void placeLight(LightHandle& light, int type, const Color& color, const math::Position& place) {
  light.setType(type);
  light.setColor(color);
  light.createRecord();
  light.setLocalMatrix(math::Matrix4(place));
  light.computeWorldMatrix(math::Matrix4());
}

void expectGrey(const Pixel& pixel, int level, const std::string& what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[static_cast<size_t>(c)], level, 3) << what << " channel " << c;
}

}  // namespace

// Two rooms read from model files, joined through a doorway by a portal,
// drawn unlit by their own drawing after the portal walk: the camera in
// the first room looks through the doorway at the second room's green back
// wall, which is gone (the clear colour) once the portal is shut.
TEST_F(Render, ADoorwayShowsTheNextRoomOnlyWhileItsPortalIsOpen) {
  qvtest::LogCapture quiet("e");
  fileGameTextures({"white.tga"});
  namedFlags().set("haveOpenGLContext", true);
  PortalWalk walk;
  walk.addRoom(roomfiles::loaded(roomfiles::roomSource("AA", 0, 4, 4, wallWithDoorwaySource(100))));
  const std::string back = roomfiles::quadMesh("back", {{200, 0, 0}, {200, 0, 40}, {200, 100, 40}, {200, 100, 0}},
                                               "0 1 0");
  walk.addRoom(roomfiles::loaded(roomfiles::roomSource("BB", 100, 4, 4, back)));
  walk.join(0, 1, roomfiles::portal(roomfiles::doorwaySource("P_AA_BB_1", 100)));

  Camera camera;
  camera.setPosition(math::Position(math::Point(50, 50, 10), math::Vector::FORWARD, math::Vector::UP));
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.setNearClip(1);
  auto frame = [&] {
    beginCameraFrame(camera);
    walk.run(camera);
    LightManager::disableVertexLighting();
    for (Room& room : walk.rooms) room.draw(camera);
    LightManager::enableVertexLighting();
  };
  auto near = [](const Pixel& p, const Pixel& want) {
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(p[c] - want[c]) > 6) return false;
    return true;
  };
  const Pixel kRed = {255, 0, 0};
  frame();
  if (const char* shot = std::getenv("QV_RENDER_SHOT")) writeFrame(std::string(shot) + ".open.ppm");
  EXPECT_TRUE(near(drawnPixel(kWidth / 2, kHeight / 2), kGreen)) << "the back wall of the next room";
  EXPECT_TRUE(near(drawnPixel(10, kHeight / 2), kRed)) << "the wall beside the doorway";
  walk.portals[0].setOpen(false);
  frame();
  if (const char* shot = std::getenv("QV_RENDER_SHOT")) writeFrame(std::string(shot) + ".closed.ppm");
  EXPECT_EQ(drawnPixel(kWidth / 2, kHeight / 2), kBlack) << "the clear colour";
  EXPECT_TRUE(near(drawnPixel(10, kHeight / 2), kRed));
  namedFlags().set("haveOpenGLContext", false);
}

TEST_F(Render, ALitCubeWithItsShadowAPaneAndItsDebugBox) {
  namedFlags().set("haveOpenGLContext", true);
  namedFlags().set("drawAlphaGeometry", true);
  qvtest::fileTargaOfColour("textures/render-white.tga", 4, 4, {255, 255, 255});
  const int white = testmodels::material("render-white.tga", Color(255, 255, 255, 255), 'f');
  const int glass = testmodels::material("render-white.tga", Color(255, 0, 0, 128), 'f');

  // Ambient 0.2 and one directional light of byte 16 shining along
  // (1, 0, -1) / sqrt(2); no arena, so the lights of "no room" apply.
  LightManager::setAmbient(0.2f, 0.2f, 0.2f, 1.0f);
  LightManager::enableVertexLighting();
  LightManager::setCurrentRoom(-1);
  LightHandle sun;
  placeLight(sun, LightHandle::kDirectional, Color(16, 16, 16, 255),
             math::Position(math::Point(), math::Vector(0, 1, 0), math::Vector(1, 0, -1)));
  LightManager::updateAll();
  LightManager::assignLightsToRooms();

  const math::Point eye(2.5f, -5.5f, 3.5f);
  const math::Point front(0.1f, -0.5f, 0.5f);  // on the cube's -y face, behind the pane
  graphics::Structure ground;
  graphics::Model floor = testmodels::floorQuad("ground", -4, -4, 4, 4, 0, white);
  floor.checkNonFlat();
  ground.addSubModel(floor);
  graphics::Structure scene;
  graphics::Group cube("cube");
  cube.addSubModel(testmodels::box("crate", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}, white));
  cube.checkNonFlat();
  scene.addSubGroup(cube);
  // The pane stands across the line of sight to that point, at y = -1.5.
  const float t = (-1.5f - eye.y) / (front.y - eye.y);
  const math::Point c(eye.x + t * (front.x - eye.x), -1.5f, eye.z + t * (front.z - eye.z));
  const math::Point paneCorners[4] = {
      {c.x - 0.3f, c.y, c.z - 0.2f}, {c.x + 0.3f, c.y, c.z - 0.2f}, {c.x + 0.3f, c.y, c.z + 0.2f}, {c.x - 0.3f, c.y, c.z + 0.2f}};
  scene.addSubModel(testmodels::quad("pane", paneCorners, glass));
  for (graphics::Structure* s : {&ground, &scene}) {
    s->updateBounds();
    s->placeAt(math::Position());
    s->updateBox(false);
  }
  ASSERT_TRUE(ground.getSubModels()[0].isFlat());

  Camera camera;
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.setNearClip(0.1f);
  camera.setFarClip(100.0f);
  camera.setPosition(math::Position(eye, math::Vector(eye, math::Point(0.2f, 0, 0.3f)), math::Vector(0, 0, 1)));
  setCameraMatrix(math::Matrix4());
  camera.apply();
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The ground first (flat: no depth writes), its shadow, then the cube.
  ground.draw();
  gl.glLoadIdentity();
  FlatUglyShadow().draw({&scene.getSubGroups()[0]});
  scene.draw();  // the pane is blended: queued
  EXPECT_EQ(getNumQueuedAlphaModels(), 1);

  const math::Point top(0, 0, 1), side(0.5f, 0, 0.5f);
  const Pixel frontBefore = pixelAt(front);
  expectGrey(pixelAt(top), 141, "the top: ambient and the light");
  expectGrey(pixelAt(side), 51, "the +x face: ambient only");
  // The shadow reaches 0.4 of the cube's height beyond its +x face.
  expectGrey(pixelAt(math::Point(0.7f, -0.3f, 0)), 0, "the shadow on the +x side");
  expectGrey(pixelAt(math::Point(-0.7f, -0.3f, 0)), 141, "the lit ground on the -x side");
  expectGrey(pixelAt(math::Point(1.1f, -0.3f, 0)), 141, "the ground beyond the shadow");

  LightManager::disableVertexLighting();  // the pane in its own colour
  drawAlphaGeometry();
  LightManager::enableVertexLighting();
  const Pixel frontAfter = pixelAt(front);
  const float a = 128.0f / 255.0f;
  EXPECT_NEAR(frontAfter[0], a * 255 + (1 - a) * frontBefore[0], 3);
  EXPECT_NEAR(frontAfter[1], (1 - a) * frontBefore[1], 3);
  EXPECT_NEAR(frontAfter[2], (1 - a) * frontBefore[2], 3);
  EXPECT_EQ(getNumQueuedAlphaModels(), 0);

  drawBoundingBox(scene.getSubGroups()[0].getSubModels()[0].getBox(), Color(0, 255, 0));
  // The outline runs through the middle of the +x face; look at it and a
  // pixel to either side.
  const std::array<int, 2> onLine = pixelOf(math::Point(0.5f, 0.25f, 0.5f));
  bool green = false;
  for (int dx = -1; dx <= 1 && !green; ++dx) {
    for (int dy = -1; dy <= 1 && !green; ++dy) {
      const Pixel p = readPixel(onLine[0] + dx, onLine[1] + dy);
      green = p[0] < 40 && p[1] > 200 && p[2] < 40;
    }
  }
  EXPECT_TRUE(green) << "the debug box's outline";
  enableGLCap(GL_DEPTH_TEST);
  namedFlags().set("haveOpenGLContext", false);
}

TEST_F(Render, AFilledConeShowsItsStartColourThenItsEndColour) {
  Camera camera;
  // From above, looking down with +X up the window.
  camera.setPosition(math::Position(math::Point(2, 0, 20), math::Vector(0, 0, -1), math::Vector(1, 0, 0)));
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.setNearClip(1);
  Cone2DPrimitive cone(math::Cone2D(90, 0, 5, 24));
  VisualProperties properties;
  properties.setMode(4);
  properties.setFadeTime(2);
  properties.setStartColor(Color(255, 0, 0, 255));
  properties.setEndColor(Color(0, 0, 255, 255));
  cone.setVisualProperties(properties);
  cone.placeAt(math::Position());
  cone.setActive(true);
  graphics::GLCalls& gl = graphics::glCalls();
  auto frame = [&] {
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    camera.apply();
    gl.glLoadMatrixf(getViewMatrix().getData());
    cone.draw();
  };
  frame();
  if (const char* shot = std::getenv("QV_RENDER_SHOT")) writeFrame(std::string(shot) + ".cone.ppm");
  EXPECT_EQ(pixelAt(math::Point(2.5f, 0, 0)), (Pixel{255, 0, 0})) << "the start colour inside the cone";
  EXPECT_EQ(pixelAt(math::Point(1.5f, 2.4f, 0)), kBlack) << "outside the 90 degrees";
  EXPECT_EQ(pixelAt(math::Point(-1.0f, 0, 0)), kBlack) << "behind the apex";
  cone.update(2.1f);
  EXPECT_TRUE(cone.isActive()) << "back and forth: it stays on";
  frame();
  EXPECT_EQ(pixelAt(math::Point(2.5f, 0, 0)), (Pixel{0, 0, 255})) << "the end colour once the fade time has passed";
}

namespace {

// The whole frame, RGB, bottom row first.
std::vector<unsigned char> wholeFrame() {
  std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glFinish();
  gl.glReadBuffer(GL_BACK);
  gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// The largest difference of one channel between two frames, and how many
// channels differ by more than the tolerance.
std::pair<int, int> frameDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                    int tolerance) {
  int worst = 0;
  int over = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    worst = std::max(worst, d);
    over += d > tolerance;
  }
  return {worst, over};
}

}  // namespace

// Every model of the game folder, lit by the ambient, a directional and a
// positional light, with its flat shadow on the ground, drawn opaque and
// faded to half (the deferred, blended pass), face by face and batched:
// the two frames agree within 2 in every channel of every pixel.
TEST_F(Render, EveryShippedModelLooksTheSameBatchedAsFaceByFace) {
  namespace fs = std::filesystem;
  const std::string game = qvtest::gameDir();
  std::vector<std::string> models;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = fs::relative(entry.path(), game).generic_string();
    if (file.rfind("textures/", 0) == 0 || file.rfind("models/", 0) == 0)
      AssetTree::getInstance()->insert(file, new FilesystemFile(entry.path().string()));
    if (file.rfind("models/", 0) == 0 && entry.path().extension() == ".cob") models.push_back(file);
  }
  std::sort(models.begin(), models.end());
  ASSERT_GE(models.size(), 10u) << "the game folder's models";
  LooseFileOpener opener(game);
  GameFileOpener* const saved = GameFileOpener::install(&opener);
  namedFlags().set("haveOpenGLContext", true);
  namedFlags().set("drawAlphaGeometry", true);
  TestWorld world;

  LightManager::setAmbient(0.25f, 0.25f, 0.25f, 1.0f);
  LightManager::enableVertexLighting();
  LightManager::setCurrentRoom(-1);
  LightHandle sun;
  placeLight(sun, LightHandle::kDirectional, Color(120, 110, 100, 255),
             math::Position(math::Point(), math::Vector(0, 1, 0), math::Vector(1, 0.5f, -1)));
  LightHandle lamp;
  placeLight(lamp, LightHandle::kPositional, Color(90, 120, 160, 255),
             math::Position(math::Point(-2, -3, 4), math::Vector(0, 1, 0), math::Vector(0, 0, 1)));
  LightManager::updateAll();
  LightManager::assignLightsToRooms();

  graphics::GLCalls& gl = graphics::glCalls();
  int shown = 0;  // frames the model showed in
  for (const std::string& file : models) {
    SCOPED_TRACE(file);
    graphics::Structure model;
    ASSERT_TRUE(Parser::load(file, model, nullptr));
    model.updateBounds();
    model.placeAt(math::Position());
    model.updateBox(false);
    const math::Box& box = model.getBox();
    const float reach = std::max(box.radius, 0.1f);
    math::Vector toEye(1.0f, -1.3f, 0.8f);
    toEye.normalize();
    toEye *= 2.2f * reach;
    const math::Point eye = box.center + toEye;
    Camera camera;
    camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
    camera.setNearClip(0.05f * reach);
    camera.setFarClip(10.0f * reach);
    camera.setPosition(math::Position(eye, math::Vector(eye, box.center), math::Vector(0, 0, 1)));
    for (const float alpha : {1.0f, 0.5f}) {
      std::vector<unsigned char> frames[2];
      for (const bool perFace : {true, false}) {
        graphics::setPerFaceDrawing(perFace);
        beginCameraFrame(camera);
        model.setAlpha(alpha);
        model.draw();
        gl.glLoadIdentity();
        FlatUglyShadow().draw({&model});
        drawAlphaGeometry();
        frames[perFace ? 0 : 1] = wholeFrame();
      }
      graphics::setPerFaceDrawing(false);
      const auto [worst, over] = frameDifference(frames[0], frames[1], 2);
      EXPECT_LE(worst, 2) << "at alpha " << alpha << ": " << over << " channels differ by more than 2";
      if (worst > 2) {
        if (const char* shot = std::getenv("QV_RENDER_SHOT")) {
          for (int i = 0; i < 2; ++i) {
            const std::string path = std::string(shot) + "." + fs::path(file).stem().string() + (i ? ".batched" : ".per-face") + ".ppm";
            if (FILE* out = std::fopen(path.c_str(), "wb")) {
              std::fprintf(out, "P6 %d %d 255\n", kWidth, kHeight);
              for (int y = kHeight - 1; y >= 0; --y) std::fwrite(&frames[i][static_cast<size_t>(y) * kWidth * 3], 1, kWidth * 3, out);
              std::fclose(out);
            }
          }
        }
      }
      if (std::count(frames[0].begin(), frames[0].end(), 0) != static_cast<long>(frames[0].size())) ++shown;
    }
  }
  EXPECT_GE(shown, 2 * (static_cast<int>(models.size()) - 1)) << "every model shows but the invisible portals";
  GameFileOpener::install(saved);
  namedFlags().set("haveOpenGLContext", false);
  namedFlags().set("drawAlphaGeometry", false);
}
