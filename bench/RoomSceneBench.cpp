// Whole frames of a lit room on the real GL library: one room written by
// the model writer, N copies of the game's demo beacon, two lights and five
// particle fountains, each frame ended with glFinish. Needs an X server
// (run it under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1) and the game folder
// (QV_GAME_DIR); without them it says so and stops.
#include "BenchHome.h"
#include "PortalWalk.h"
#include "RoomFiles.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Parser.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/FountainGenerator.h"
#include "graphics/particles/GravityMover.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "util/LooseFileOpener.h"
#include "util/NamedValueTable.h"
#include "app/GLFunctions.h"
#include "graphics/EngineClock.h"
#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/WorldLink.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"

#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFountains = 5;

// Gives the engine a fixed 640 by 480 window and the GL entry points of the loaded library. GL
// error checks and log messages do nothing here, so no logging from this host lands in the timed
// frames.
class SceneHost : public graphics::EngineHost {
public:
  int getWindowWidth() const override { return kWidth; }
  int getWindowHeight() const override { return kHeight; }
  void printGLErrors(const std::string&) override {}
  void logMessage(const std::string&) override {}
  void* getProcAddress(const char* name) override { return getGLProcAddress(name); }
};

// A world without an arena: it reports no rooms and finds no position in one. The room on screen
// is drawn directly by the benchmark, through the camera kept here.
class SceneWorld : public graphics::WorldLink {
public:
  Camera& getCamera() override { return camera; }
  std::string getCurrentScenarioVMF() override { return std::string(); }
  // The world keeps its own copy of the helper and hands out a pointer to it. Each copy has its
  // own allocation, so earlier pointers stay valid when the vector grows; they end with the world.
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper) override {
    helpers.push_back(std::make_unique<graphics::KeyframeHelper>(helper));
    return helpers.back().get();
  }
  bool hasArena() override { return false; }
  int getNumRooms() override { return 0; }
  int findRoomContaining(const math::Position&) override { return -1; }
  bool getVisiblePosition(int, math::Position&) override { return false; }
  Camera camera;
  std::vector<std::unique_ptr<graphics::KeyframeHelper>> helpers;
};

// An unset variable gives an empty string, because building a std::string from a null pointer is
// not allowed.
std::string gameDir() {
  const char* dir = std::getenv("QV_GAME_DIR");
  return dir == nullptr ? std::string() : std::string(dir);
}

// The room and the demo beacon from their files; false with the reason.
bool loadScene(graphics::Structure& room, graphics::Structure& beacon, std::string& error) {
  const std::string game = gameDir();
  for (const char* file : {"models/demo/beacon.cob", "textures/beacon_metal.tga", "textures/white.tga",
                           "textures/beacon_a00.tga", "textures/beacon_a01.tga", "textures/beacon_a02.tga",
                           "textures/beacon_a03.tga"})
    AssetTree::getInstance()->insert(file, new FilesystemFile(game + "/" + file));
  if (!roomfiles::load(roomfiles::roomSource("AA", 0, 40, 50), room, error)) return false;
  LooseFileOpener opener(game);
  // The opener lives on this stack frame, so the previous one must be back in place before the
  // function returns. The result is kept in a variable so that a failed load restores it too.
  GameFileOpener* const saved = GameFileOpener::install(&opener);
  const bool loaded = Parser::load("models/demo/beacon.cob", beacon, nullptr);
  GameFileOpener::install(saved);
  if (!loaded) error = "the demo beacon did not load from " + game;
  return loaded;
}

// The last frame as a binary PPM file, top row first, to look at.
void writeFrame(const std::string& path) {
  // Three bytes a pixel make a row of 1,920 bytes, a multiple of GL's default pack alignment of 4,
  // so rows arrive without padding. A width of 642 would give 1,926 bytes padded to 1,928, and
  // glReadPixels would write past this buffer.
  std::vector<unsigned char> rgb(kWidth * kHeight * 3);
  graphics::GLCalls& gl = graphics::glCalls();
  // The picture is taken from the back buffer, so this has to run before the swap, which leaves
  // that buffer's contents undefined.
  gl.glReadBuffer(GL_BACK);
  gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fprintf(out, "P6 %d %d 255\n", kWidth, kHeight);
    // GL returns the bottom row first and PPM wants the top row first. Row 479, at byte 919,680,
    // is therefore written first and row 0 last.
    for (int y = kHeight - 1; y >= 0; --y) std::fwrite(&rgb[static_cast<size_t>(y) * kWidth * 3], 1, kWidth * 3, out);
    std::fclose(out);
  }
}

// The order matters: video starts before the GL library is loaded, the attributes are set before
// the mode that uses them, and the GL functions are looked up once a context exists.
bool openWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_GL_LoadLibrary("libGL.so.1") != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) return false;
  loadGLFunctions();
  return true;
}

