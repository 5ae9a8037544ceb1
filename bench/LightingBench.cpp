// The software lighting that runs for every drawn vertex every frame, and
// the keyframe step of every animated object.
#include "graphics/KeyframeHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/TriStruct.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Attenuated positional lights around the origin plus one directional.
struct Lights {
  // The loop runs once more than the count asked for, and the last light is the directional one:
  // with 4, lights 0 to 3 are positional and light 4 is directional.
  explicit Lights(int positional) {
    for (int i = 0; i <= positional; ++i) {
      handles.push_back(std::make_unique<LightHandle>());
      LightHandle& light = *handles.back();
      const bool directional = i == positional;
      light.setType(directional ? LightHandle::kDirectional : LightHandle::kPositional);
      light.setColor(Color(200, 180, 160, 255));
      light.setFalloff(1);
      light.createRecord();
      math::Matrix4 place;
      // Spreads the lights on a circle of radius 10 at height 8, 0.7 radians apart: light 0 stands
      // at (10, 0, 8), light 1 near (7.6, 6.4, 8).
      place.translate(10.0f * std::cos(i * 0.7f), 10.0f * std::sin(i * 0.7f), 8.0f);
      light.setLocalMatrix(place);
      light.computeWorldMatrix(math::Matrix4());
    }
    LightManager::updateAll();
    LightManager::assignLightsToRooms();
    LightManager::setCurrentRoom(-1);
    LightManager::setCurrentColor(Color(255, 255, 255, 255));
    // Prepares for a model at the origin, the state in which the vertex and face benchmarks start.
    LightManager::prepareLightsForModel(math::Matrix4());
  }
  std::vector<std::unique_ptr<LightHandle>> handles;
};

// A grid of vertices facing up.
void grid(int count, std::vector<float>& positions, std::vector<float>& normals) {
  positions.resize(static_cast<size_t>(3 * count));
  normals.assign(static_cast<size_t>(3 * count), 0.0f);
  for (int i = 0; i < count; ++i) {
    positions[static_cast<size_t>(3 * i)] = static_cast<float>(i % 100) * 0.2f - 10.0f;
    positions[static_cast<size_t>(3 * i + 1)] = static_cast<float>(i / 100) * 0.2f - 10.0f;
    positions[static_cast<size_t>(3 * i + 2)] = 0.0f;
    normals[static_cast<size_t>(3 * i + 2)] = 1.0f;
  }
}

void lightVertices(benchmark::State& state) {
  // Must stay a named local although nothing reads it: it owns the light handles, and a temporary
  // would destroy them before the loop.
  const Lights lights(static_cast<int>(state.range(0)));
  constexpr int kVertices = 10000;
  std::vector<float> positions;
  std::vector<float> normals;
  grid(kVertices, positions, normals);
  // Four floats for each vertex, against three for a position or normal.
  std::vector<float> colors(4 * kVertices);
  for (auto _ : state) {
    LightManager::lightVertices(positions.data(), normals.data(), colors.data(), kVertices);
    benchmark::DoNotOptimize(colors.data());
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
// The argument counts positional lights only, so these runs have 2, 5 and 9 lights.
BENCHMARK(lightVertices)->Arg(1)->Arg(4)->Arg(8);

void lightFaces(benchmark::State& state) {
  const Lights lights(4);
  constexpr int kTriangles = 5000;
  std::vector<float> positions;
  std::vector<float> normals;
  // Triangle i uses vertices i to i + 2, so the last, 4999, reaches vertex 5001; hence the two
  // extra.
  grid(kTriangles + 2, positions, normals);
  std::vector<graphics::TriStruct> triangles;
  for (int i = 0; i < kTriangles; ++i) {
    triangles.emplace_back(i, i + 1, i + 2);
    // Set by hand because three neighbours in one row lie on a line, and no normal could be worked
    // out from them.
    triangles.back().mNormal[2] = 1.0f;
  }
  for (auto _ : state) {
    LightManager::lightFaces(positions.data(), triangles.data(), nullptr, nullptr, kTriangles, 0, 0);
    benchmark::DoNotOptimize(triangles.data());
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(lightFaces);

void prepareLightsForModel(benchmark::State& state) {
  const Lights lights(8);
  constexpr int kModels = 200;
  std::vector<math::Matrix4> models(kModels);
  // Each model stands at a different x, from 0 to 199, so the positions vary within an iteration.
  for (int i = 0; i < kModels; ++i) models[static_cast<size_t>(i)].translate(static_cast<float>(i), 0, 0);
  for (auto _ : state) {
    for (const math::Matrix4& model : models) LightManager::prepareLightsForModel(model);
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(prepareLightsForModel);

void keyframeUpdate(benchmark::State& state) {
  constexpr int kHelpers = 500;
  constexpr int kKeys = 60;
  std::vector<graphics::KeyframeHelper> helpers(kHelpers);
  for (graphics::KeyframeHelper& helper : helpers) {
    for (int k = 0; k < kKeys; ++k) {
      helper.setPositionKey(k * 5, math::Vector(static_cast<float>(k), 0, 0));
      // Sine and cosine of the same angle keep the quaternion at unit length.
      helper.setRotationKey(k * 5, math::Quaternion(0, 0, std::sin(k * 0.1f), std::cos(k * 0.1f)));
    }
    helper.prepareKeyframes();
    // The range ends on the last key: 5 * 59 = 295.
    helper.addAnimation(graphics::KeyframeAnimation("all", "", 0, 5 * (kKeys - 1)));
    helper.setPlaybackMode(graphics::KeyframeHelper::PLAY_LOOP);
    helper.playAnimation("all");
  }
  for (auto _ : state) {
    // Helpers are not reset between iterations, so playback carries on from where the last update
    // left it.
    for (graphics::KeyframeHelper& helper : helpers) helper.update(0.05);
  }
  // An item is one update of one helper, not a pass over all 500.
  state.SetItemsProcessed(state.iterations() * kHelpers);
}
BENCHMARK(keyframeUpdate);

}  // namespace

BENCHMARK_MAIN();
