// The game's arena drawn for real into a 640 by 480 window (Xvfb under
// ctest, Mesa's software renderer) as the game frame draws it: the world,
// with the sky box around the camera where the world leaves the frame
// open. From the hall's south-west corner the
// camera looks over the floor to the far walls with the sky above them;
// from high above the hall it sees the corridor and the dock beyond.
// Skips when no X server answers.

#include "ArenaFolder.h"
#include "FakeDisplay.h"

#include "app/GLFunctions.h"
#include "app/GameFrameDrawer.h"
#include "app/GameState.h"
#include "app/StartupValues.h"
#include "graphics/BatchGeometry.h"
#include "graphics/GLCalls.h"
#include "support/TargaFiles.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "util/NamedValueTable.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "graphics/VisualProperties.h"
#include "world/Moving.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The clear colour: whatever still shows it was drawn by nothing.
constexpr std::array<int, 3> kClear = {255, 0, 255};

using Rgb = std::array<int, 3>;

// Bottom-up RGBA pixels read back from the window.
class Picture {
public:
  Picture() : mRgba(static_cast<size_t>(kWidth) * kHeight * 4) {
    graphics::glCalls().glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, mRgba.data());
  }
  // The pixel (x, y) counted from the top-left.
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {mRgba[i], mRgba[i + 1], mRgba[i + 2]};
  }
  // The mean colour of a rectangle given in fractions of the picture.
  Rgb mean(float x0, float y0, float x1, float y1) const {
    long sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = static_cast<int>(y0 * kHeight); y < static_cast<int>(y1 * kHeight); ++y) {
      for (int x = static_cast<int>(x0 * kWidth); x < static_cast<int>(x1 * kWidth); ++x) {
        const Rgb c = at(x, y);
        for (int k = 0; k < 3; ++k) sum[k] += c[static_cast<size_t>(k)];
        ++count;
      }
    }
    Rgb m{};
    for (int k = 0; k < 3; ++k) m[static_cast<size_t>(k)] = static_cast<int>(sum[k] / std::max(count, 1L));
    return m;
  }
  // How many pixels still show the clear colour.
  int cleared() const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) n += near(at(x, y), kClear, 8);
    }
    return n;
  }
  static bool near(const Rgb& a, const Rgb& b, int tolerance) {
    for (size_t k = 0; k < 3; ++k) {
      if (std::abs(a[k] - b[k]) > tolerance) return false;
    }
    return true;
  }
  // The largest difference of a channel between two pictures; differing
  // counts the pixels more than 2 apart.
  static int worstDifference(const Picture& a, const Picture& b, int& differing) {
    int worst = 0;
    differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb p = a.at(x, y), q = b.at(x, y);
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(p[k] - q[k]));
        worst = std::max(worst, d);
        differing += d > 2;
      }
    }
    return worst;
  }
  // Written beside the test for a person to look at.
  void keep(const std::string& name) const { qvtest::keepPicture(mRgba, kWidth, kHeight, name); }

private:
  std::vector<uint8_t> mRgba;
};

std::string show(const Rgb& c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// The colour of the sky: a clear blue.
bool blue(const Rgb& c) { return c[2] > 180 && c[2] > c[0] + 40 && c[2] > c[1] + 10; }

// Brighter than the dark: some channel well above black.
bool lit(const Rgb& c) { return *std::max_element(c.begin(), c.end()) > 40; }

class ArenaPixels : public testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set (run under scripts/with-xvfb)";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X server answers: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    ASSERT_NE(SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    loadGLFunctions();
    initGLState();
    registerDebugFlags();
    namedFlags().set("haveOpenGLContext", true);
    display.setSize(kWidth, kHeight, 24);
    mFolder = std::make_unique<arenatest::ArenaFolder>();
    ASSERT_NE(World::getInstance()->loadArena(arenatest::kScenario), 0);
  }
  void TearDown() override {
    World::Free();
    ObjectPool::cleanup();
    mFolder.reset();
  }
  // The camera at the eye, looking at the point, as the game sets it up.
  static void look(const math::Point& eye, const math::Point& at) {
    math::Vector forward(at.x - eye.x, at.y - eye.y, at.z - eye.z);
    forward.normalizeSafe();
    Camera camera(math::Position(eye, forward, math::Vector::UP), math::Vector::UP, 55.0f,
                  static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f, static_cast<float>(kWidth),
                  static_cast<float>(kHeight));
    World::getInstance()->setCamera(camera);
  }
  // One frame in the game frame's order: lights to their rooms, then the
  // sky box and the world as the game draws them, or (skyFirst) the sky box
  // without depth under the whole world, the order whose picture the game's
  // must give.
  static void drawFrame(bool skyFirst = false) {
    graphics::GLCalls& gl = graphics::glCalls();
    LightManager::updateAll();
    LightManager::assignLightsToRooms();
    enableGLCap(GL_CULL_FACE);
    enableGLCap(GL_DEPTH_TEST);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    World::getInstance()->getCamera().apply();
    gl.glMatrixMode(GL_MODELVIEW);
    if (skyFirst) {
      drawSkybox();
      World::getInstance()->DrawObjects();
    } else {
      drawScene();
    }
    gl.glFinish();
  }

  FakeDisplay display;
  std::unique_ptr<arenatest::ArenaFolder> mFolder;
};

}  // namespace

