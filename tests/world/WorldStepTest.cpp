/*
 * Runs the stages of a world's frame one at a time and checks what each does to scripted, moving,
 * standing and parented objects, then covers drawing, global properties and arena loading. The
 * WorldStep fixture puts its objects into the shared pool, and a test chooses the clock that the
 * stages take their time from, so that clock has to exist before a stage runs. Tests keep object
 * IDs rather than pointers where a stage may delete the object, and ask the pool whether it is
 * still there. Freeing the world also empties the pool.
 */
#include "ArenaTest.h"
#include "graphics/EngineClock.h"
#include "graphics/ShadowModelPrimitive.h"
#include "graphics/Structure.h"
#include "graphics/TestClock.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "util/Line2D.h"
#include "vm/VirtualMachine.h"
#include "world/Door.h"
#include "world/MachineOwner.h"
#include "world/Moving.h"
#include "world/ParentedVisible.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class Scripted : public Thinking {};

// A running clock whose physics step is 0, as the engine's clock for its
// lifetime.
struct ZeroStepClock : SlowableClock {
  // The time source answers 1000 each time, so the clock never advances. It is set running because
  // a paused world skips its stages, which would hide what a step of zero does.
  ZeroStepClock() : SlowableClock([] { return 1000u; }) {
    setPaused(false);
    graphics::setEngineClock(this);
  }
  // This clears the engine clock whichever clock is installed, so the object must be destroyed
  // before another clock takes its place.
  ~ZeroStepClock() override { graphics::setEngineClock(nullptr); }
  float getPhysicsDeltaT() override { return 0.0f; }
};

// A world on a clock of the test's own; the world is freed after each test.
class WorldStep : public worldtest::WorldTest {
protected:
  void TearDown() override {
    // The world goes first, while the pool and the timers it works with are still in use, and the
    // base class empties those afterwards. The alpha switch is static and outlives the world, so
    // it is put back for the next test.
    World::Free();
    World::setAlphaDrawingEnabled(true);
    WorldTest::TearDown();
  }
  World& world() { return *World::getInstance(); }
  // A thinking object whose update handler and a due timer count in the
  // Counter machine ("runs" and "others").
  VirtualMachine& thinker() {
    // The object runs a Counter machine of its own, and that machine is returned for reading the
    // counts. The timer is due after 0.001 s, well within one physics step of 1/32 s, so a single
    // step is enough to run both handlers.
    Scripted* object = new Scripted;
    EXPECT_TRUE(object->LoadVm(kCounterClass, ""));
    VirtualMachine& vm = *object->getVM();
    object->addUpdateHandler(handler(vm, "tick"));
    EXPECT_NE(RegisterThinking(object), 0);
    TimerHandlerList::getInstance()->addHandler(handler(vm, "other"), 0.001f, true);
    return vm;
  }
  // A mover that last committed at time -1, so that any projection moves it.
  static Moving& mover(float x) {
    Moving* m = new Moving;
    m->addColBox(math::Line2D(math::Point(-1, -1, 0), math::Point(1, 1, 0), 0), nullptr);
    m->setPosition(math::Position(math::Point(x, 0, 0), math::Vector::FORWARD, math::Vector::UP));
    m->setVelocity(math::Vector(1, 0, 0));
    // Position, velocity and time are set before the commit, so that together they become the
    // state the next projection starts from. At speed 1, a projection to time 0 moves the object
    // one unit along x.
    m->setTime(-1.0f);
    m->getKinematics().commit();
    RegisterVisible(m);
    // Registering as moving takes the object's ID, so the object is registered as visible first.
    RegisterMoving(m->getID());
    return *m;
  }
  // Returns the ID because a test may outlive the object. The box covers one unit to each side of
  // x, so one standing at 3 covers 2 to 4.
  static ObjectID standing(float x, float lifetime = Visible::kNoLifetime) {
    Visible* v = new Visible;
    v->addColBox(math::Line2D(math::Point(-1, -1, 0), math::Point(1, 1, 0), 0), nullptr);
    v->setPosition(math::Position(math::Point(x, 0, 0), math::Vector::FORWARD, math::Vector::UP));
    v->setLifetime(lifetime);
    return RegisterVisible(v);
  }
  // One frame in order: scripts run, objects move, matrices and boxes follow the new places, and
  // only then are collisions looked for. Dead objects are deleted before the kinematics are
  // finalized.
  void stages() {
    world().updateVMs();
    world().projectMotion();
    world().genVisibleMatrices();
    world().genVisibleBoxes();
    world().collideObjects();
    world().deleteDeadObjects();
    world().finalizeKinematics();
  }
};

}  // namespace

