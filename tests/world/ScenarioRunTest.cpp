// One run of a battle through the real world, in the frame order of the
// game's shell, on a test clock.
#include "VehicleTest.h"

#include "event/EventHandler.h"
#include "event/EventTypes.h"
#include "graphics/TestClock.h"
#include "support/LogCapture.h"
#include "support/WorldFrame.h"
#include "util/CommandProcessor.h"
#include "util/ConsoleCommand.h"
#include "world/Door.h"
#include "world/ProjectileManager.h"
#include "world/WorldCommands.h"

#include <gtest/gtest.h>

namespace {

// The lines the world sent to the console.
class Seen : public event::EventHandler {
public:
  Seen() { EventDispatcher::addHandler(this, EventDispatcher::kPriorityScreens); }
  ~Seen() override { EventDispatcher::removeHandler(this); }
  bool handleEvent(Event& event) override {
    if (event.type == EvDoDisplayConsoleString) consoleLines.push_back(event.s);
    return true;
  }
  // Events wait in the dispatcher's queue, so consoleLines is complete only after processQueue has
  // returned false; the test drains before it reads the lines.
  void drain() {
    while (EventDispatcher::processQueue()) {
    }
  }
  std::vector<std::string> consoleLines;
};

// The game modes and message-log lines the world asked for.
class RunHost : public worldtest::ArenaHost {
public:
  int getMode() override { return mode; }
  // Keeps the current mode for getMode as well as the full history, so a test can check the order
  // of mode changes and not just the last one.
  void setMode(int newMode) override {
    mode = newMode;
    modes.push_back(newMode);
  }
  void logMessage(const std::string& line) override { messages.push_back(line); }
  int mode = GameMode::kInConsole;
  std::vector<int> modes;
  std::vector<std::string> messages;
};

class ScenarioRun : public worldtest::VehicleTest {
protected:
  static constexpr const char* kBattle = "Scenarios/TestBattle.vmf";