TEST_F(ArenaPixels, TheHallIsLitUnderTheSky) {
  look(math::Point(-28, -18, 5), math::Point(20, 10, 2));
  drawFrame();
  const Picture hall;
  hall.keep("arena-hall.tga");
  EXPECT_EQ(hall.cleared(), 0) << "the sky box and the arena cover the whole frame";
  const Rgb sky = hall.mean(0.3f, 0.02f, 0.7f, 0.12f);
  EXPECT_TRUE(blue(sky)) << "sky " << show(sky);
  const Rgb floor = hall.mean(0.35f, 0.85f, 0.65f, 0.98f);
  EXPECT_TRUE(lit(floor)) << "floor " << show(floor);
  EXPECT_FALSE(blue(floor)) << "floor " << show(floor);
  const Rgb wall = hall.mean(0.45f, 0.45f, 0.55f, 0.5f);
  EXPECT_TRUE(lit(wall)) << "wall " << show(wall);
  EXPECT_FALSE(blue(wall)) << "wall " << show(wall);
}

TEST_F(ArenaPixels, FromAboveTheHallTheCorridorAndTheDockShowBeyondIt) {
  look(math::Point(-20, 0, 30), math::Point(40, 0, 0));
  drawFrame();
  const Picture above;
  above.keep("arena-above.tga");
  EXPECT_EQ(above.cleared(), 0);
  const Rgb hallFloor = above.mean(0.3f, 0.6f, 0.7f, 0.9f);
  EXPECT_TRUE(lit(hallFloor)) << "hall floor " << show(hallFloor);
  // The dock's floor between its cargo stacks, seen through both portals,
  // and not the sky box's ground where the dock would be missing.
  const Rgb dockFloor = above.mean(0.45f, 0.36f, 0.55f, 0.385f);
  EXPECT_TRUE(lit(dockFloor)) << "dock floor " << show(dockFloor);
  EXPECT_LT(dockFloor[1], dockFloor[0] + 10) << "dock floor " << show(dockFloor);
  const Rgb ground = above.mean(0.0f, 0.2f, 0.2f, 0.4f);
  EXPECT_GT(ground[1], ground[0] + 20) << "the sky box's ground round the arena " << show(ground);
  const Rgb cargo = above.mean(0.38f, 0.34f, 0.42f, 0.37f);
  EXPECT_GT(cargo[0], cargo[2] + 30) << "the cargo in the dock " << show(cargo);
}

// The batched drawing against the face-by-face drawing it replaces, from
// both views: every pixel within 2 of the reference in every channel.
TEST_F(ArenaPixels, BatchedDrawingMatchesFaceByFaceDrawing) {
  const std::array<std::array<math::Point, 2>, 2> views = {{{math::Point(-28, -18, 5), math::Point(20, 10, 2)},
                                                             {math::Point(-20, 0, 30), math::Point(40, 0, 0)}}};
  for (const auto& view : views) {
    look(view[0], view[1]);
    graphics::setPerFaceDrawing(true);
    drawFrame();
    const Picture reference;
    graphics::setPerFaceDrawing(false);
    drawFrame();
    const Picture batched;
    int differing = 0;
    const int worst = Picture::worstDifference(reference, batched, differing);
    EXPECT_LE(worst, 2) << differing << " pixels differ by more than 2 seen from (" << view[0].x << ", " << view[0].y
                        << ", " << view[0].z << ")";
    if (worst > 2) {
      reference.keep("arena-per-face.tga");
      batched.keep("arena-batched.tga");
    }
  }
}