TEST_F(WorldStep, AZeroStepThinksNothingButStillMovesAndCollides) {
  // Held by pointer so that the test can end this clock halfway and go on with another.
  auto zero = std::make_unique<ZeroStepClock>();
  VirtualMachine& vm = thinker();
  // The mover goes from time -1 to 0 and so from x = 0 to 1. Its box then covers 0 to 2 and
  // reaches the standing box, which begins at 2.
  Moving& m = mover(0.0f);
  const ObjectID brief = standing(3.0f, 0.01f);
  stages();
  EXPECT_EQ(field(vm, "runs"), 0);
  EXPECT_EQ(field(vm, "others"), 0);
  EXPECT_NE(ObjectPool::find(brief), nullptr) << "no expiry without a step";
  EXPECT_GT(m.getKinematics().getCollisionCount(), 0) << "moved by one unit into the standing box";
  EXPECT_EQ(m.getContactCounter(), 1) << "answered, then counted down by the frame's end";

  // The old clock must go before the new one is made, since its destructor would otherwise clear
  // the engine clock under the new one.
  zero.reset();
  TestClock clock;
  // A step of 1/32 s is longer than both the timer's 0.001 s and the lifetime of 0.01 s. One pass
  // therefore runs each handler once and lets the brief object be deleted.
  world().updateVMs();
  world().deleteDeadObjects();
  EXPECT_EQ(field(vm, "runs"), 1);
  EXPECT_EQ(field(vm, "others"), 1);
  EXPECT_EQ(ObjectPool::find(brief), nullptr) << "the lifetime ran out within the step";
}

TEST_F(WorldStep, APausedClockRunsNoStage) {
  TestClock clock;
  // The step before the pause brings the physics time to 1/32, which the last check of this test
  // counts on.
  clock.step();
  clock.clock->setPaused(true);
  VirtualMachine& vm = thinker();
  Moving& m = mover(50.0f);
  const ObjectID brief = standing(-50.0f, 0.01f);
  // Each object here would react in a running world: the thinker would count, the mover would move
  // and the brief one would expire.
  world().updateVMs();
  world().projectMotion();
  world().deleteDeadObjects();
  EXPECT_EQ(field(vm, "runs"), 0);
  EXPECT_EQ(field(vm, "others"), 0);
  EXPECT_EQ(m.getPosition().point().x, 50.0f);
  EXPECT_NE(ObjectPool::find(brief), nullptr);
  EXPECT_TRUE(world().isPaused());

  clock.clock->setPaused(false);
  // The paused call left the mover's time at -1. This projection therefore covers 1 + 1/32 s at
  // once, and at speed 1 that takes x from 50 to 51.03125.
  world().projectMotion();
  EXPECT_FLOAT_EQ(m.getPosition().point().x, 50.0f + 1.0f + 1.0f / 32) << "to the physics time from -1";
}

TEST_F(WorldStep, DeadObjectsTakeTheirParentedSubtreeAlong) {
  TestClock clock;
  clock.step();
  const ObjectID parent = standing(0.0f);
  // Children name their parent by ID, so each level is registered before the next is made. The
  // child and the sibling hang on the parent, and the grandchild hangs on the child.
  ParentedVisible* child = new ParentedVisible(parent, math::Position());
  const ObjectID childID = RegisterVisible(child);
  const ObjectID grandchild = RegisterVisible(new ParentedVisible(childID, math::Position()));
  ParentedVisible* sibling = new ParentedVisible(parent, math::Position());
  const ObjectID siblingID = RegisterVisible(sibling);
  sibling->markDead();
  world().deleteDeadObjects();
  EXPECT_EQ(ObjectPool::find(siblingID), nullptr);
  EXPECT_NE(ObjectPool::find(parent), nullptr) << "a dead child goes alone";
  EXPECT_NE(ObjectPool::find(childID), nullptr);
  // Only the parent is marked. The child and the grandchild must go with it in the single call
  // that follows, because they would otherwise name a parent that no longer exists.
  GetVisible(parent)->markDead();
  world().deleteDeadObjects();
  EXPECT_EQ(ObjectPool::find(parent), nullptr);
  EXPECT_EQ(ObjectPool::find(childID), nullptr);
  EXPECT_EQ(ObjectPool::find(grandchild), nullptr) << "the whole subtree in the same frame";
}

