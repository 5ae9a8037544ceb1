// Saving a vehicle as the go button does: the wiring state's document and
// generated source (the game's template "text/codegen.mac"), then the
// compile of that source with the game's compiler, timed apart and
// together. Two vehicles: the golden Scout (3 components, 3 wires) and one
// of 40 components and 200 wires made of the same classes. Needs the built
// game folder (grammar tables, catalogue, template, base classes) and the
// golden vehicle's component classes compiled beside the benchmark.

#include "BenchHome.h"
#include "icec/IceCompileCommand.h"
#include "language/ICECompiler.h"
#include "wiring/APGridList.h"
#include "wiring/AttachPointSet.h"
#include "wiring/ComponentCatalog.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kLargeRadars = 10;
constexpr int kLargeLaunchers = 10;
constexpr int kLargeTimers = 20;
constexpr int kLargeWires = 200;

class BenchUser : public MatchFacts {
public:
  std::string getCurrentUserName() override { return "bench"; }
  std::string getCurrentCategory() override { return ""; }
};

// The golden vehicle's three component classes.
class BenchCatalog : public ComponentCatalog {
public:
  BenchCatalog() {
    physical("Radar", 0.05f, "range/f/s/40/0/100 bearing/f/r scan/n/n", "TargetFound TargetLost");
    physical("RocketLauncher", 0.15f, "aim/f/n", "");
    mTimer.setClassName("Timer");
    mTimer.setName("Timer");
    mTimer.setPropertyStrings("period/f/s/1/0.1/10");
    mTimer.setEventNames("Tick");
  }
  const ComponentProxy* findProxy(const std::string& className) const override {
    if (const PhysicalProxy* found = findPhysicalProxy(className)) return found;
    return className == "Timer" ? &mTimer : nullptr;
  }
  const PhysicalProxy* findPhysicalProxy(const std::string& className) const override {
    const auto found = mPhysical.find(className);
    return found != mPhysical.end() ? &found->second : nullptr;
  }
  const LogicalProxy& timer() const { return mTimer; }

private:
  void physical(const std::string& name, float xWidth, const std::string& properties, const std::string& events) {
    PhysicalProxy& proxy = mPhysical[name];
    proxy.setClassName(name);
    proxy.setName(name);
    proxy.setPropertyStrings(properties);
    proxy.setEventNames(events);
    proxy.setAttachPointSet(AttachPointSet(xWidth, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    proxy.setWeight(5);
  }

  std::map<std::string, PhysicalProxy> mPhysical;
  LogicalProxy mTimer;
};

// A game folder of the benchmark's own in the benchmark's home: the
// built game folder's entries linked in, the component classes beside
// them, and a vehicles folder to save into. Set up once, as icec sets up
// its game folder.
bool setUpFolder() {
  static const bool ready = [] {
    const std::string made = bench::BenchHome::scratchFolder("wiring");
    if (made.empty()) return false;
    const fs::path folder(made);
    for (const auto& entry : fs::directory_iterator(QV_BENCH_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "Vehicles" || name == "Components") continue;
      if (name != "modules") {
        fs::create_symlink(entry.path(), folder / name);
        continue;
      }
      // The archives are found as plain files (links are passed over).
      fs::create_directory(folder / name);
      for (const auto& archive : fs::directory_iterator(entry.path())) {
        fs::copy_file(archive.path(), folder / name / archive.path().filename());
      }
    }
    fs::create_symlink(QV_BENCH_WIRING_CLASSES "/Components", folder / "Components");
    fs::create_directories(folder / "Vehicles" / "bench");
    const fs::path probe = folder / "Vehicles" / "Probe.ice";
    std::ofstream(probe) << "class Probe\nend class\n";
    std::ostringstream out, err;
    if (runIcec({"--game", folder.string(), probe.string()}, out, err) != 0) {
      std::fprintf(stderr, "wiring bench: no game folder: %s\n", err.str().c_str());
      return false;
    }
    return true;
  }();
  return ready;
}

PhysicalProxy placed(const ComponentCatalog& catalog, const std::string& className, const std::string& name,
                     char facing) {
  PhysicalProxy proxy(*catalog.findPhysicalProxy(className));
  proxy.assignNewID();
  proxy.setName(name);
  proxy.setFacing(facing);
  return proxy;
}

LogicalWire* wire(WiringState& state, int source, int dest, char type, const std::string& event,
                  const std::string& prop) {
  LogicalWire* made = state.addWire(source, dest, type);
  made->setName(state.makeUniqueWireName("Wire1"));
  made->setSourceEvent(event);
  made->setDestProp(prop);
  return made;
}

APGridList grid(float width, float height) {
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(width, height, math::Point(0.0f, 0.0f, 0.1f)));
  return grids;
}

// Scout as the golden test builds it.
void buildScout(WiringState& state, const BenchCatalog& catalog) {
  state.setGridList(grid(0.3f, 0.2f));
  state.resetVehicle("HoverL", "Scout", "Seeks and \"shoots\"");
  PhysicalProxy radar = placed(catalog, "Radar", "Radar1", 'n');
  radar.findProperty("range")->setInitialValue("60", true);
  state.placeComponent(0.025f, 0.025f, radar);
  PhysicalProxy launcher = placed(catalog, "RocketLauncher", "Launcher1", 'e');
  state.placeComponent(-0.075f, 0.025f, launcher);
  LogicalProxy clock(catalog.timer());
  clock.assignNewID();
  clock.setName("Clock1");
  clock.findProperty("period")->setInitialValue("0.5", true);
  const int clockID = state.addLogicComponent(clock)->getID();
  const int radarID = state.getPlacedComponent(0)->getID();
  const int launcherID = state.getPlacedComponent(1)->getID();
  wire(state, clockID, radarID, 's', "Tick", "scan");
  wire(state, radarID, launcherID, 'c', "TargetFound", "aim")->setSourceProp("bearing");
  wire(state, radarID, launcherID, 's', "TargetLost", "aim")->setValue("0");
}

// Ten radars and ten launchers in rows on a grid of 1 x 0.5, twenty
// timers; two hundred wires in four kinds taken in turn: a timer fires a
// radar's scan, a radar's find copies its bearing to a launcher, a loss
// sets a launcher's aim, a timer sets the next timer's period.
void buildLarge(WiringState& state, const BenchCatalog& catalog) {
  state.setGridList(grid(1.0f, 0.5f));
  state.resetVehicle("WheelM", "Swarm", "Forty components, two hundred wires");
  std::vector<int> radars, launchers, timers;
  for (int i = 0; i < kLargeRadars; ++i) {
    PhysicalProxy radar = placed(catalog, "Radar", "Radar" + std::to_string(i + 1), 'n');
    if (state.placeComponent(-0.475f + 0.1f * static_cast<float>(i), -0.225f, radar)) radars.push_back(radar.getID());
  }
  for (int i = 0; i < kLargeLaunchers; ++i) {
    PhysicalProxy launcher = placed(catalog, "RocketLauncher", "Launcher" + std::to_string(i + 1), 'n');
    const float x = -0.425f + 0.2f * static_cast<float>(i % 5);
    const float y = -0.075f + 0.1f * static_cast<float>(i / 5);
    if (state.placeComponent(x, y, launcher)) launchers.push_back(launcher.getID());
  }
  for (int i = 0; i < kLargeTimers; ++i) {
    LogicalProxy timer(catalog.timer());
    timer.assignNewID();
    timer.setName("Clock" + std::to_string(i + 1));
    timers.push_back(state.addLogicComponent(timer)->getID());
  }
  if (radars.size() != kLargeRadars || launchers.size() != kLargeLaunchers) {
    std::fprintf(stderr, "wiring bench: placed %zu radars and %zu launchers\n", radars.size(), launchers.size());
    std::abort();
  }
  for (int j = 0; j < kLargeWires; ++j) {
    const size_t k = static_cast<size_t>(j / 4);
    switch (j % 4) {
      case 0:
        wire(state, timers[k % timers.size()], radars[k % radars.size()], 's', "Tick", "scan");
        break;
      case 1:
        wire(state, radars[k % radars.size()], launchers[(k + 1) % launchers.size()], 'c', "TargetFound", "aim")
            ->setSourceProp("bearing");
        break;
      case 2:
        wire(state, radars[k % radars.size()], launchers[k % launchers.size()], 's', "TargetLost", "aim")->setValue("0");
        break;
      default:
        wire(state, timers[k % timers.size()], timers[(k + 1) % timers.size()], 's', "Tick", "period")
            ->setValue("0.5");
        break;
    }
  }
}

struct Bench {
  // First: the asset tree is built from the game folder on its first use.
  bool ready = setUpFolder();
  BenchUser user;
  BenchCatalog catalog;
  WiringState state;

