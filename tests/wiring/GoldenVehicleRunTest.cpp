// The golden Scout class, compiled with the game's compiler, loaded into an
// arena through the real world and script bindings and run: its components
// sit where the document puts them, and its wires carry the timer's ticks
// to the launcher.
#include "ScriptFolder.h"
#include "WiringStateSupport.h"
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
#include "world/WorldScriptHost.h"
#include "world/WorldVehicleMachineInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Compiles small fixture classes and a wired vehicle, loads the vehicle into a pit arena and
// compares what its scripts log with fixed lists of lines. SetUp() first registers the catalogue,
// models and user and compiles the component, chassis and pit classes. Then compileScout() turns
// the document into source and class, arena->loadVehicle() makes the object, and run() moves the
// test clock and the world in step. The read-back tests go the other way, from a compiled class
// through a VMProxy into a WiringState. Hosts, user and vehicle info are installed process-wide,
// so each is put back at the end.
constexpr const char* kPit = "Tests/Pit.vmf";
constexpr const char* kScout = "Vehicles/ann/Scout.vmf";

// The room selector answers "PT", which PitHost turns into the file name of the room model
// registered in SetUp(); the two must agree for the arena to get its room.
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

// The pit's rooms as the shell answers them, and positions as the script
// bindings push them.
class PitHost : public WorldHost, public WorldScriptHost {
public:
  PitHost() : mPrevious(WorldHost::install(this)), mPreviousScript(WorldScriptHost::install(this)) {}
  ~PitHost() override {
    // Undone in the opposite order to the constructor. As a member of the fixture the host goes
    // only after TearDown(), so it still answers while the world is being freed.
    WorldScriptHost::install(mPreviousScript);
    WorldHost::install(mPrevious);
  }
  std::string getRoomModelName(const std::string& code) override { return code == "PT" ? "models/test-pit.cob" : code; }
  bool pushPosition(StackOps& ops, const math::Position& position) override {
    return StackOpsX(ops).pushPosition(position);
  }

private:
  WorldHost* mPrevious;
  WorldScriptHost* mPreviousScript;
};

std::string fixture(const std::string& name) { return qvtest::readFile(std::string(QV_WIRING_FIXTURE_DIR) + "/" + name); }