TEST_F(WorldStep, DrawingWithoutAnArenaOrInTheViewer) {
  RecordingGL gl;
  namedFlags().set("drawAlphaGeometry", true);
  Visible* object = new Visible;
  // Lines are drawn once switched on.
  object->setPrimitiveActiveState(object->addLine(math::Line2D(math::Point(0, 0, 0), math::Point(3, 0, 0), 1), nullptr),
                                  true);
  object->getPrimitiveList().add(ShadowModelPrimitive(graphics::Structure()));
  RegisterVisible(object);
  {
    qvtest::LogCapture log("e");
    world().DrawObjects();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Error: World::DrawObjects() failed to get an arena."}));
  }
  // Depth writes are on for the opaque pass, off for the alpha pass and on again at the end. The
  // missing arena is reported, but the objects are drawn all the same.
  EXPECT_EQ(gl.callsNamed({"glDepthMask"}), (std::vector<std::string>{glCall("glDepthMask", GL_TRUE),
                                                                     glCall("glDepthMask", GL_FALSE),
                                                                     glCall("glDepthMask", GL_TRUE)}));
  EXPECT_EQ(gl.count("glPushMatrix"), 3)
      << "the object and its line, and the deferred alpha pass; the shadowed model draws nothing (its shadow has no "
         "light to fall from), so its pushes and pops are kept back from GL";
  EXPECT_EQ(gl.count("glBlendFunc"), 1) << "the deferred alpha geometry was drawn";
  // The line is opaque, so it is drawn in the first pass and not repeated in the alpha pass.
  EXPECT_EQ(std::count(gl.calls().begin(), gl.calls().end(), glCall("glBegin", GL_LINES)), 1);

  World::setAlphaDrawingEnabled(false);
  // Drops the calls of the first drawing, so the counts below belong to the second alone.
  gl.clear();
  qvtest::LogCapture quiet("e");
  // Answers that the viewer is running, where a world without an arena is normal and no error is
  // logged.
  struct ViewerHost : worldtest::ArenaHost {
    bool isViewerMode() override { return true; }
  } viewer;
  world().DrawObjects();
  EXPECT_TRUE(quiet.lines().empty()) << "the viewer runs no visibility pass";
  EXPECT_EQ(gl.callsNamed({"glDepthMask"}), (std::vector<std::string>{glCall("glDepthMask", GL_TRUE)}))
      << "depth writes stay on without the alpha pass";
  EXPECT_EQ(gl.count("glPushMatrix"), 2) << "the opaque pass alone: the object and its line";
  EXPECT_EQ(gl.count("glBlendFunc"), 0) << "no deferred alpha geometry either";
}

TEST_F(WorldStep, GlobalPropertiesAndFreeingTheWorld) {
  // The value is filled beforehand to show that a failed lookup leaves the caller's string alone.
  std::string value = "kept";
  EXPECT_FALSE(world().getGlobalProperty("absent", value));
  EXPECT_EQ(value, "kept");
  EXPECT_TRUE(world().setGlobalProperty("Name", "one"));
  EXPECT_TRUE(world().setGlobalProperty("Name", "two"));
  EXPECT_TRUE(world().getGlobalProperty("Name", value));
  EXPECT_EQ(value, "two");
  EXPECT_FALSE(world().getGlobalProperty("name", value)) << "names are case-sensitive";
  EXPECT_FLOAT_EQ(world().getGravity(), 9.8f);
  // Gives World::Free() an object to delete, so that the empty pool below proves something.
  standing(1.0f);
  qvtest::LogCapture log("i");
  World::Free();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Info: World::Free: "}));
  EXPECT_EQ(ObjectPool::count(), 0u);
  // The call to world() makes a new instance here, as the old one was freed, and properties do not
  // carry over.
  EXPECT_FALSE(world().getGlobalProperty("Name", value)) << "a new world starts empty";
}

using WorldArena = worldtest::WorldArenaTest;

TEST_F(WorldArena, LoadingAnArenaReplacesTheLastOne) {
  // The portal and the door share a name and measurements. They are filed under the names the
  // arena loads its models by, so each load finds one door.
  graphics::Structure portals;
  portals.getTopGroup().setName("portals");
  portals.getTopGroup().getSubModels().push_back(worldtest::wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20));
  Parser::addTestModel(Arena::kPortalsModel, portals);
  Parser::addTestModel(Arena::kDoorsModel, worldtest::oneDoorModel("P_AA_BR_1", 100, 40, 60, 0, 20));

  World& world = *World::getInstance();
  const ObjectID first = world.loadArena(kFullScenario);
  ASSERT_NE(first, 0);
  // The count after one load is the measure for the second, so the test need not know how many
  // objects an arena brings. A leftover door of the first arena would raise it.
  const size_t withOneArena = ObjectPool::count();
  ASSERT_GT(withOneArena, 1u) << "the arena and its door";
  const ObjectID second = world.loadArena(kFullScenario);
  ASSERT_NE(second, 0);
  EXPECT_EQ(ObjectPool::count(), withOneArena) << "the first arena went with its doors";
  EXPECT_EQ(world.getArenaID(), second);
  ASSERT_NE(world.getArena(), nullptr);
  // The arena is listed as visible and as thinking under the same ID, and its machine leads back
  // to that ID too.
  EXPECT_EQ(ObjectPool::visibles().ids.count(second), 1u);
  EXPECT_EQ(ObjectPool::thinkings().ids.count(second), 1u);
  ASSERT_NE(world.getArenaVM(), nullptr);
  EXPECT_EQ(MachineOwner::idOf(*world.getArenaVM()), second);
  EXPECT_EQ(world.getArena()->getRoomCount(), 2) << "the geometry is loaded";
  // The arena is deleted through the pool and not through the world, which must then answer null
  // and 0 instead of a stale pointer.
  DeleteObject(second);
  EXPECT_EQ(world.getArena(), nullptr) << "the world forgets an arena the pool deleted";
  EXPECT_EQ(world.getArenaID(), 0);
}
