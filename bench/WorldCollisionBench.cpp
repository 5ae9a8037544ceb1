// The world's collision step for boxes the size of a small vehicle
// scattered in one 20 x 20 room, and the motion step of as many movers.
// Every iteration of the collision step starts from the same positions, and
// one collision handler (a compiled ICE method) is registered.
#include "BenchHome.h"
#include "graphics/EngineClock.h"
#include "icec/IceCompileCommand.h"
#include "util/Box.h"
#include "util/SlowableClock.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"
#include "world/Collision1Map.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kRoomSize = 20.0f;
constexpr float kHalfLength = 0.5f;
constexpr float kHalfWidth = 0.3f;
constexpr unsigned kSeed = 36;

const char kHandlerSource[] =
    "class Bumps\n"
    "  count as integer\n"
    "  public sub bumped()\n"
    "    count = count + 1\n"
    "  end sub\n"
    "end class\n";

// The handler's class, compiled once into a folder of its own.
std::string handlerClass() {
  // Runs on the first call only, so later scenes load the same compiled file. A failure is kept
  // too: the empty path stands for it, and the compiler is not tried again.
  static const std::string path = [] {
    const std::string folder = bench::BenchHome::scratchFolder("handler");
    if (folder.empty()) return std::string();
    const std::string source = folder + "/Bumps.ice";
    std::ofstream(source) << kHandlerSource;
    std::ostringstream out;
    std::ostringstream err;
    if (runIcec({"--game", QV_BENCH_GAME_DIR, source}, out, err) != 0) return std::string();
    return folder + "/Bumps.vmf";
  }();
  return path;
}

// A running clock of the benchmark's own, as the engine's clock.
struct BenchClock {
  // The tick source answers 1000 at every call, so the ticks do not depend on how long a run
  // takes.
  BenchClock() : clock([] { return 1000u; }) {
    clock.setPaused(false);
    graphics::setEngineClock(&clock);
  }
  // The engine was given a pointer to the member clock, so it is withdrawn before that member
  // goes. Both benchmarks declare the clock ahead of the scene, which keeps it installed until the
  // scene is torn down.
  ~BenchClock() { graphics::setEngineClock(nullptr); }
  SlowableClock clock;
};

// The movers, scattered with a fixed seed, and their starting places.
class Scene {
public:
  explicit Scene(int count) {
    ObjectPool::cleanup();
    std::mt19937 random(kSeed);
    // Centres lie between 1 and 19 on both axes. The box's half diagonal is about 0.66 (the root
    // of 0.25 + 0.09 + 0.09), so a box stays within the 20 x 20 square at any heading.
    std::uniform_real_distribution<float> place(1.0f, kRoomSize - 1.0f);
    std::uniform_real_distribution<float> heading(0.0f, 6.2831855f);
    math::Box box;
    box.halfExtent[0] = kHalfLength;
    box.halfExtent[1] = kHalfWidth;
    box.halfExtent[2] = kHalfWidth;
    box.radius = box.computeRadius();
    for (int i = 0; i < count; ++i) {
      Moving* mover = new Moving;
      mover->addColBox(box, nullptr);
      const float angle = heading(random);
      const math::Point at(place(random), place(random), 0.0f);
      mStarts.emplace_back(at, math::Vector(std::cos(angle), std::sin(angle), 0.0f), math::Vector::UP);
      mMovers.push_back(mover);
      RegisterVisible(mover);
      RegisterMoving(mover->getID());
    }
    mHandlerVm = VirtualMachine::create();
    VirtualMachine* vm = VirtualMachine::findByID(mHandlerVm);
    if (!handlerClass().empty() && vm->loadVMF(handlerClass(), true)) {
      VmData& main = vm->getMainObject();
      Collision1Map::getInstance()->registerHandler(mMovers.front()->getID(),
                                                    VmData(*vm, main, main.getClass()->findMethod("bumped")));
      mHandled = true;
    }
    // ProjectAndFinalize does not call reset() itself, so the movers must have their places and
    // velocities by the end of the constructor.
    reset();
  }
  ~Scene() {
    // The registered handler was built on the virtual machine's main object, so the map is cleared
    // before that machine is destroyed.
    Collision1Map::getInstance()->clear();
    ObjectPool::cleanup();
    VirtualMachine::destroyByID(mHandlerVm);
  }
  // Puts each mover back at its start with a velocity of 0.5 along x, whatever its heading.
  // Forces, torque and hit counts of the last pass would otherwise carry over into the next. The
  // matrices are generated after the loop because they have to follow the restored positions.
  void reset() {
    for (size_t i = 0; i < mMovers.size(); ++i) {
      Moving& mover = *mMovers[i];
      mover.setPosition(mStarts[i]);
      mover.setVelocity(math::Vector(0.5f, 0.0f, 0.0f));
      Kinematics& kinematics = mover.getKinematics();
      kinematics.clearTorqueAndYawRate();
      kinematics.clearLinearForces();
      kinematics.clearConstraintTerms();
      kinematics.setTickTime(0.0);
      kinematics.clearCollisionCount();
      mover.getKinematics().commit();
    }
    World::getInstance()->genVisibleMatrices();
  }
  int hits() const {
    int total = 0;
    for (const Moving* mover : mMovers) total += const_cast<Moving*>(mover)->getKinematics().getCollisionCount();
    return total;
  }
  bool handled() const { return mHandled; }

private:
  std::vector<Moving*> mMovers;
  std::vector<math::Position> mStarts;
  int16_t mHandlerVm = 0;
  bool mHandled = false;
};

void CollideObjects(benchmark::State& state) {
  BenchClock clock;
  Scene scene(static_cast<int>(state.range(0)));
  // After SkipWithError the loop below runs no iterations, so the counter stays 0.
  if (!scene.handled()) state.SkipWithError("the handler class did not compile");
  int passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
    World::getInstance()->collideObjects();
    passes = scene.hits();
  }
  // reset() clears the counts before each pass, so this is the last iteration's total, not a sum
  // over the run.
  state.counters["hits"] = passes;
}
BENCHMARK(CollideObjects)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void ProjectAndFinalize(benchmark::State& state) {
  BenchClock clock;
  Scene scene(static_cast<int>(state.range(0)));
  // Nothing is reset here: each iteration goes on from the motion the previous one left.
  for (auto _ : state) {
    World::getInstance()->projectMotion();
    World::getInstance()->finalizeKinematics();
  }
}
BENCHMARK(ProjectAndFinalize)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QUINTAVER_DATA", QV_BENCH_GAME_DIR, 1);
  // The world's debug file and the profile go to the benchmark's own home.
  bench::BenchHome home("qv_bench_world");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The world is freed while home still exists, as home is destroyed only when main returns.
  World::Free();
  return 0;
}
