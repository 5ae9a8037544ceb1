#include "ArenaTest.h"
#include "graphics/TestClock.h"
#include "support/LogCapture.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/Moving.h"
#include "world/MoverAndVisiblesCollisionTester.h"
#include "world/MoverVisibleCollision.h"
#include "world/MovingVisibleCollider.h"
#include "world/ParentedVisible.h"
#include "world/VisibleArenaCollider.h"
#include "world/VisibleGrid.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using CollisionDetection = worldtest::WorldArenaTest;

// A mover that counts the visibles it was tested against.
class CountingMover : public Moving {
public:
  bool collideWithVisible(Visible& other, CollisionData& data) override {
    ++tests;
    return Moving::collideWithVisible(other, data);
  }
  int tests = 0;
};

math::Box box(float cx, float cy, float half) {
  math::Box b;
  b.center = math::Point(cx, cy, 0);
  b.halfExtent[0] = half;
  b.halfExtent[1] = half;
  b.halfExtent[2] = half;
  b.radius = b.computeRadius();
  return b;
}

// Registers the object with a collision box of its own at the point.
template <class T>
T& place(T* object, float x, float y, float half = 1.0f) {
  object->addColBox(box(0, 0, half), nullptr);
  object->setPosition(math::Position(math::Point(x, y, 0), math::Vector::FORWARD, math::Vector::UP));
  if (dynamic_cast<Moving*>(object) != nullptr) {
    EXPECT_NE(RegisterMoving(object), 0);
    RegisterVisible(object->getID());
  } else {
    EXPECT_NE(RegisterVisible(object), 0);
  }
  object->updateCollisionArea();
  return *object;
}

void collideArena() {
  VisibleArenaCollider arena(World::getInstance()->getArenaID());
  ObjectPool::forEachVisible(arena);
}

void collideMovers() {
  MovingVisibleCollider movers;
  ObjectPool::forEachMoving(movers);
}

}  // namespace

TEST_F(CollisionDetection, ArenaHitsNeedAKnownRoomAndCarryThePhysicsTime) {
  TestClock clock;
  clock.step(3);
  ASSERT_NE(World::getInstance()->loadArena(kFullScenario), 0);
  Arena* loaded = World::getInstance()->getArena();
  Moving& edge = place(new Moving, 100.0f, 50.0f);
  CollisionData data;
  edge.setRoom(Visible::kRoomUnknown);
  qvtest::LogCapture log("p");
  EXPECT_FALSE(edge.CollideWithArena(loaded, data));
  EXPECT_TRUE(log.lines().empty());
  edge.setRoom(7);
  EXPECT_FALSE(edge.CollideWithArena(loaded, data));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Visible::CollideWithArena(): Failed to get our containing room. "
                                                   "Visible " + std::to_string(edge.getID()) + " @ (100,50)"}));
  edge.setRoom(0);
  ASSERT_TRUE(edge.CollideWithArena(loaded, data));
  EXPECT_FLOAT_EQ(static_cast<float>(data.getTime()), 3.0f / 32);
  EXPECT_EQ(data.getTimeOffset(), 0.0);
}

TEST_F(CollisionDetection, TheArenaColliderRecordsEachHitAgainstTheArena) {
  ASSERT_NE(World::getInstance()->loadArena(kFullScenario), 0);
  Moving& edge = place(new Moving, 100.0f, 50.0f);
  edge.setRoom(0);
  CollisionManager* manager = CollisionManager::getInstance();
  collideArena();
  ASSERT_EQ(manager->getStoredCount(), 1u);
  manager->dispatchCollisions();
  EXPECT_EQ(manager->getCollisionData().getObjectA(), edge.getID());
  EXPECT_EQ(manager->getCollisionData().getObjectB(), World::getInstance()->getArenaID());
  EXPECT_EQ(edge.getContactCounter(), 2) << "the mover answered the wall";
  edge.setNonCollidable(true);
  collideArena();
  EXPECT_EQ(manager->getStoredCount(), 0u) << "a non-collidable object is not tested against the arena";
}

TEST_F(CollisionDetection, WithoutAnArenaNothingIsTestedAndABadIDIsReported) {
  Moving& edge = place(new Moving, 100.0f, 50.0f);
  edge.setRoom(0);
  EXPECT_EQ(VisibleArenaCollider(0).getArena(), nullptr);
  qvtest::LogCapture log("e");
  VisibleArenaCollider notAnArena(edge.getID());
  VisibleArenaCollider nothing(999);
  EXPECT_EQ(notAnArena.getArena(), nullptr);
  ObjectPool::forEachVisible(notAnArena);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "VisibleArenaCollider::VisibleArenaCollider(): Tried to collide with an arena that didn't exist!",
                "VisibleArenaCollider::VisibleArenaCollider(): Tried to collide with an arena that wasn't even a "
                "Visible object!"}));
  ASSERT_NE(edge.getID(), 0);
  EXPECT_EQ(CollisionManager::getInstance()->getStoredCount(), 0u);
}