namespace {

// A vehicle's model on a mover of the pool at the point, facing +X.
Moving& placeVehicleModel(const char* model, float x) {
  Moving* mover = new Moving;
  mover->addModel(model, nullptr, nullptr, nullptr);
  mover->setPosition(math::Position(math::Point(x, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  EXPECT_NE(RegisterMoving(mover), 0);
  RegisterVisible(mover->getID());
  mover->updatePrimitives();
  mover->updateCollisionArea();
  return *mover;
}

// The blue wheeled body half-seen through, or not at all.
int blueOverRed(const Rgb& c) { return c[2] - c[0]; }

}  // namespace

TEST_F(ArenaPixels, ANearVehicleCoversAFarOneUnlessItIsFaded) {
  // The camera low behind the blue wheeled vehicle, the orange hovercraft
  // beyond it: the blue one is drawn first, so without depth the orange
  // one would paint over it.
  look(math::Point(-4, 0, 0.5f), math::Point(0, 0, 0.25f));
  Moving& nearOne = placeVehicleModel("models/vehicles/wheelm.cob", -1.5f);
  Moving& farOne = placeVehicleModel("models/vehicles/hoverl.cob", 0.0f);
  // Where the near vehicle's body hides the far one's hull in the picture.
  const float x0 = 0.46f, y0 = 0.485f, x1 = 0.54f, y1 = 0.525f;

  farOne.setActive(false);
  drawFrame();
  const Picture nearPicture;
  nearPicture.keep("vehicles-near-alone.tga");
  const Rgb nearAlone = nearPicture.mean(x0, y0, x1, y1);
  farOne.setActive(true);
  nearOne.setActive(false);
  drawFrame();
  const Picture farPicture;
  farPicture.keep("vehicles-far-alone.tga");
  const Rgb farAlone = farPicture.mean(x0, y0, x1, y1);
  nearOne.setActive(true);
  ASSERT_GT(blueOverRed(nearAlone), 40) << "the wheeled body is blue " << show(nearAlone);
  ASSERT_LT(blueOverRed(farAlone), -40) << "the hovercraft is orange behind it " << show(farAlone);

  drawFrame();
  const Picture both;
  both.keep("vehicles-near-far.tga");
  const Rgb covered = both.mean(x0, y0, x1, y1);
  EXPECT_TRUE(Picture::near(covered, nearAlone, 12)) << "the near vehicle covers the far one: " << show(covered)
                                                      << " against " << show(nearAlone);

  VisualProperties faded;
  faded.setStartColor(Color(255, 255, 255, 100));
  faded.setEndColor(Color(255, 255, 255, 100));
  nearOne.getPrimitiveList().at(0).setVisualProperties(faded);
  drawFrame();
  const Picture through;
  through.keep("vehicles-faded.tga");
  const Rgb seen = through.mean(x0, y0, x1, y1);
  EXPECT_LT(blueOverRed(seen), blueOverRed(nearAlone) - 40) << "the far one shows through a faded one: " << show(seen);
  EXPECT_GT(blueOverRed(seen), blueOverRed(farAlone) + 20) << "and the faded one still shows: " << show(seen);
}

// The sky box drawn behind the world fills just what the sky box drawn
// under the world still shows: over the floors (flat meshes, which write no
// depth of their own), round a near vehicle and through a faded one, from
// the hall, from above and from low beside the vehicles.
TEST_F(ArenaPixels, TheSkyBehindTheWorldLooksAsTheSkyUnderIt) {
  ASSERT_TRUE(beginFlatDepthMarks()) << "the window has a depth buffer, so the game draws the sky behind the world";
  endFlatDepthMarks();
  placeVehicleModel("models/vehicles/wheelm.cob", -1.5f);
  Moving& faded = placeVehicleModel("models/vehicles/hoverl.cob", 3.0f);
  VisualProperties half;
  half.setStartColor(Color(255, 255, 255, 128));
  half.setEndColor(Color(255, 255, 255, 128));
  faded.getPrimitiveList().at(0).setVisualProperties(half);
  const std::array<std::array<math::Point, 2>, 3> views = {{{math::Point(-28, -18, 5), math::Point(20, 10, 2)},
                                                             {math::Point(-20, 0, 30), math::Point(40, 0, 0)},
                                                             {math::Point(-6, -3, 0.6f), math::Point(3, 0, 1.5f)}}};
  for (const auto& view : views) {
    look(view[0], view[1]);
    drawFrame(true);
    const Picture under;
    drawFrame();
    const Picture behind;
    int differing = 0;
    const int worst = Picture::worstDifference(under, behind, differing);
    EXPECT_LE(worst, 2) << differing << " pixels differ by more than 2 seen from (" << view[0].x << ", " << view[0].y
                        << ", " << view[0].z << ")";
    EXPECT_EQ(behind.cleared(), 0);
    if (worst > 2) {
      under.keep("arena-sky-under.tga");
      behind.keep("arena-sky-behind.tga");
    }
  }
}
