// Drawing code-built meshes: N = 10, 50 and 200 of them per frame, a
// 12-triangle box or a 2,000-triangle mesh, faceted or smooth, under two
// lights. First on the engine's own GL table with nothing filled in (every
// entry point does nothing: the cost of lighting, culling flags and
// submission), then on Mesa's software renderer in an SDL window as whole
// frames ended with glFinish (needs an X server: run under xvfb-run -a).
// The time of an iteration is the time of a frame; the counter gives the
// triangles per second. The software renderer runs threads of its own, so
// its frames are timed on the wall clock.
#include "BenchHome.h"
#include "TestModels.h"
#include "app/GLFunctions.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "graphics/Camera.h"
#include "graphics/DrawCounters.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const char kTexture[] = "textures/bench-white.tga";

enum Kind { kBoxFaceted, kBoxSmooth, kMeshFaceted, kMeshSmooth };

// A white picture filed in the asset tree under the texture's name.
void fileWhiteTexture() {
  static bool filed = false;
  if (filed) return;
  ImageData image;
  image.width = image.height = 8;
  image.colorDepth = 3;
  image.data = new uint8_t[8 * 8 * 3];
  std::fill(image.data, image.data + 8 * 8 * 3, uint8_t{255});
  image.initialized = true;
  const std::string path = bench::BenchHome::scratchFolder("textures") + "/white.tga";
  Targa::writeTarga(path.c_str(), image);
  AssetTree::getInstance()->insert(kTexture, new FilesystemFile(path));
  filed = true;
}

// Two lights in the list of "no room": a sun and a lamp above the field.
struct Lights {
  Lights() {
    ErrorLog::setFilter("e");
    sun.setType(LightHandle::kDirectional);
    sun.setColor(Color(16, 16, 16, 255));
    sun.createRecord();
    sun.setLocalMatrix(math::Matrix4(math::Position(math::Point(), math::Vector(0, 1, 0), math::Vector(1, 0, -1))));
    sun.computeWorldMatrix(math::Matrix4());
    lamp.setType(LightHandle::kPositional);
    lamp.setColor(Color(32, 32, 32, 255));
    lamp.setFalloff(1);
    lamp.createRecord();
    math::Matrix4 above;
    above.translate(20.0f, 20.0f, 10.0f);
    lamp.setLocalMatrix(above);
    lamp.computeWorldMatrix(math::Matrix4());
    LightManager::setAmbient(0.2f, 0.2f, 0.2f, 1.0f);
    LightManager::updateAll();
    LightManager::assignLightsToRooms();
    LightManager::setCurrentRoom(-1);
  }
  LightHandle sun, lamp;
};

// N structures of one mesh each, placed on a grid in front of the camera.
struct Field {
  Field(Kind kind, int n) {
    fileWhiteTexture();
    const bool faceted = kind == kBoxFaceted || kind == kMeshFaceted;
    const int material = testmodels::material(kTexture, Color(200, 200, 200, 255), faceted ? 'f' : 's');
    const graphics::Model mesh = kind == kBoxFaceted || kind == kBoxSmooth
                                     ? testmodels::box("box", {0, 0, 0}, {1, 1, 1}, material)
                                     : testmodels::grid("mesh", 25, 40, 1.0f, material);
    triangles = static_cast<long>(mesh.getNumTriangles()) * n;
    for (int i = 0; i < n; ++i) {
      auto s = std::make_unique<graphics::Structure>();
      s->addSubModel(mesh);
      s->updateBounds();
      s->placeAt(math::Position(math::Point(static_cast<float>(i % 15) * 1.5f, static_cast<float>(i / 15) * 1.5f, 0),
                                math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
      s->updateBox(false);
      structures.push_back(std::move(s));
    }
  }
  void drawFrame() {
    resetDrawCounters();
    for (auto& s : structures) s->draw();
  }
  std::vector<std::unique_ptr<graphics::Structure>> structures;
  long triangles = 0;
};

// One iteration is one frame, so the time columns are the time per frame.
void report(benchmark::State& state, const Field& field) {
  state.counters["triangles_per_s"] = benchmark::Counter(
      static_cast<double>(field.triangles) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EngineOnly(benchmark::State& state) {
  graphics::resetGLCalls();  // every entry point does nothing
  namedFlags().set("haveOpenGLContext", false);
  namedFlags().set("drawAlphaGeometry", true);
  Lights lights;
  Field field(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    field.drawFrame();
    benchmark::ClobberMemory();
  }
  report(state, field);
}

// The window of the llvmpipe runs, opened once.
bool openWindow(std::string& why) {
  static int state = 0;  // 0 not tried, 1 open, 2 failed
  static std::string failure;
  if (state == 0) {
    state = 2;
    if (std::getenv("DISPLAY") == nullptr) {
      failure = "no DISPLAY (run under xvfb-run -a)";
    } else if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_GL_LoadLibrary("libGL.so.1") != 0) {
      failure = std::string("no GL: ") + SDL_GetError();
    } else {
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
      if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) {
        failure = std::string("no GL window: ") + SDL_GetError();
      } else if (loadGLFunctions()) {
        state = 1;
      } else {
        failure = "the GL entry points did not load";
      }
    }
  }
  why = failure;
  return state == 1;
}

void BM_Llvmpipe(benchmark::State& state) {
  std::string why;
  if (!openWindow(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  namedFlags().set("haveOpenGLContext", true);
  namedFlags().set("drawAlphaGeometry", true);
  initGLState();
  TextureManager::cacheAll();
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glViewport(0, 0, kWidth, kHeight);
  Lights lights;
  Field field(static_cast<Kind>(state.range(0)), static_cast<int>(state.range(1)));
  Camera camera;
  camera.setAspectRatio(static_cast<float>(kWidth) / kHeight);
  camera.setNearClip(0.1f);
  camera.setFarClip(200.0f);
  camera.setPosition(math::Position(math::Point(10, -12, 14), math::Vector(0.5f, 1.0f, -0.9f), math::Vector(0, 0, 1)));
  setCameraMatrix(math::Matrix4());
  for (auto _ : state) {
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera.apply();
    field.drawFrame();
    gl.glFinish();
  }
  report(state, field);
}

void drawArgs(benchmark::internal::Benchmark* b) {
  for (int kind : {kBoxFaceted, kBoxSmooth, kMeshFaceted, kMeshSmooth}) {
    for (int n : {10, 50, 200}) b->Args({kind, n});
  }
  b->ArgNames({"kind", "models"});
}

}  // namespace

BENCHMARK(BM_EngineOnly)->Apply(drawArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Llvmpipe)->Apply(drawArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // The files the benchmark writes go to a temporary folder of its own.
  return bench::runInTemporaryHome(argc, argv);
}