// A pass tests the visibles near the mover only: the grid leaves out those
// whose footprint is far from the mover's box, and keeps one just apart
// from it.
TEST_F(CollisionDetection, PassesOverTheVisiblesNearTheMover) {
  CountingMover& mover = place(new CountingMover, 10.0f, 10.0f);
  for (float x : {30.0f, 40.0f, 50.0f}) place(new Visible, x, 10.0f);
  collideMovers();
  EXPECT_EQ(mover.tests, 0) << "the far visibles are not tested";
  EXPECT_EQ(mover.getKinematics().getCollisionCount(), 0);
  Visible& near = place(new Visible, 12.3f, 10.0f);  // 0.3 from the mover's edge
  collideMovers();
  EXPECT_EQ(mover.tests, 1) << "a visible just apart from the mover is tested";
  EXPECT_EQ(mover.getKinematics().getCollisionCount(), 0);
  near.setNonCollidable(true);
  Visible& ghost = place(new Visible, 10.5f, 10.0f);
  ghost.setSolid(false);
  mover.tests = 0;
  CollisionManager::getInstance()->dispatchCollisions();
  collideMovers();
  EXPECT_EQ(mover.tests, 2) << "a non-solid hit takes one more pass";
  EXPECT_EQ(mover.getKinematics().getCollisionCount(), 2);
  EXPECT_EQ(CollisionManager::getInstance()->getStoredCount(), 1u);
  CollisionManager::getInstance()->dispatchCollisions();
  // Non-collidable: skipped as a mover and as a visible.
  ghost.setNonCollidable(true);
  mover.tests = 0;
  collideMovers();
  EXPECT_EQ(CollisionManager::getInstance()->getStoredCount(), 0u);
  mover.setNonCollidable(true);
  mover.tests = 0;
  collideMovers();
  EXPECT_EQ(mover.tests, 0);
}

namespace {

// A mover whose first answer carries it far off and, as a blast would,
// another visible after it; it leaves a new visible where it lands.
class JumpingMover : public Moving {
public:
  bool respondToVisible(Visible& other, CollisionData&) override {
    answered.push_back(other.getID());
    if (left == nullptr) {
      pushBy(math::Vector(50.0f, 0.0f, 0.0f));
      carried->setPosition(math::Position(math::Point(59.0f, 10.0f, 0), math::Vector::FORWARD, math::Vector::UP));
      carried->updateCollisionArea();
      left = &place(new Visible, 61.0f, 9.0f);
    }
    return false;
  }
  std::vector<ObjectID> answered;
  Visible* carried = nullptr;
  Visible* left = nullptr;
};

}  // namespace

// After an answer the pass goes on where the mover and the others now are,
// with the visibles after the one hit in the list the pass began with: one
// listed before it, or made by the answer, waits for the mover's next pass.
TEST_F(CollisionDetection, APassGoesOnFromWhereAnAnswerMovedTheMover) {
  JumpingMover& mover = place(new JumpingMover, 10.0f, 10.0f);
  const ObjectID before = place(new Visible, 60.0f, 11.0f).getID();
  const ObjectID first = place(new Visible, 11.0f, 10.0f).getID();
  const ObjectID after = place(new Visible, 61.0f, 10.0f).getID();
  mover.carried = &place(new Visible, 30.0f, 30.0f);
  const ObjectID carried = mover.carried->getID();
  place(new Visible, 40.0f, 30.0f);
  collideMovers();
  ASSERT_NE(mover.left, nullptr);
  EXPECT_EQ(mover.answered, (std::vector<ObjectID>{first, after, carried, before, after, carried, mover.left->getID()}))
      << "the first pass, then the next one where the mover landed";
  CollisionManager::getInstance()->dispatchCollisions();
}

TEST_F(CollisionDetection, PartsOfOneHierarchyNeverCollide) {
  CountingMover& mover = place(new CountingMover, 10.0f, 10.0f);
  place(new ParentedVisible(mover.getID(), math::Position()), 10.0f, 10.0f);
  collideMovers();
  EXPECT_EQ(mover.getKinematics().getCollisionCount(), 0);
  EXPECT_EQ(CollisionManager::getInstance()->getStoredCount(), 0u);
  MoverAndVisiblesCollisionTester tester(mover.getID(), &mover);
  ObjectPool::forEachVisible(tester);
  EXPECT_FALSE(tester.hasHit());
  place(new Visible, 11.0f, 10.0f);
  MoverAndVisiblesCollisionTester again(mover.getID(), &mover);
  ObjectPool::forEachVisible(again);
  EXPECT_TRUE(again.hasHit());
  EXPECT_EQ(CollisionManager::getInstance()->getStoredCount(), 0u) << "the placement test records nothing";
}