// The benchmark library may call this several times for one argument while it settles on an
// iteration count, so each call builds its own scene. Only the range loop near the end is timed.
void RoomScene(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  SceneHost host;
  graphics::EngineHost::install(&host);
  SceneWorld world;
  graphics::WorldLink::install(&world);
  util::RegistryMap::lookup("user/rodevedod/world/PhysicsRate").setString("32");
  util::RegistryMap::lookup("user/rodevedod/world/PhysicsThrottle").setString("64");
  // The clock reads this variable instead of real time. Each frame adds 16, so the particles get
  // the same time steps on a fast or a slow machine.
  uint32_t ticks = 1000;
  SlowableClock clock([&ticks] { return ticks; });
  clock.setPaused(false);
  graphics::setEngineClock(&clock);
  util::RegistryMap::lookup("user/rodevedod/world/ambient").setString("0.2");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorR").setString("0.1");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorG").setString("0.1");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorB").setString("0.3");
  util::RegistryMap::lookup("user/rodevedod/world/clearColorA").setString("1");
  initGLState();
  namedFlags().set("haveOpenGLContext", true);
  namedFlags().set("drawAlphaGeometry", true);

  graphics::Structure roomFile, beacon;
  std::string error;
  if (!loadScene(roomFile, beacon, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Room room(roomFile);
  portalwalk::place(room);
  room.setVisible(true);
  std::vector<std::unique_ptr<graphics::Structure>> models;
  // Copies stand twenty to a row, 4 apart in x and 8 apart in y. Copy 49, for example, is at x =
  // 10 + 9 * 4 = 46 and y = 10 + 2 * 8 = 26.
  for (int i = 0; i < copies; ++i) {
    models.push_back(std::make_unique<graphics::Structure>(beacon));
    models.back()->updateBounds();
    models.back()->placeAt(math::Position(math::Point(10.0f + (i % 20) * 4.0f, 10.0f + (i / 20) * 8.0f, 0.5f),
                                          math::Vector::FORWARD, math::Vector::UP));
    models.back()->updateBox(false);
  }
  std::vector<std::unique_ptr<LightHandle>> lights;
  for (int i = 0; i < 2; ++i) {
    lights.push_back(std::make_unique<LightHandle>());
    LightHandle& light = *lights.back();
    light.setType(LightHandle::kPositional);
    light.setColor(Color(255, 240, 220, 255));
    light.setFalloff(1);
    light.createRecord();
    math::Matrix4 place;
    place.translate(30.0f + 40.0f * i, 50.0f, 20.0f);
    light.setLocalMatrix(place);
    light.computeWorldMatrix(math::Matrix4());
  }
  // Both calls come after the loop, when the two lights, at x = 30 and x = 70, have their records
  // and world matrices.
  LightManager::updateAll();
  LightManager::assignLightsToRooms();

  ParticleSystemManager& particles = *ParticleSystemManager::getInstance();
  // The manager is shared by all runs in the process, so anything left in it would be updated and
  // drawn along with this run's five fountains.
  particles.clear();
  for (int i = 0; i < kFountains; ++i) {
    ParticleSystem* fountain = particles.create(
        GravityMover(-9.8f), FloorKiller(0), FountainGenerator(math::Position(), 0.3f, math::Vector(0, 0, 8), 100, 0.5f),
        OpenGLDrawer("scene-spark.tga", GL_SRC_ALPHA, GL_ONE), DefaultForger());
    fountain->setSourcePosition(
        math::Position(math::Point(20.0f + 15.0f * i, 60, 0), math::Vector::FORWARD, math::Vector::UP));
  }

  // The view slopes down 0.35 for each unit forward: from a height of 30 it meets the floor about
  // 86 units ahead, near x = 66, among the beacons and fountains.
  world.camera.setPosition(math::Position(math::Point(-20, 50, 30), math::Vector(1, 0, -0.35f), math::Vector::UP));
  // Without the cast the integer division would give 1 instead of 1.333.
  world.camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  world.camera.setNearClip(1);
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glViewport(0, 0, kWidth, kHeight);
  const char* shot = std::getenv("QV_SCENE_SHOT");
  // One frame: time moves first, then the solid room and beacons are drawn. The particles come
  // last because they blend over what is already there; their update also draws them.
  auto frame = [&](bool keep) {
    ticks += 16;
    clock.physicsTick();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    world.camera.apply();
    gl.glLoadMatrixf(getViewMatrix().getData());
    LightManager::setCurrentRoom(-1);
    room.draw(world.camera);
    for (const auto& model : models) model->draw();
    particles.updateAll();
    // GL may queue commands and return early. Waiting here puts the drawing itself into the
    // measured time, not just the calls that request it.
    gl.glFinish();
    // The variable's value is a name prefix: "scene-" with 50 copies gives "scene-50.ppm". Callers
    // may pass true only when it is set, as a null prefix cannot become a string.
    if (keep) writeFrame(std::string(shot) + std::to_string(copies) + ".ppm");
    SDL_GL_SwapBuffers();
  };
  for (int i = 0; i < 32; ++i) frame(false);  // the fountains fill
  // Taken before the timed loop, so reading back and writing the picture cost the measurement
  // nothing.
  if (shot != nullptr) frame(true);
  for (auto _ : state) frame(false);
  // Has to be read before the manager is cleared.
  state.counters["particles"] = particles.getTotalParticles();
  particles.clear();
  // The clock, world and host are locals of this function, so the engine must let go of them
  // before they are destroyed.
  graphics::setEngineClock(nullptr);
  graphics::WorldLink::install(nullptr);
  graphics::EngineHost::install(nullptr);
}
BENCHMARK(RoomScene)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

// A missing window ends the program with status 0, so a machine without a display does not count
// as a failure.
int main(int argc, char** argv) {
  if (!openWindow()) {
    std::fprintf(stderr, "RoomSceneBench: no GL window (%s); run it under xvfb-run.\n", SDL_GetError());
    return 0;
  }
  // The room files the benchmark writes go to a temporary folder of its own.
  bench::BenchHome home(nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
