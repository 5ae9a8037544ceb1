#include "app/FrameLoop.h"
#include "app/GameHandler.h"
#include "app/GameState.h"
#include "app/StartupValues.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "util/CommandProcessor.h"
#include "util/NamedValueTable.h"
#include "graphics/CollisionHelper.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/TestClock.h"
#include "support/LogCapture.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/SlowProjectile.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct CommandQueueFixture : testing::Test {
  void SetUp() override {
    // The loop asks the display manager about the window; SDL needs no X
    // display for that on its dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameState::reset();
    clear();
  }
  void TearDown() override {
    GameState::reset();
    clear();
  }
  // The game handler is the one that quits on the ExitGame event "quit" queues.
  static void clear() {
    GameHandler* handler = GameHandler::getInstance();
    EventDispatcher::reset();
    EventDispatcher::addHandler(handler, EventDispatcher::kPriorityScreens);
    CommandProcessor* processor = CommandProcessor::getInstance();
    while (processor->hasQueuedCommands()) processor->popQueuedCommand();
  }
  // How many passes of the queue step it takes until the game quits: the
  // pass after the one that ran "quit" delivers its ExitGame event.
  static int passesUntilQuit(int limit) {
    for (int pass = 1; pass <= limit; ++pass) {
      processQueuedEvents();
      if (GameState::isQuitting()) return pass;
    }
    return 0;
  }
};

}  // namespace

TEST(FrameLoopCounters, TheConsoleOpensOnceDuringTheFourthPass) {
  ConsoleOpenCountdown countdown;
  std::vector<bool> posted;
  for (int pass = 0; pass < 8; ++pass) posted.push_back(countdown.tick());
  EXPECT_EQ(posted, (std::vector<bool>{false, false, false, true, false, false, false, false}));
}

TEST(FrameLoopCounters, TheMusicPlayerIsPolledEvery300PumpCalls) {
  PumpCounter counter;
  std::vector<int> polls;
  for (int call = 1; call <= 700; ++call) {
    if (counter.countCall()) polls.push_back(call);
  }
  EXPECT_EQ(polls, (std::vector<int>{1, 301, 601}));
}

TEST_F(CommandQueueFixture, OneCommandLinePerQuietPassOutsideAGame) {
  for (int mode : {GameState::kInConsole, GameState::kBeforeStart}) {
    GameState::reset();
    clear();
    if (mode != GameState::kBeforeStart) GameState::setMode(mode);
    CommandProcessor* processor = CommandProcessor::getInstance();
    processor->pauseProcessing("");  // as start-up leaves it
    processor->queueCommand("rem one");
    processor->queueCommand("rem two");
    processor->queueCommand("quit");
    EXPECT_EQ(passesUntilQuit(10), 4) << "mode " << mode;
  }
}

TEST_F(CommandQueueFixture, CommandLinesWaitWhileAGameRuns) {
  GameState::setMode(GameState::kInGame);
  CommandProcessor::getInstance()->queueCommand("quit");
  EXPECT_EQ(passesUntilQuit(5), 0);
  GameState::setMode(GameState::kInConsole);
  EXPECT_EQ(passesUntilQuit(5), 2);
}

TEST_F(CommandQueueFixture, QueuedEventsHoldTheCommandLinesBack) {
  GameState::setMode(GameState::kInConsole);
  CommandProcessor::getInstance()->queueCommand("quit");
  // The pass that runs quit posts its reply and the ExitGame event: the
  // next pass delivers them and runs no command line.
  CommandProcessor::getInstance()->queueCommand("rem after");
  EXPECT_EQ(passesUntilQuit(1), 0);
  EXPECT_TRUE(EventDispatcher::hasEvents());
  EXPECT_TRUE(CommandProcessor::getInstance()->hasQueuedCommands());
  processQueuedEvents();
  EXPECT_TRUE(GameState::isQuitting());
  EXPECT_FALSE(EventDispatcher::hasEvents());
  EXPECT_TRUE(CommandProcessor::getInstance()->hasQueuedCommands()) << "no command line ran beside the events";
  EXPECT_TRUE(CommandProcessor::getInstance()->isPaused());
  processQueuedEvents();
  EXPECT_FALSE(CommandProcessor::getInstance()->hasQueuedCommands());
}

// The world's console commands are part of the game: a typed line
// reaches them.
TEST_F(CommandQueueFixture, TypedLinesReachTheWorldsCommands) {
  GameState::setMode(GameState::kInConsole);
  CommandProcessor::getInstance()->queueCommand("setscenariotimeout 7");
  processQueuedEvents();
  EXPECT_FLOAT_EQ(World::getInstance()->getScenarioTimeout(), 7.0f);
  World::getInstance()->setScenarioTimeout(0.0f);
}

TEST_F(CommandQueueFixture, AQuitSeenDuringStartUpRunsNoFrame) {
  // A quit request taken while the opening screens wait sets the flag; the
  // loop then makes no pass and the game goes straight to its shut-down.
  namedCounts().set("MemSnapshotFrames", 5);  // every pass counts it down
  GameState::setQuitting(true);
  runFrameLoop();
  EXPECT_EQ(namedCounts().get("MemSnapshotFrames"), 5);
  namedCounts().set("MemSnapshotFrames", 0);
}