// Gives each test a running pit without a vehicle. SetUp() hands out the addresses of user and of
// the three PhysicsData objects, so they are members and not locals of SetUp().
class GoldenVehicleRun : public ::testing::Test {
protected:
  // A failed ASSERT here ends SetUp() and skips the test body, but googletest still runs
  // TearDown().
  void SetUp() override {
    registerDebugFlags();
    // These names are the ones the Scout document wires together (Tick to scan, bearing to aim),
    // and the sizes repeat those of the attach point sets below.
    catalog.addPhysical("Radar", 0.05f, 0.05f, "range/f/s/40/0/100 bearing/f/r scan/n/n", "TargetFound TargetLost", 5);
    catalog.addPhysical("RocketLauncher", 0.15f, 0.05f, "aim/f/n", "", 5);
    catalog.addLogical("Timer", "period/f/s/1/0.1/10", "Tick");
    user.mUser = "ann";
    mSavedUser = MatchFacts::install(&user);
    // HoverL: one grid of one set 0.3 x 0.2 at (0, 0, 0.1); Radar 1 x 1
    // cells, RocketLauncher 3 x 1.
    mChassis.addAttachPoints(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
    mRadar.addAttachPoints(AttachPointSet(0.05f, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    mLauncher.addAttachPoints(AttachPointSet(0.15f, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    // Half sizes: 0.025 is half the radar's 0.05 footprint, and 0.075 half the launcher's 0.15.
    addModel("models/test-hoverl.cob", 0.5f, 0.3f, &mChassis);
    addModel("models/test-radar.cob", 0.025f, 0.025f, &mRadar);
    addModel("models/test-launcher.cob", 0.075f, 0.025f, &mLauncher);
    Parser::addTestModel("models/test-pit.cob", qvtest::roomModel("PT", -20.0f, -20.0f, 20.0f, 20.0f));
    for (const char* name : {"Components/Physical/Radar", "Components/Physical/RocketLauncher",
                             "Components/Logical/Timer"}) {
      // Drops the leading folder: "Components/Physical/Radar" is read from the fixture
      // "Physical/Radar.ice" but compiled under its full path.
      const std::string file = std::string(name).substr(std::string(name).find('/') + 1) + ".ice";
      ASSERT_FALSE(folder.compile(std::string(name) + ".ice", fixture(file)).empty()) << name;
    }
    // Scout extends HoverL, so the chassis class has to exist before a test compiles the vehicle.
    ASSERT_FALSE(folder.compile("Vehicles/HoverL.ice", fixture("HoverL.ice")).empty());
    ASSERT_FALSE(folder.compile("Tests/Pit.ice", kPitScenario).empty());
    World* world = World::getInstance();
    ASSERT_NE(world->loadArena(kPit), 0);
    arena = world->getArena();
    ASSERT_NE(arena, nullptr);
  }
  void TearDown() override {
    MatchFacts::install(mSavedUser);
    // Timers, collision maps and projectiles live in singletons that outlast the test. They are
    // emptied while the world still exists, so that nothing of this vehicle reaches the next test.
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

  // Scout read from its golden document and saved as the wiring screen
  // saves it: generated by the game's template (with the debugging lines
  // when asked) and compiled with the game's compiler.
  void compileScout(bool debugging) {
    std::filesystem::create_directories(folder.path() + "/Vehicles/ann");
    qvtest::writeFile(folder.path() + "/text/codegen.mac", qvtest::readFile(QV_CODEGEN_TEMPLATE));
    qvtest::writeFile(folder.path() + "/Vehicles/ann/Scout.wst",
                      qvtest::readFile(std::string(QV_WIRING_GOLDEN_DIR) + "/Scout.wst"));
    WiringState state;
    std::string errors;
    // A failed ASSERT leaves only this helper, not the test that called it; the arena tests then
    // stop at their own check of the loaded vehicle's ID.
    ASSERT_TRUE(state.loadVehicle("Scout", errors)) << errors;
    state.setValid();
    state.setDebugging(debugging);
    ASSERT_TRUE(state.saveAndCompile(errors)) << errors;
    // With debugging on, the source holds extra log calls and would not match the golden one.
    if (!debugging) {
      EXPECT_EQ(qvtest::readFile(folder.path() + "/Vehicles/ann/Scout.ice"),
                qvtest::readFile(std::string(QV_WIRING_GOLDEN_DIR) + "/Scout.ice"));
    }
  }

  // Game time in the test clock's fixed physics steps of 1/32 s.
  void run(float seconds) {
    World::getInstance()->unpause();
    // Rounded up to whole steps: 2.1 s gives 67.2, so 68 steps are run, which is 2.125 s of game
    // time.
    for (int step = 0; step < static_cast<int>(std::ceil(seconds * 32.0f)); ++step) {
      // 16 ticks for 1/32 s make 512 ticks a second. The clock moves first, so that the frame sees
      // the new time.
      clock.ticks += 16;
      qvtest::runWorldFrame(*World::getInstance());
    }
  }

  static Vehicle* vehicleOf(ObjectID id) { return dynamic_cast<Vehicle*>(ObjectPool::find(id)); }

  qvtest::ScriptFolder folder;
  // The catalogue knows the fixture classes, as the game's would.
  qvtest::PrototypeTable catalog;
  qvtest::RecordingMatchHost user;
  TestClock clock;
  PitHost host;
  PhysicsData mChassis;
  PhysicsData mRadar;
  PhysicsData mLauncher;
  Arena* arena = nullptr;
  MatchFacts* mSavedUser = nullptr;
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
  // z is the 0.1 of the chassis's attach point set. The facings are those buildScout() gives in
  // GoldenVehicleTest.cpp: 'n' comes out as +x on the vehicle and 'e' as -y.
  const Mount mounts[] = {{"Radar", math::Point(0.025f, 0.025f, 0.1f), math::Vector(1, 0, 0)},
                          {"RocketLauncher", math::Point(-0.075f, 0.025f, 0.1f), math::Vector(0, -1, 0)}};
  for (size_t i = 0; i < 2; ++i) {
    const VmData& part = vehicle.getComponents()[i];
    EXPECT_EQ(part.getClassName(), mounts[i].className);
    const ObjectID shown = vehicle.getComponentVisibleID(part);
    ASSERT_NE(shown, 0) << mounts[i].className;
    // The cast to a reference throws if the object is no ParentedVisible, which fails the test
    // instead of reading a wrong object.
    const ParentedVisible& mount = dynamic_cast<const ParentedVisible&>(*ObjectPool::find(shown));
    const math::Point at = mount.getLocalOffset().point();
    EXPECT_NEAR(at.x, mounts[i].at.x, 1e-5f) << mounts[i].className;
    EXPECT_NEAR(at.y, mounts[i].at.y, 1e-5f) << mounts[i].className;
    EXPECT_NEAR(at.z, mounts[i].at.z, 1e-5f) << mounts[i].className;
    EXPECT_EQ(mount.getLocalOffset().forward(), mounts[i].facing) << mounts[i].className;
  }
  EXPECT_EQ(vehicle.getComponents()[2].getClassName(), "Timer");
}

// Clock1 ticks every 0.5 s and each tick fires the radar's scan. The first scan finds a target,
// which copies the bearing 12.5 to aim; the second loses it, which sets aim to 0; then the pair
// repeats.
TEST_F(GoldenVehicleRun, TheTimersTicksReachTheLauncherThroughTheWires) {
  compileScout(false);
  const ObjectID id = arena->loadVehicle(kScout, 1, 1);
  ASSERT_NE(id, 0);
  qvtest::LogCapture log("z");
  // Ends after the fourth tick at 2.0 s and well before the fifth at 2.5 s, so rounding cannot
  // change the count.
  run(2.1f);
  const std::vector<std::string> expected = {"aim: 12.5", "aim: 0", "aim: 12.5", "aim: 0"};
  EXPECT_EQ(log.lines(), expected) << log.text();
}

// One tick now gives three lines instead of one: Wire1's, then Wire2's or Wire3's, then the
// launcher's own. Four ticks make twelve.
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
  WorldVehicleMachineInfo info;
  // loadFromVehicle() asks the installed info whether the machine is a vehicle, so this comes
  // first. As info is a local it must be taken out again at the end; the checks between are
  // EXPECTs, which do not leave the test early.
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
  // Reading a vehicle back does not count as building it, even though its class file exists.
  EXPECT_FALSE(state.isBuilt());
  VehicleMachineInfo::install(saved);
}

}  // namespace

namespace {

// Two Cells, A and B: one copy wire from every cell of A to every cell of
// B (the whole conversion table, also the copies the wiring panel never
// offers), then one set wire into B for every kind of literal. All hang on
// A's Poke, so that they run once, in wire order, and each writes B's new
// value to the log.
TEST_F(GoldenVehicleRun, EveryConversionAndLiteralReachesTheCellAsWritten) {
  // The class is needed twice: the catalogue entry lets the state wire it, and the compiled class
  // lets the vehicle run it.
  catalog.addLogical("Cells", "f/f/s/0/-10/10 i/i/s/0/-10/10 b/b/c/0/0/1 s/s/t/x poke/n/n", "Poke");
  ASSERT_FALSE(folder.compile("Components/Logical/Cells.ice", fixture("Logical/Cells.ice")).empty());
  std::filesystem::create_directories(folder.path() + "/Vehicles/ann");
  qvtest::writeFile(folder.path() + "/text/codegen.mac", qvtest::readFile(QV_CODEGEN_TEMPLATE));
  WiringState state;
  state.resetVehicle("HoverL", "Cellar", "Cells");
  LogicalProxy prototype(*dynamic_cast<const LogicalProxy*>(catalog.findProxy("Cells")));
  LogicalProxy& a = *state.addLogicComponent(prototype);
  // A and B are copies of one prototype; the wires tell them apart by these IDs.
  a.assignNewID();
  const int aID = a.getID();
  // Even the string holds a number, so that each of the sixteen copies has a definite result to
  // compare.
  for (const auto& [cell, value] : std::vector<std::pair<const char*, const char*>>{
           {"f", "2.5"}, {"i", "-3"}, {"b", "TRUE"}, {"s", "-7.5"}}) {
    ASSERT_TRUE(a.findProperty(cell)->setInitialValue(value, false)) << cell;
  }
  LogicalProxy& b = *state.addLogicComponent(prototype);
  b.assignNewID();
  const int bID = b.getID();
  const char* const cells[] = {"f", "i", "b", "s"};
  // The outer loop is the source, so the log comes in four groups of four, one for each cell of A.
  for (const char* from : cells) {
    for (const char* to : cells) {
      LogicalWire* wire = state.addWire(aID, bID, 'c');
      ASSERT_TRUE(wire->setSourceEvent("Poke"));
      ASSERT_TRUE(wire->setSourceProp(from));
      ASSERT_TRUE(wire->setDestProp(to));
    }
  }
  // The last literal holds a quote and a tab, which must survive being written into the source and
  // come out of the log unchanged.
  const std::pair<const char*, const char*> literals[] = {{"f", "2.5"},  {"i", "-3"}, {"f", "1e+06"},
                                                          {"b", "true"}, {"b", "TRUE"}, {"b", "0"},
                                                          {"s", "a\"b\t"}};
  for (const auto& [cell, value] : literals) {
    LogicalWire* wire = state.addWire(aID, bID, 's');
    ASSERT_TRUE(wire->setSourceEvent("Poke"));
    ASSERT_TRUE(wire->setDestProp(cell));
    wire->setValue(value);
  }
  std::string errors;
  ASSERT_TRUE(state.saveAndCompile(errors)) << errors << qvtest::readFile(folder.path() + "/Vehicles/ann/Cellar.ice");
  const ObjectID id = arena->loadVehicle("Vehicles/ann/Cellar.vmf", 1, 1);
  ASSERT_NE(id, 0);
  qvtest::LogCapture log("z");
  run(0.5f);
  // Only B is written, so every copy starts from A's initial value. Fractions are cut towards zero
  // (2.5 to 2, -7.5 to -7), each of the non-zero numbers becomes true, and true becomes 1. Sixteen
  // copies and seven literals make 23 lines.
  const std::vector<std::string> expected = {
      // from f = 2.5
      "f: 2.5", "i: 2", "b: true", "s: 2.5",
      // from i = -3
      "f: -3", "i: -3", "b: true", "s: -3",
      // from b = true
      "f: 1", "i: 1", "b: true", "s: 1",
      // from s = "-7.5"
      "f: -7.5", "i: -7", "b: true", "s: -7.5",
      // the literals
      "f: 2.5", "i: -3", "f: 1e+06", "b: true", "b: true", "b: false", "s: a\"b\t"};
  EXPECT_EQ(log.lines(), expected) << log.text() << qvtest::readFile(folder.path() + "/Vehicles/ann/Cellar.ice");
}

}  // namespace

namespace {

class ReadBackFromMachines : public GoldenVehicleRun {
protected:
  void SetUp() override {
    GoldenVehicleRun::SetUp();
    // Reached even after a failed ASSERT in the base SetUp(), since that leaves only the base
    // function; TearDown() therefore has the former info to put back.
    mSaved = VehicleMachineInfo::install(&mInfo);
  }
  void TearDown() override {
    VehicleMachineInfo::install(mSaved);
    GoldenVehicleRun::TearDown();
  }

  WorldVehicleMachineInfo mInfo;
  VehicleMachineInfo* mSaved = nullptr;
};

// A class file whose name ends in ')', as an archive member's does
// ("modules/x.pak(Vehicles/Scout.vmf)"), has no wiring document beside it:
// the vehicle's name, chassis and description are taken, its document is
// not looked for. The loose file here is named so that the machine's class
// file name ends the same way.
TEST_F(ReadBackFromMachines, AClassFileEndingInAParenthesisIsReadNoFurther) {
  compileScout(false);
  // Scout.wst lies in the same folder, so the component count of 0 below shows that it was not
  // read.
  std::filesystem::copy_file(folder.path() + "/Vehicles/ann/Scout.vmf", folder.path() + "/Vehicles/ann/Scout.v(old)");
  RCPtr<VMProxy> proxy(new VMVehicleOrChassisProxy("Vehicles/ann/Scout.v(old)"));
  ASSERT_NE(proxy->getVM(), nullptr);
  WiringState state;
  qvtest::LogCapture log("ew");
  // The answer is false although name, chassis and description get filled in, so a filled name is
  // no sign of success.
  EXPECT_FALSE(state.loadFromVehicle(*proxy));
  EXPECT_EQ(state.getState(), WiringState::Invalid);
  EXPECT_EQ(state.getName(), "Scout");
  EXPECT_EQ(state.getExtends(), "HoverL");
  EXPECT_EQ(state.getDescription(), "Seeks and \"shoots\"");
  EXPECT_EQ(state.getComponentCount(), 0);
  EXPECT_EQ(log.text().find("not a vehicle"), std::string::npos) << log.text();
}

// A chassis machine is a vehicle machine: it passes, and the chassis has no
// wiring document to read.
TEST_F(ReadBackFromMachines, AChassisMachineIsAVehicleWithoutADocument) {
  RCPtr<VMProxy> proxy(new VMVehicleOrChassisProxy("Vehicles/HoverL.vmf"));
  ASSERT_NE(proxy->getVM(), nullptr);
  WiringState state;
  qvtest::LogCapture log("ew");
  EXPECT_FALSE(state.loadFromVehicle(*proxy));
  EXPECT_EQ(state.getState(), WiringState::Invalid);
  EXPECT_EQ(state.getName(), "HoverL");
  EXPECT_EQ(state.getExtends(), "HoverL");
  EXPECT_EQ(log.text().find("not a vehicle"), std::string::npos) << log.text();
}

TEST_F(ReadBackFromMachines, AScenarioMachineIsNoVehicle) {
  RCPtr<VMProxy> proxy(new VMProxy(kPit, "ScenarioSystemObject"));
  ASSERT_NE(proxy->getVM(), nullptr);
  WiringState state;
  qvtest::LogCapture log("ew");
  // Starts as true: a throw would skip the assignment, and the check of the value would then fail
  // as well.
  bool loaded = true;
  EXPECT_NO_THROW(loaded = state.loadFromVehicle(*proxy));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(state.getState(), WiringState::Invalid);
  EXPECT_NE(log.text().find("WiringState::loadFromVehicle(Pit): not a vehicle"), std::string::npos) << log.text();
}

}  // namespace
