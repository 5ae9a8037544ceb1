// The wiring panel's frame: the tag placement, the wires, the tags and the
// tiles of 10, 50 and 200 wires among 20, 60 and 200 tiles, on the engine's
// GL table with nothing filled in (every entry point does nothing: the
// panel's own cost). Each run draws 200 frames and reports the median frame
// in microseconds, and the heap allocations of the second hundred frames
// (the panel reuses its lists, so that count must be 0). The tag placer is
// timed alone for 50 and 200 wires: its work grows with the square of the
// wires (as many of the earlier tags lie near a later wire, more where
// the wires are packed more densely).
#include "assets/AssetTree.h"
#include "construction/ConstructionMatchHost.h"
#include "screens/wiring/WireTagPlacer.h"
#include "screens/wiring/WiringPanel.h"
#include "graphics/GLCalls.h"
#include "util/ErrorLog.h"
#include "wiring/LogicalProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> gAllocations{0};

class BenchHost : public MatchFacts, public ConstructionMatchHost {
public:
  CSSWiringState* getCurrentCSSWS() override { return state; }
  WSMWiringState* getCurrentWSMWS() override { return state; }
  void fillComponentEvent(Event&, const ComponentProxy&, bool) override {}
  WiringState* state = nullptr;
};

// A vehicle of `tiles` logic components in rows and `wires` wires between
// pairs chosen by a fixed sequence.
void buildVehicle(WiringState& state, int tiles, int wires) {
  LogicalProxy prototype;
  prototype.setClassName("Relay");
  prototype.setName("Relay1");
  prototype.setPropertyStrings("gate/b/c/1/0/1 level/f/s/0/0/10");
  prototype.setEventNames("Open Close");
  std::vector<int> ids;
  for (int i = 0; i < tiles; ++i) {
    prototype.assignNewID();
    LogicalProxy* added = state.addLogicComponent(prototype);
    added->setPanelPosition(static_cast<float>(i % 15) * 400.0f, static_cast<float>(i / 15) * 400.0f);
    ids.push_back(added->getID());
  }
  unsigned seed = 12345;
  for (int w = 0; w < wires; ++w) {
    seed = seed * 1103515245u + 12345u;
    const int from = ids[(seed >> 8) % ids.size()];
    seed = seed * 1103515245u + 12345u;
    int to = ids[(seed >> 8) % ids.size()];
    if (to == from) to = ids[(static_cast<size_t>(w) + 1) % ids.size()];
    LogicalWire* wire = state.addWire(from, to, LogicalWire::kSet);
    wire->setEndPoints(125, 125, 125, 125);
    wire->setWireColor(w % 3);
    if (w == 0) wire->setSelected(true);
  }
}

void BM_PanelFrame(benchmark::State& run) {
  const int wires = static_cast<int>(run.range(0));
  const int tiles = static_cast<int>(run.range(1));
  graphics::resetGLCalls();
  AssetTree::getInstance()->setProgramDirectory(QV_BENCH_GAME_DIR);
  WiringState state;
  buildVehicle(state, tiles, wires);
  BenchHost host;
  host.state = &state;
  MatchFacts* savedFacts = MatchFacts::install(&host);
  ConstructionMatchHost* saved = ConstructionMatchHost::install(&host);
  WiringPanel* panel = new WiringPanel;
  panel->setName("WiringPanel");
  panel->setSize(8000.0f, 6000.0f);
  panel->setAlpha(1.0f);
  constexpr int kFrames = 200;
  std::vector<double> micros(kFrames);
  long secondHundred = 0;
  for (auto _ : run) {
    for (int frame = 0; frame < kFrames; ++frame) {
      const long before = gAllocations.load();
      const auto start = std::chrono::steady_clock::now();
      panel->drawSelf();
      const auto end = std::chrono::steady_clock::now();
      if (frame >= kFrames / 2) secondHundred += gAllocations.load() - before;
      micros[static_cast<size_t>(frame)] = std::chrono::duration<double, std::micro>(end - start).count();
    }
  }
  std::sort(micros.begin(), micros.end());
  run.counters["median_us"] = micros[kFrames / 2];
  run.counters["allocs_2nd100"] = static_cast<double>(secondHundred);
  panel->release();
  ConstructionMatchHost::install(saved);
  MatchFacts::install(savedFacts);
}
BENCHMARK(BM_PanelFrame)->Args({10, 20})->Args({50, 60})->Args({200, 200})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TagPlacer(benchmark::State& run) {
  const int wires = static_cast<int>(run.range(0));
  const int tiles = static_cast<int>(run.range(1));
  WiringState state;
  buildVehicle(state, tiles, wires);
  std::vector<const ComponentProxy*> components;
  std::vector<LogicalWire*> list;
  const WiringState& view = state;
  for (int i = 0; i < view.getComponentCount(); ++i) components.push_back(view.getProxy(i));
  for (int i = 0; i < view.getWireCount(); ++i) list.push_back(const_cast<LogicalWire*>(&view.getWire(i)));
  WireTagPlacer placer;
  for (auto _ : run) {
    placer.placeTags(list, components);
    benchmark::DoNotOptimize(placer.placedTags().data());
  }
}
BENCHMARK(BM_TagPlacer)->Args({50, 60})->Args({200, 200})->Args({50, 200})->Unit(benchmark::kMicrosecond);

}  // namespace

// Every heap allocation of the process is counted. The replacement pair
// hands out malloc's memory, which GCC's check of matching new and delete
// cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