  explicit Bench(int vehicle) {
    if (!ready) return;
    MatchFacts::install(&user);
    ComponentCatalog::install(&catalog);
    if (vehicle == 0) {
      buildScout(state, catalog);
    } else {
      buildLarge(state, catalog);
    }
    std::string errors;
    ready = state.saveAndCompile(errors);
    if (!ready) std::fprintf(stderr, "wiring bench: %s\n", errors.c_str());
  }
  ~Bench() {
    ComponentCatalog::install(nullptr);
    MatchFacts::install(nullptr);
  }
};

void label(benchmark::State& run, const WiringState& state) {
  run.SetLabel(state.getName() + ": " + std::to_string(state.getComponentCount()) + " components, " +
               std::to_string(state.getWireCount()) + " wires");
}

// The document and the generated source, written as a save writes them.
void BM_Generate(benchmark::State& run) {
  Bench bench(static_cast<int>(run.range(0)));
  if (!bench.ready) {
    run.SkipWithError("no vehicle");
    return;
  }
  std::string errors;
  for (auto _ : run) {
    bench.state.setDirty(true);
    if (!bench.state.save(errors)) run.SkipWithError(errors.c_str());
  }
  label(run, bench.state);
}

// The generated source compiled into the vehicle's class file.
void BM_Compile(benchmark::State& run) {
  Bench bench(static_cast<int>(run.range(0)));
  if (!bench.ready) {
    run.SkipWithError("no vehicle");
    return;
  }
  const std::string source = bench.state.getFullICEPath();
  std::string errors;
  for (auto _ : run) {
    ICECompiler compiler;
    if (!compiler.compile(source, errors)) run.SkipWithError(errors.c_str());
  }
  label(run, bench.state);
}

// Both, with the events and the class's refresh, as the go button runs it.
void BM_SaveAndCompile(benchmark::State& run) {
  Bench bench(static_cast<int>(run.range(0)));
  if (!bench.ready) {
    run.SkipWithError("no vehicle");
    return;
  }
  std::string errors;
  for (auto _ : run) {
    bench.state.setDirty(true);
    if (!bench.state.saveAndCompile(errors)) run.SkipWithError(errors.c_str());
  }
  label(run, bench.state);
}

BENCHMARK(BM_Generate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndCompile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The compiler's preferences directory goes to the benchmark's own home.
  return bench::runInTemporaryHome(argc, argv, "qv_bench_wiring");
}
