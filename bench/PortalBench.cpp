// The visibility pass of an arena: the camera volume, the walk through the
// open portals with a volume for each, and the culling of every room
// reached. Sixteen rooms in a row, each a floor of 2,000 faces, joined by
// doorways in line with the camera in the first room; then the same with
// every other portal shut. Rooms and doorways are model files written by
// the model writer and read by the model reader, as the arena loads them.
#include "BenchHome.h"
#include "PortalWalk.h"
#include "RoomFiles.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRooms = 16;

// A two-letter room code of the index: AA, AB, ...
std::string code(int i) { return std::string(1, static_cast<char>('A' + i / 26)) + static_cast<char>('A' + i % 26); }

void mustLoad(bool loaded, const std::string& error) {
  if (loaded) return;
  std::fprintf(stderr, "PortalBench: %s\n", error.c_str());
  std::exit(1);
}

PortalWalk chain() {
  namedFlags().set("haveOpenGLContext", false);
  PortalWalk walk;
  std::string error;
  for (int i = 0; i < kRooms; ++i) {
    graphics::Structure room;
    mustLoad(roomfiles::load(roomfiles::roomSource(code(i), i * 100.0f, 40, 50), room, error), error);
    walk.addRoom(room);
  }
  for (int i = 0; i + 1 < kRooms; ++i) {
    graphics::Model door;
    const std::string name = "P_" + code(i) + "_" + code(i + 1) + "_1";
    mustLoad(roomfiles::loadPortalShape(roomfiles::doorwaySource(name, (i + 1) * 100.0f), door, error), error);
    walk.join(i, i + 1, door);
  }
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

int main(int argc, char** argv) {
  // The files the benchmark writes go to a temporary folder of its own.
  return bench::runInTemporaryHome(argc, argv);
}