  // The models must be known to the parser before startScenario loads the battle. Room AA ends and
  // room BR begins at x = 100, where the door stands. The resume here is matched by the pause in
  // TearDown.
  void SetUp() override {
    VehicleTest::SetUp();
    Parser::addTestModel(worldtest::roomFile("AA"), worldtest::roomModel("AA", 0, 0, 100, 100));
    Parser::addTestModel(worldtest::roomFile("BR"), worldtest::roomModel("BR", 100, 0, 200, 100));
    Parser::addTestModel("models/test-shell.cob", worldtest::boxModel("shell", 0.1f, 0.1f, 0.1f));
    // One door between the rooms.
    Parser::addTestModel(Arena::kDoorsModel, worldtest::oneDoorModel("P_AA_BR_1", 100, 40, 60, 0, 20));
    CommandProcessor::getInstance()->resumeProcessing("");
    anchorWorldCommands();
  }
  void TearDown() override {
    // A failed ASSERT can leave the test before the scenario has ended, with the run's hold on
    // console commands still in place. Releasing it here, and setting the time-out back to 0,
    // keeps such a run from affecting the next test.
    CommandProcessor::getInstance()->resumeProcessing(World::kScenarioHold);
    CommandProcessor::getInstance()->pauseProcessing("");
    World::getInstance()->setScenarioTimeout(0.0f);
    // Projectiles are reset while the world still exists; the base class takes down its part last,
    // in the reverse of SetUp.
    ProjectileManager::getInstance()->reset();
    World::Free();
    VehicleTest::TearDown();
  }
  // The world's part of the shell's game frame, 16 ms after the last one.
  void frame() {
    // The clock advances even when the world is paused, but nothing else happens then. The
    // time-out is checked after the world's frame, so the physics time of that frame already
    // counts.
    clock.ticks += 16;
    World* world = World::getInstance();
    if (world->isPaused()) return;
    qvtest::runWorldFrame(*world);
    world->checkScenarioTimeout();
  }
  static Vehicle* teamVehicle(Arena& arena, int team) {
    // Gives the first match in pool order, or nullptr if the team has no vehicle. The null check
    // comes first, so the arena is asked for a team only for IDs that are vehicles.
    for (ObjectID id : ObjectPool::visibles().ids) {
      if (vehicleOf(id) != nullptr && arena.getTeam(id) == team) return vehicleOf(id);
    }
    return nullptr;
  }
  static void place(Vehicle& vehicle, const math::Point& at) {
    // Faces the vehicle along x with z up. The new state is committed and finalised at once
    // because the test reads the gun's position after placing vehicle 1, before any frame has run.
    vehicle.setPosition(math::Position(at, math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    vehicle.getKinematics().commit();
    vehicle.FinalizeKinematics();
  }

  TestClock clock;
  RunHost runHost;
};

}  // namespace

TEST_F(ScenarioRun, ABattleRunsFiresEndsOnTimeAndReplays) {
  World& world = *World::getInstance();
  Seen seen;
  // The seed must be fixed before startScenario, which announces it.
  world.setUseRandomSeed(false);
  world.setRandomSeed(1234);
  world.selectScenario(kBattle);
  qvtest::LogCapture info("i");
  ASSERT_TRUE(world.startScenario());
  EXPECT_TRUE(info.contains("Random seed is: 1234.\n"));
  seen.drain();
  EXPECT_EQ(seen.consoleLines, (std::vector<std::string>{"Random seed is: 1234."}));
  Arena& arena = *world.getArena();
  Vehicle* first = teamVehicle(arena, 1);
  Vehicle* second = teamVehicle(arena, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The ID is kept because the vehicle is deleted when the scenario ends; after that it may be
  // looked up by ID but the pointer must not be used.
  const ObjectID secondID = second->getID();
  EXPECT_TRUE(CommandProcessor::getInstance()->isPaused()) << "console commands wait while the run goes on";
  place(*first, math::Point(20, 50, 0));

  // Vehicle 2 reports its damage and its death to a counter.
  VirtualMachine& watcher = counter();
  second->getDamageHandlers().addHandler(handler(watcher, "tick"));
  second->getDeathHandlers().addHandler(handler(watcher, "other"));

  // The first gun of vehicle 1 fires shells of 15 along its barrel, and
  // vehicle 2 (25 hit points) stands 10 m down the line of fire.
  VirtualMachine& armory = machineOf("Tests/Armory.vmf");
  VmData& main = armory.getMainObject();
  // The values are set in the shell object before it is registered as the gun's projectile. Damage
  // 15 against 25 hit points means that one hit wounds and the second kills.
  VmData& shell = main[main.getClass()->findField("theShell")];
  shell[shell.getClass()->findField("vx")].setFloat(5.0f);
  shell[shell.getClass()->findField("damage")].setFloat(15.0f);
  const VmData& gun = first->getComponents().front();
  ProjectileManager* projectiles = ProjectileManager::getInstance();
  projectiles->registerSlowProjectile(armory, gun, shell);
  const ObjectID gunID = first->getComponentVisibleID(gun);
  const math::Position& barrel = GetVisible(gunID)->getPositionRef();
  // Takes x and y from the barrel but puts z at 0, then moves 10 m along the barrel's direction.
  place(*second, math::Point(barrel.point().x, barrel.point().y, 0) + barrel.forward() * 10.0f);
  // Without this, frame() would return after moving the clock and the shell would never fly.
  world.unpause();
  frame();

  // Each shell flies about 1.5 s (0.16 m a frame) until it meets vehicle 2.
  const auto fireAndFly = [&]() {
    const ObjectID shot = projectiles->fireSlowProjectile(gun, gunID, 1.0f);
    EXPECT_NE(shot, 0);
    int frames = 0;
    // Stops as soon as the shell has left the pool, or after 96 frames of 16 ms, about 1.54 s. A
    // shot ID of 0 ends the loop at once, so a failed shot is reported without waiting.
    for (; frames < 96 && shot != 0 && ObjectPool::find(shot) != nullptr; ++frames) frame();
    EXPECT_EQ(ObjectPool::find(shot), nullptr) << "the shell has exploded and gone after " << frames << " frames";
  };
  fireAndFly();
  // 25 - 15 leaves 10 hit points: the damage handler has run once and the death handler not yet.
  EXPECT_EQ(field(watcher, "runs"), 1);
  EXPECT_EQ(field(watcher, "others"), 0);
  EXPECT_FLOAT_EQ(second->getHitPoints(), 10.0f);
  fireAndFly();
  // 10 - 15 gives -5: hit points are not cut off at 0. The fatal hit runs the damage handler as
  // well as the death handler.
  EXPECT_EQ(field(watcher, "runs"), 2);
  EXPECT_EQ(field(watcher, "others"), 1);
  EXPECT_FLOAT_EQ(second->getHitPoints(), -5.0f);

  // A time-out of 2 s ends the run at the next frame: more than 2 s of
  // physics time have passed.
  EXPECT_EQ(ConsoleCommand::execute("setscenariotimeout", {"setscenariotimeout", "2"}),
            "Scenario timeout now set to 2 seconds.");
  // Setting the time-out does not end the run by itself; that is left to the check in the next
  // frame.
  EXPECT_TRUE(world.isScenarioRunning());
  frame();
  EXPECT_FALSE(world.isScenarioRunning());
  EXPECT_EQ(runHost.messages, (std::vector<std::string>{"Scenario terminated early because of a timeout (2 sec).",
                                                        "Team 1 wins"}));
  EXPECT_EQ(world.getArenaID(), 1);
  int doors = 0;
  for (ObjectID id : ObjectPool::visibles().ids) {
    if (dynamic_cast<Door*>(ObjectPool::find(id)) != nullptr) {
      ++doors;
    } else {
      EXPECT_EQ(id, 1) << "only the arena and its doors are left";
    }
  }
  EXPECT_EQ(doors, 1);
  EXPECT_EQ(ObjectPool::find(secondID), nullptr);
  EXPECT_EQ(runHost.modes, (std::vector<int>{GameMode::kInGame, GameMode::kInConsole}));
  EXPECT_FALSE(CommandProcessor::getInstance()->isPaused());

  // With the 2 s limit still set, the new runs could be cut short too. The old console lines are
  // cleared so that the size check counts just the two new starts.
  world.setScenarioTimeout(0.0f);
  seen.consoleLines.clear();
  ASSERT_TRUE(world.restartScenario());
  ASSERT_TRUE(world.replayScenario());
  seen.drain();
  ASSERT_EQ(seen.consoleLines.size(), 2u);
  // The lines are compared with each other, not with 1234: what matters is that the replay
  // announces the same seed as the run it repeats.
  EXPECT_EQ(seen.consoleLines[0], seen.consoleLines[1]);
  world.endScenario();
}
