// The golden Scout class, compiled with the game's compiler, loaded into an
// arena through the real world and script bindings and run: its components
// sit where the document puts them, and its wires carry the timer's ticks
// to the launcher.
#include "ScriptFolder.h"
#include "support/PrototypeTable.h"

#include "app/StartupValues.h"
#include "graphics/Parser.h"
#include "graphics/StructureBank.h"
#include "graphics/TestClock.h"
#include "support/LogCapture.h"
#include "support/RoomModels.h"
#include "support/TestHome.h"
#include "support/WorldFrame.h"
#include "system/StackOpsX.h"
#include "util/RCPtr.h"
#include "vm/VMProxy.h"
#include "wiring/APGridList.h"
#include "wiring/AttachPointSet.h"
#include "wiring/VehicleMachineInfo.h"
#include "wiring/WiringState.h"
#include "world/Arena.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/PhysicsData.h"
#include "world/ProjectileManager.h"
#include "world/TimerHandlerList.h"
#include "world/Vehicle.h"
#include "world/World.h"
#include "world/VMVehicleOrChassisProxy.h"
#include "world/WorldHost.h"
#include "world/WorldVehicleMachineInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kPit = "Tests/Pit.vmf";
constexpr const char* kScout = "Vehicles/ann/Scout.vmf";

const char kPitScenario[] =
    "class Pit\n"
    "  system as ScenarioSystemObject\n"
    "  sub init(s as ScenarioSystemObject)\n"
    "    system = s\n"
    "  end sub\n"
    "  function getTitle() as string\n"
    "    getTitle = \"Pit\"\n"
    "  end function\n"
    "  function getRoomSelectorString() as string\n"
    "    getRoomSelectorString = \"PT\"\n"
    "  end function\n"
    "end class\n";

class PitHost : public WorldHost {
public:
  PitHost() : mPrevious(install(this)) {}
  ~PitHost() override { install(mPrevious); }
  void spawnEffect(const std::string&, ObjectID, const math::Position&) override {}
  std::string getRoomModelName(const std::string& code) override { return code == "PT" ? "models/test-pit.cob" : code; }
  bool pushPosition(StackOps& ops, const math::Position& position) override {
    return StackOpsX(ops).pushPosition(position);
  }

private:
  WorldHost* mPrevious;
};

std::string fixture(const std::string& name) { return qvtest::readFile(std::string(QV_WIRING_FIXTURE_DIR) + "/" + name); }

