// The visibility pass of an arena: the camera volume, the walk through the
// open portals with a volume for each, and the culling of every room
// reached. Sixteen rooms in a row, each a floor of 2,000 faces, joined by
// doorways in line with the camera in the first room; then the same with
// every other portal shut.
#include "PortalWalk.h"
#include "util/ErrorLog.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRooms = 16;

PortalWalk chain() {
  PortalWalk walk;
  for (int i = 0; i < kRooms; ++i) {
    walk.addRoom(portalwalk::room("R" + std::to_string(i), i * 100.0f, 40, 50));
  }
  for (int i = 0; i + 1 < kRooms; ++i) walk.join(i, i + 1, portalwalk::doorway((i + 1) * 100.0f));
  return walk;
}

void walkFrames(benchmark::State& state, bool everyOtherShut) {
  PortalWalk walk = chain();
  if (everyOtherShut) {
    for (size_t i = 1; i < walk.portals.size(); i += 2) walk.portals[i].setOpen(false);
  }
  Camera camera;
  camera.setPosition(math::Position(math::Point(50, 50, 10), math::Vector::FORWARD, math::Vector::UP));
  int reached = 0;
  for (auto _ : state) {
    reached = walk.run(camera);
    benchmark::DoNotOptimize(reached);
  }
  state.counters["rooms"] = reached;
}

void PortalWalkOpen(benchmark::State& state) { walkFrames(state, false); }
void PortalWalkEveryOtherShut(benchmark::State& state) { walkFrames(state, true); }

BENCHMARK(PortalWalkOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(PortalWalkEveryOtherShut)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
