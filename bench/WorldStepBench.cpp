// One game-mode frame of the world step with vehicles of the three chassis
// kinds in a one-room arena: each runs a compiled update handler, carries
// three mounted guns, and is driven natively so that the vehicles keep
// moving and some of them collide.
#include "WorldSystemRegistry.h"
#include "graphics/TestClock.h"
#include "util/Angles.h"

#include "assets/AssetTree.h"
#include "assets/DirectoryGuard.h"
#include "graphics/DebugDrawing.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "util/GLUTFileOutputter.h"
#include "util/NamedValueTable.h"
#include "util/linux/vesk_paths.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "wiring/AttachPointSet.h"
#include "world/Arena.h"
#include "world/FourWheel.h"
#include "world/ObjectPool.h"
#include "world/PhysicsData.h"
#include "world/Treads.h"
#include "world/Vehicle.h"
#include "world/World.h"
#include "world/WorldHost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kRoomFile = "models/rooms/bench-AA.cob";
constexpr const char* kGunModel = "models/test-gun.cob";
const char* const kChassis[] = {"HoverTest", "WheelTest", "TreadTest"};
constexpr int kUpdateRounds = 40;

class BenchHost : public WorldHost {
public:
  std::string getRoomModelName(const std::string&) override { return kRoomFile; }
};

graphics::Model quad(const std::string& name, float size) {
  graphics::Model model(name);
  model.getVertices() = {math::Point(0, 0, 0), math::Point(size, 0, 0), math::Point(size, size, 0),
                         math::Point(0, size, 0)};
  model.getQuads().emplace_back(0, 1, 2, 3);
  return model;
}

// Room AA over (0,0)-(100,100) with its shadow and boundary groups.
graphics::Structure room() {
  graphics::Structure structure;
  graphics::Group& top = structure.getTopGroup();
  top.setName("AA");
  top.getSubModels().push_back(quad("floor", 100.0f));
  for (const char* name : {"shadow", "boundary"}) {
    graphics::Group group(name);
    group.getSubModels().push_back(quad(std::string(name) + "Poly", 100.0f));
    top.getSubGroups().push_back(group);
  }
  return structure;
}

graphics::Structure box(const std::string& name, float hx, float hy) {
  graphics::Structure structure;
  structure.getTopGroup().setName(name);
  math::Box& record = structure.getLocalBox();
  record.halfExtent[0] = hx;
  record.halfExtent[1] = hy;
  record.halfExtent[2] = 0.3f;
  record.radius = record.computeRadius();
  return structure;
}

// The arena, its vehicles and the clock of one run of the benchmark.
class Scene {
public:
  explicit Scene(int vehicles) : mHostBefore(WorldHost::install(&mHost)) {
    const char* data = getenv("QUINTAVER_DATA");
    mDataBefore = data != nullptr ? data : "";
    setenv("QUINTAVER_DATA", QV_WORLD_GAME_DIR, 1);
    vesk_initpaths("qv_bench_world");
    mDirectory = std::make_unique<DirectoryGuard>(QV_WORLD_GAME_DIR);
    // The collision benchmark's compiler pointed the game files at the game
    // folder; this scene's classes are in the world tests' folder.
    mProgramDirectoryBefore = AssetTree::getInstance()->getProgramDirectory();
    AssetTree::getInstance()->setProgramDirectory(QV_WORLD_GAME_DIR);
    // Start-up's flags the step reads; no collision debug file.
    namedFlags().set("outputObjects", false);
    namedFlags().set("freezeCam", false);
    mChassisPhysics.addAttachPoints(AttachPointSet(1.0f, 1.0f, math::Point(0.0f, 0.0f, 0.5f)));
    mGunPhysics.addAttachPoints(AttachPointSet(0.1f, 0.1f, math::Point(0.0f, 0.0f, 0.0f)));
    Parser::addTestModel(kRoomFile, room());
    for (const char* file : {"models/test-hover.cob", "models/test-wheel.cob", "models/test-tread.cob"}) {
      Parser::addTestModel(file, box(file, 1.0f, 0.6f));
      StructureBank::getInstance()->addTestPhysicsData(file, &mChassisPhysics);
    }
    Parser::addTestModel(kGunModel, box("gun", 0.05f, 0.05f));
    StructureBank::getInstance()->addTestPhysicsData(kGunModel, &mGunPhysics);
    WorldSystemRegistry::plan().settings = {{"guns", 3}, {"gunWeight", 300}, {"gunPoints", 1}, {"work", kUpdateRounds}};

    World* world = World::getInstance();
    world->loadArena("Tests/OneRoomScenario.vmf");
    Arena* arena = world->getArena();
    // On a ring around the room's middle, as far apart at every count, each
    // driving its own small circle across the ring, so that neighbours'
    // paths cross now and then.
    const float ring = 2.0f + 0.95f * static_cast<float>(vehicles);
    for (int i = 0; i < vehicles; ++i) {
      WorldSystemRegistry::plan().chassisName = kChassis[i % 3];
      const ObjectID id = arena->loadVehicle("Tests/Rover.vmf", 1 + i % 2, i);
      Vehicle* vehicle = dynamic_cast<Vehicle*>(ObjectPool::find(id));
      if (vehicle == nullptr) std::abort();
      const float angle = math::kTwoPi * static_cast<float>(i) / static_cast<float>(vehicles);
      const math::Point at(50.0f + ring * std::cos(angle), 50.0f + ring * std::sin(angle), 0.0f);
      vehicle->setPosition(math::Position(at, math::Vector(-std::sin(angle), std::cos(angle), 0.0f), math::Vector::UP));
      VirtualMachine& vm = *vehicle->getVM();
      const VmData& main = vm.getMainObject();
      vehicle->addUpdateHandler(VmData(vm, main, main.getClass()->findMethod("update")));
      drive(*vehicle, i);
      mVehicles.push_back(vehicle);
    }
  }
  ~Scene() {
    World::Free();
    Parser::clearTestModels();
    StructureBank::getInstance()->clearTestPhysicsData();
    WorldHost::install(mHostBefore);
    AssetTree::getInstance()->setProgramDirectory(mProgramDirectoryBefore);
    mDirectory.reset();
    setenv("QUINTAVER_DATA", mDataBefore.c_str(), 1);
  }