class GoldenVehicleRun : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    // HoverL: one grid of one set 0.3 x 0.2 at (0, 0, 0.1); Radar 1 x 1
    // cells, RocketLauncher 3 x 1.
    mChassis.addAttachPoints(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
    mRadar.addAttachPoints(AttachPointSet(0.05f, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    mLauncher.addAttachPoints(AttachPointSet(0.15f, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    addModel("models/test-hoverl.cob", 0.5f, 0.3f, &mChassis);
    addModel("models/test-radar.cob", 0.025f, 0.025f, &mRadar);
    addModel("models/test-launcher.cob", 0.075f, 0.025f, &mLauncher);
    Parser::addTestModel("models/test-pit.cob", qvtest::roomModel("PT", -20.0f, -20.0f, 20.0f, 20.0f));
    for (const char* name : {"Components/Physical/Radar", "Components/Physical/RocketLauncher",
                             "Components/Logical/Timer"}) {
      const std::string file = std::string(name).substr(std::string(name).find('/') + 1) + ".ice";
      ASSERT_FALSE(folder.compile(std::string(name) + ".ice", fixture(file)).empty()) << name;
    }
    ASSERT_FALSE(folder.compile("Vehicles/HoverL.ice", fixture("HoverL.ice")).empty());
    ASSERT_FALSE(folder.compile("Tests/Pit.ice", kPitScenario).empty());
    World* world = World::getInstance();
    ASSERT_NE(world->loadArena(kPit), 0);
    arena = world->getArena();
    ASSERT_NE(arena, nullptr);
  }
  void TearDown() override {
    TimerHandlerList::getInstance()->removeAll();
    Collision1Map::getInstance()->clear();
    Collision2Map::getInstance()->clear();
    ProjectileManager::getInstance()->reset();
    World::Free();
    Parser::clearTestModels();
  }

  void addModel(const std::string& file, float hx, float hy, PhysicsData* physics) {
    Parser::addTestModel(file, qvtest::boxModel(file, hx, hy, 0.05f));
    StructureBank::getInstance()->addTestPhysicsData(file, physics);
  }

  // Scout's golden source (with the debugging lines when asked), compiled.
  void compileScout(bool debugging) {
    std::string source = qvtest::readFile(std::string(QV_WIRING_GOLDEN_DIR) + "/Scout.ice");
    if (debugging) {
      const std::pair<const char*, const char*> wires[] = {
          {"Wire1: Clock1.Tick fires Radar1.scan\n", "Scout: Wire1 Clock1.Tick fires Radar1.scan"},
          {"Wire2: Radar1.TargetFound copies Radar1.bearing to Launcher1.aim\n",
           "Scout: Wire2 Radar1.TargetFound copies Radar1.bearing to Launcher1.aim"},
          {"Wire3: Radar1.TargetLost sets Launcher1.aim to 0\n", "Scout: Wire3 Radar1.TargetLost sets Launcher1.aim to 0"}};
      for (const auto& wire : wires) {
        const size_t at = source.find(wire.first);
        ASSERT_NE(at, std::string::npos) << wire.first;
        source.insert(at + std::string(wire.first).size(),
                      std::string("    call qv_sys.printToLog(\"") + wire.second + "\")\n");
      }
    }
    ASSERT_FALSE(folder.compile("Vehicles/ann/Scout.ice", source).empty());
  }

  // Game time in the test clock's fixed physics steps of 1/32 s.
  void run(float seconds) {
    World::getInstance()->unpause();
    for (int step = 0; step < static_cast<int>(std::ceil(seconds * 32.0f)); ++step) {
      clock.ticks += 16;
      qvtest::runWorldFrame(*World::getInstance());
    }
  }

  static Vehicle* vehicleOf(ObjectID id) { return dynamic_cast<Vehicle*>(ObjectPool::find(id)); }

  qvtest::ScriptFolder folder;
  TestClock clock;
  PitHost host;
  PhysicsData mChassis;
  PhysicsData mRadar;
  PhysicsData mLauncher;
  Arena* arena = nullptr;
};

TEST_F(GoldenVehicleRun, ScoutMountsItsComponentsWhereTheDocumentPutsThem) {
  compileScout(false);
  qvtest::LogCapture log("ew");
  const ObjectID id = arena->loadVehicle(kScout, 1, 1);
  ASSERT_NE(id, 0) << log.text();
  Vehicle& vehicle = *vehicleOf(id);
  ASSERT_EQ(vehicle.getComponents().size(), 3u);
  struct Mount {
    const char* className;
    math::Point at;
    math::Vector facing;
  };
  const Mount mounts[] = {{"Radar", math::Point(0.025f, 0.025f, 0.1f), math::Vector(1, 0, 0)},
                          {"RocketLauncher", math::Point(-0.075f, 0.025f, 0.1f), math::Vector(0, -1, 0)}};
  for (size_t i = 0; i < 2; ++i) {
    const VmData& part = vehicle.getComponents()[i];
    EXPECT_EQ(part.getClassName(), mounts[i].className);
    const ObjectID shown = vehicle.getComponentVisibleID(part);
    ASSERT_NE(shown, 0) << mounts[i].className;
    const ParentedVisible& mount = dynamic_cast<const ParentedVisible&>(*ObjectPool::find(shown));
    const math::Point at = mount.getLocalOffset().point();
    EXPECT_NEAR(at.x, mounts[i].at.x, 1e-5f) << mounts[i].className;
    EXPECT_NEAR(at.y, mounts[i].at.y, 1e-5f) << mounts[i].className;
    EXPECT_NEAR(at.z, mounts[i].at.z, 1e-5f) << mounts[i].className;
    EXPECT_EQ(mount.getLocalOffset().forward(), mounts[i].facing) << mounts[i].className;
  }
  EXPECT_EQ(vehicle.getComponents()[2].getClassName(), "Timer");
}

TEST_F(GoldenVehicleRun, TheTimersTicksReachTheLauncherThroughTheWires) {
  compileScout(false);
  const ObjectID id = arena->loadVehicle(kScout, 1, 1);
  ASSERT_NE(id, 0);
  qvtest::LogCapture log("z");
  run(2.1f);
  const std::vector<std::string> expected = {"aim: 12.5", "aim: 0", "aim: 12.5", "aim: 0"};
  EXPECT_EQ(log.lines(), expected) << log.text();
}

TEST_F(GoldenVehicleRun, DebuggingLogsEachWireBeforeWhatItDoes) {
  compileScout(true);
  const ObjectID id = arena->loadVehicle(kScout, 1, 1);
  ASSERT_NE(id, 0);
  qvtest::LogCapture log("z");
  run(2.1f);
  const std::string tick = "Scout: Wire1 Clock1.Tick fires Radar1.scan";
  const std::string found = "Scout: Wire2 Radar1.TargetFound copies Radar1.bearing to Launcher1.aim";
  const std::string lost = "Scout: Wire3 Radar1.TargetLost sets Launcher1.aim to 0";
  const std::vector<std::string> expected = {tick, found, "aim: 12.5", tick, lost, "aim: 0",
                                             tick, found, "aim: 12.5", tick, lost, "aim: 0"};
  EXPECT_EQ(log.lines(), expected) << log.text();
}

}  // namespace

namespace {

TEST_F(GoldenVehicleRun, TheCompiledClassReadsTheVehicleBack) {
  compileScout(false);
  qvtest::writeFile(folder.path() + "/Vehicles/ann/Scout.wst",
                    qvtest::readFile(std::string(QV_WIRING_GOLDEN_DIR) + "/Scout.wst"));
  // The catalogue knows the fixture classes, as the game's would.
  qvtest::PrototypeTable catalog;
  catalog.addPhysical("Radar", 0.05f, 0.05f, "range/f/s/40/0/100 bearing/f/r scan/n/n", "TargetFound TargetLost", 5);
  catalog.addPhysical("RocketLauncher", 0.15f, 0.05f, "aim/f/n", "", 5);
  catalog.addLogical("Timer", "period/f/s/1/0.1/10", "Tick");
  WorldVehicleMachineInfo info;
  VehicleMachineInfo* saved = VehicleMachineInfo::install(&info);
  RCPtr<VMProxy> proxy(new VMVehicleOrChassisProxy(kScout));
  WiringState state;
  qvtest::LogCapture log("ew");
  const bool loaded = state.loadFromVehicle(*proxy);
  EXPECT_EQ(state.getName(), "Scout") << log.text();
  EXPECT_EQ(state.getExtends(), "HoverL");
  EXPECT_EQ(state.getDescription(), "Seeks and \"shoots\"");
  EXPECT_TRUE(loaded) << log.text();
  EXPECT_EQ(state.getState(), WiringState::Clean);
  EXPECT_EQ(state.getComponentCount(), 3);
  EXPECT_EQ(state.getWireCount(), 3) << log.text();
  EXPECT_FALSE(state.isBuilt());
  VehicleMachineInfo::install(saved);
}

}  // namespace