namespace {
int sHookCalls = 0;
void quitOnThirdCall() {
  if (++sHookCalls == 3) GameState::setQuitting(true);
}
}  // namespace

TEST_F(CommandQueueFixture, ThePassHookRunsBeforeEveryPassAndCanEndTheLoopBeforeOne) {
  GameState::setMode(GameState::kInConsole);
  // An inactive game's passes end after the queues, which is all this needs.
  GameState::setActive(false);
  sHookCalls = 0;
  namedCounts().set("MemSnapshotFrames", 5);
  ASSERT_EQ(setFramePassHook(&quitOnThirdCall), nullptr);
  runFrameLoop();
  GameState::setActive(true);
  EXPECT_EQ(setFramePassHook(nullptr), &quitOnThirdCall);
  EXPECT_EQ(sHookCalls, 3);
  EXPECT_EQ(namedCounts().get("MemSnapshotFrames"), 3) << "two passes ran: the hook ended the loop before the third";
  namedCounts().set("MemSnapshotFrames", 0);
}

// A running game frame steps the world on the simulation clock: movers
// move, the clock advances and the matrix frame moves on; a paused one
// runs none of it.
TEST(GameFrame, TheWorldStepsOnlyWhileTheClockRuns) {
  GameState::reset();
  registerDebugFlags();
  TestClock clock;
  Moving* mover = new Moving;
  mover->setVelocity(math::Vector(1, 0, 0));
  mover->getKinematics().commit();
  ASSERT_NE(RegisterVisible(mover), 0);
  ASSERT_TRUE(RegisterMoving(mover->getID()));
  const int matrixFrame = getMatrixFrame();
  clock.clock->setPaused(true);
  {
    qvtest::LogCapture log("w");
    updateGameFrame();
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_EQ(clock.clock->getPhysicsTime(), 0.0f);
  EXPECT_EQ(mover->getPosition().point().x, 0.0f);
  EXPECT_EQ(getMatrixFrame(), matrixFrame);

  clock.clock->setPaused(false);
  for (int frame = 1; frame <= 2; ++frame) {
    clock.ticks += 16;
    qvtest::LogCapture log(frame == 1 ? "e" : "w");
    updateGameFrame();
    // The frame's line is a warning.
    EXPECT_EQ(log.lines(),
              frame == 1 ? std::vector<std::string>{} : std::vector<std::string>{"Warn: Updating game frame..."});
    EXPECT_FLOAT_EQ(clock.clock->getPhysicsTime(), frame / 32.0f);
  }
  // Each frame moves from the last committed time to the physics time.
  EXPECT_FLOAT_EQ(mover->getPosition().point().x, 1.0f / 32);
  EXPECT_EQ(getMatrixFrame(), matrixFrame + 2);
  World::Free();
  GameState::reset();
}

// A shot that explodes in a frame's collisions is deleted in that same
// frame, before the dead objects go: a shot whose lifetime also ends in
// that frame is deleted once. The target it hit stays.
TEST(GameFrame, AShotThatExplodesInAFrameIsGoneByTheFrameEnd) {
  GameState::reset();
  registerDebugFlags();
  TestClock clock;
  graphics::Structure box;
  box.getTopGroup().setName("box");
  box.getLocalBox().halfExtent[0] = 0.5f;
  box.getLocalBox().halfExtent[1] = 0.5f;
  box.getLocalBox().radius = box.getLocalBox().computeRadius();
  Parser::addTestModel("models/test-box.cob", box);
  const auto pooled = [](Moving* object, const math::Point& at) {
    object->addModel("models/test-box.cob", nullptr, nullptr, nullptr);
    object->setPosition(math::Position(at, math::Vector::FORWARD, math::Vector::UP));
    EXPECT_NE(RegisterVisible(object), 0);
    EXPECT_TRUE(RegisterMoving(object->getID()));
    object->updateCollisionArea();
    object->getKinematics().commit();
    return object->getID();
  };
  Moving* target = new Moving;
  target->setHitPoints(100.0f);
  const ObjectID targetID = pooled(target, math::Point(0, 0, 0));
  SlowProjectile* shot = new SlowProjectile;
  shot->setDamage(10.0f);
  shot->setArmingTime(0.0f);
  shot->setCreationTime(-1.0f);
  shot->setVelocity(math::Vector(1, 0, 0));
  shot->setLifetime(0.01f);
  const ObjectID shotID = pooled(shot, math::Point(-0.5f, 0, 0));

  clock.ticks += 16;
  qvtest::LogCapture pool("o");
  updateGameFrame();
  EXPECT_TRUE(pool.contains("ObjectPool::DeleteObject: ObjectID " + std::to_string(shotID)));
  EXPECT_FALSE(pool.contains("WASN'T DELETED")) << "the shot was deleted twice";
  EXPECT_EQ(ObjectPool::find(shotID), nullptr);
  EXPECT_TRUE(ProjectileManager::getInstance()->isNotQueued(shotID));
  ASSERT_EQ(ObjectPool::find(targetID), target);
  EXPECT_FLOAT_EQ(target->getHitPoints(), 90.0f);
  World::Free();
  ObjectPool::cleanup();
  Parser::clearTestModels();
  GameState::reset();
}