  void frame() {
    mClock.ticks += 16;
    for (Vehicle* vehicle : mVehicles) {
      if (vehicle->getChassis() != nullptr && dynamic_cast<FourWheel*>(vehicle->getChassis()) == nullptr &&
          dynamic_cast<Treads*>(vehicle->getChassis()) == nullptr) {
        // The thrusters: forward, and turning.
        vehicle->getKinematics().addLocalLinearForce(math::Vector::FORWARD, 3.0f);
        vehicle->getKinematics().addTorque(math::Vector::UP, 0.4f);
      }
    }
    World* world = World::getInstance();
    GLUTFileOutputter::getInstance()->newFrame();
    world->updateVMs();
    world->projectMotion();
    world->genVisibleMatrices();
    world->genVisibleBoxes();
    world->collideObjects();
    world->deleteDeadObjects();
    world->finalizeKinematics();
    world->outputVisibles();
    world->physicsTick();
    world->checkScenarioTimeout();
    // The frame drawer's end of frame: the debug arrows of the step expire.
    expireDebugVectors();
    expireDebugBoxes();
  }

  // Collision passes with a hit, over all vehicles so far.
  int collisions() const {
    int sum = 0;
    for (Vehicle* vehicle : mVehicles) sum += vehicle->getKinematics().getCollisionCount();
    return sum;
  }

private:
  static void drive(Vehicle& vehicle, int i) {
    if (FourWheel* wheels = dynamic_cast<FourWheel*>(vehicle.getChassis())) {
      wheels->setMaxAcceleration(6.0f);
      wheels->setThrottle(80.0f);
      wheels->setDesiredSteeringAngle(i % 2 == 0 ? 15.0f : -8.0f);
    } else if (Treads* treads = dynamic_cast<Treads*>(vehicle.getChassis())) {
      treads->setLeftTreadThrottle(60.0f);
      treads->setRightTreadThrottle(i % 2 == 0 ? 40.0f : 70.0f);
    }
  }

  BenchHost mHost;
  WorldHost* mHostBefore;
  std::string mDataBefore;
  std::string mProgramDirectoryBefore;
  WorldSystemRegistry mRegistry;
  TestClock mClock;
  std::unique_ptr<DirectoryGuard> mDirectory;
  PhysicsData mChassisPhysics;
  PhysicsData mGunPhysics;
  std::vector<Vehicle*> mVehicles;
};

void worldFrame(benchmark::State& state) {
  const int vehicles = static_cast<int>(state.range(0));
  Scene scene(vehicles);
  // Into motion first.
  for (int i = 0; i < 32; ++i) scene.frame();
  for (auto _ : state) scene.frame();
  state.counters["vehicles"] = vehicles;
  state.counters["hitsPerFrame"] = static_cast<double>(scene.collisions()) / static_cast<double>(state.iterations() + 32);
  state.counters["perVehicle"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * vehicles, benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(worldFrame)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
