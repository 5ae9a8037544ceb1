#ifndef QV_TESTS_WORLD_ARENATEST_H
#define QV_TESTS_WORLD_ARENATEST_H

#include "WorldSystemRegistry.h"
#include "WorldTest.h"

#include "support/RoomModels.h"

#include "event/EventDispatcher.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "util/NamedValueTable.h"
#include "vm/VirtualMachine.h"
#include "wiring/MatchFacts.h"
#include "world/Arena.h"
#include "world/MachineOwner.h"
#include "world/ObjectPool.h"
#include "world/World.h"
#include "world/WorldHost.h"

#include <functional>
#include <algorithm>
#include <string>
#include <vector>

namespace worldtest {

using qvtest::floorQuad;
using qvtest::oneDoorModel;
using qvtest::roomModel;
using qvtest::wallQuad;

// The room model files the recording host names for room codes.
inline std::string roomFile(const std::string& code) { return "models/rooms/test-" + code + ".cob"; }

// What the arena asked of the layers above: of the game as the world's host
// and of match setup as the match facts.
class ArenaHost : public WorldHost, public MatchFacts {
public:
  ArenaHost() : mPrevious(WorldHost::install(this)), mPreviousFacts(MatchFacts::install(this)) {}
  ~ArenaHost() override {
    MatchFacts::install(mPreviousFacts);
    WorldHost::install(mPrevious);
  }
  std::string getRoomModelName(const std::string& code) override { return roomFile(code); }
  void setSkybox(const std::string& model) override { skyboxes.push_back(model); }
  void clearSkybox() override { ++skyboxClears; }
  void setPointWeightLimits(int points, int weight) override {
    pointLimit = points;
    weightLimit = weight;
    ++limitCalls;
  }
  int getPointLimit() override { return pointLimit; }
  int getWeightLimit() override { return weightLimit; }
  bool isComponentAuthorized(const std::string& className, VirtualMachine*) override {
    return className != refusedClass;
  }

  std::vector<std::string> skyboxes;
  int skyboxClears = 0;
  int pointLimit = -1;
  int weightLimit = -1;
  int limitCalls = 0;
  std::string refusedClass;

private:
  WorldHost* mPrevious;
  MatchFacts* mPreviousFacts;
};

// Builds arenas as the world will: construct, load the scenario, register
// as Visible and Thinking, own the machine, load the geometry. Models come
// from the in-memory table; the pool owns the arena.
class ArenaTest : public WorldTest {
protected:
  static constexpr const char* kFullScenario = "Tests/FullScenario.vmf";
  static constexpr const char* kBareScenario = "Tests/BareScenario.vmf";

  void SetUp() override {
    WorldTest::SetUp();
    EventDispatcher::reset();
    namedFlags().set("freezeCam", false);
  }
  void TearDown() override {
    ObjectPool::cleanup();
    Parser::clearTestModels();
    StructureBank::getInstance()->clearTestPhysicsData();
    EventDispatcher::reset();
    namedFlags().set("freezeCam", false);
    WorldTest::TearDown();
  }

  // beforeGeometry runs with the scenario loaded, before loadGeometry.
  Arena& buildArena(const char* scenario, const std::function<void(Arena&)>& beforeGeometry = nullptr) {
    Arena* arena = new Arena;
    arena->loadScenario(scenario);
    const ObjectID id = RegisterVisible(arena);
    EXPECT_NE(id, 0);
    RegisterThinking(id);
    if (VirtualMachine* vm = VirtualMachine::findByID(arena->getVmID())) MachineOwner::set(*vm, arena);
    if (beforeGeometry) beforeGeometry(*arena);
    arena->loadGeometry();
    return *arena;
  }

  // Sets a string field of the scenario object.
  static void setScenarioField(Arena& arena, const std::string& name, const std::string& text) {
    VirtualMachine& vm = *VirtualMachine::findByID(arena.getVmID());
    VmData& main = vm.getMainObject();
    main[main.getClass()->findField(name)].setString(vm, text);
  }

  ArenaHost host;
  WorldSystemRegistry registry;
};

// The world with a loaded arena of two rooms, AA over (0,0)-(100,100) and
// BR over (100,0)-(200,100); the world is freed after the test.
class WorldArenaTest : public ArenaTest {
protected:
  void SetUp() override {
    ArenaTest::SetUp();
    Parser::addTestModel(roomFile("AA"), roomModel("AA", 0, 0, 100, 100));
    Parser::addTestModel(roomFile("BR"), roomModel("BR", 100, 0, 200, 100));
  }
  void TearDown() override {
    World::Free();
    ArenaTest::TearDown();
  }
};

}  // namespace worldtest

#endif