TEST_F(CollisionDetection, AMoverPinchedBetweenTwoWallsGivesUpAfterFiftyOnePasses) {
  // The walls overlap each other; out of one is into the other.
  CountingMover& mover = place(new CountingMover, 10.0f, 10.0f);
  place(new Visible, 7.5f, 10.0f, 3.0f);
  place(new Visible, 12.5f, 10.0f, 3.0f);
  qvtest::LogCapture log("e");
  collideMovers();
  EXPECT_EQ(mover.getKinematics().getCollisionCount(), 51);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Too many collisions (50) of an object in a single frame, giving up."}));
  EXPECT_EQ(CollisionManager::getInstance()->getStoredCount(), 2u) << "one record per pair";
  CollisionManager::getInstance()->dispatchCollisions();
}

// Deeper than the responses can part in one frame: the mover is pushed out
// along the shortest way, fully out of a standing box and half-way each out
// of another mover, and nothing gives up.
TEST_F(CollisionDetection, ADeepOverlapIsPushedOutAlongTheShortestWay) {
  struct Case {
    bool otherMoves;
    float otherX, otherY;
    float moverX, moverY;  // where the mover ends, give or take the margin
    float otherEndX, otherEndY;
  };
  float away = 0.0f;  // each case well apart from the others
  for (const Case& c : {Case{false, 10.5f, 10.0f, 8.5f, 10.0f, 10.5f, 10.0f},
                        Case{false, 10.0f, 9.6f, 10.0f, 11.6f, 10.0f, 9.6f},
                        Case{true, 10.5f, 10.0f, 9.25f, 10.0f, 11.25f, 10.0f}}) {
    SCOPED_TRACE(c.otherMoves ? "against a mover" : "against a standing box");
    away += 20.0f;
    Moving& mover = place(new Moving, 10.0f, 10.0f + away);
    Visible& other = c.otherMoves ? place<Visible>(new Moving, c.otherX, c.otherY + away)
                                  : place(new Visible, c.otherX, c.otherY + away);
    qvtest::LogCapture log("e");
    MovingVisibleCollider movers;
    movers(mover.getID(), &mover);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    const math::Point at = mover.getKinematics().getPosition().point();
    const math::Point otherAt = other.getPosition().point();
    EXPECT_NEAR(at.x, c.moverX, 0.02f);
    EXPECT_NEAR(at.y, c.moverY + away, 0.02f);
    EXPECT_NEAR(otherAt.x, c.otherEndX, 0.02f);
    EXPECT_NEAR(otherAt.y, c.otherEndY + away, 0.02f);
    MoverAndVisiblesCollisionTester tester(mover.getID(), &mover);
    ObjectPool::forEachVisible(tester);
    EXPECT_FALSE(tester.hasHit()) << "free";
    CollisionManager::getInstance()->dispatchCollisions();
  }
}

// The grid never leaves out a visible the exact test finds: boxes of many
// sizes and turns scattered over the ground, each mover's candidates hold
// every visible its box meets, and the candidates come in ascending ID order.
TEST_F(CollisionDetection, TheGridOffersEveryVisibleAMoverMeets) {
  std::vector<Moving*> movers;
  std::vector<Visible*> visibles;
  uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 60; ++i) {
    const bool moving = i % 3 == 0;
    Visible* object = moving ? new Moving : new Visible;
    object->addColBox(box(0, 0, next(0.2f, 3.0f)), nullptr);
    const float turn = next(0.0f, 6.28f);
    object->setPosition(math::Position(math::Point(next(-40, 40), next(-40, 40), 0),
                                       math::Vector(std::cos(turn), std::sin(turn), 0), math::Vector::UP));
    if (moving) {
      ASSERT_NE(RegisterMoving(object), 0);
      RegisterVisible(object->getID());
      movers.push_back(dynamic_cast<Moving*>(object));
    } else {
      ASSERT_NE(RegisterVisible(object), 0);
    }
    visibles.push_back(object);
    object->updateCollisionArea();
  }
  VisibleGrid grid;
  grid.refresh();
  int meetings = 0;
  for (Moving* mover : movers) {
    std::vector<ObjectID> candidates;
    grid.query(VisibleGrid::footprintOf(mover->getCollisionArea().getBoundingBox()), candidates);
    EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
    for (Visible* visible : visibles) {
      CollisionData data;
      if (!testMoverAgainstVisible(mover, visible, data)) continue;
      ++meetings;
      EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), visible->getID()))
          << "mover " << mover->getID() << " meets " << visible->getID();
    }
    EXPECT_LT(candidates.size(), visibles.size()) << "the grid leaves out the far ones";
  }
  EXPECT_GT(meetings, 0) << "the scene has boxes that meet";
}
