/*
 * Checks how recorded collisions reach script handlers and when those handlers disappear. The
 * fixture loads a script machine whose handlers each leave a letter in one string, so the order of
 * dispatch can be read back from trail(). Handlers go into two shared maps, one keyed by a single
 * object ID and one by an unordered pair. The manager collects records until dispatchCollisions
 * runs the matching handlers and empties its store.
 */
#include "WorldTest.h"
#include "vm/VirtualMachine.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/CollisionManager.h"
#include "world/ObjectIDPair.h"
#include "world/Visible.h"

#include <gtest/gtest.h>

namespace {

// Handlers of a Recorder machine, which writes down which of them ran.
class CollisionManagerTest : public worldtest::WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    const int16_t id = VirtualMachine::create();
    mRecorder = id;
    VirtualMachine& vm = *VirtualMachine::findByID(id);
    ASSERT_TRUE(vm.loadVMF("Tests/Recorder.vmf"));
  }
  // The maps outlive a single test and hold handlers of this machine, so they are emptied before
  // the machine is destroyed.
  void TearDown() override {
    Collision1Map::getInstance()->clear();
    Collision2Map::getInstance()->clear();
    VirtualMachine::destroyByID(mRecorder);
    WorldTest::TearDown();
  }
  VirtualMachine& recorder() { return *VirtualMachine::findByID(mRecorder); }
  VmData on(const std::string& method) { return handler(recorder(), method); }
  std::string trail() {
    VmData& main = recorder().getMainObject();
    return main[main.getClass()->findField("trail")].c_str();
  }
  // The x coordinate serves as a marker that tells which record was dispatched.
  static CollisionData collision(ObjectID a, ObjectID b, float x) {
    CollisionData data;
    data.setObjects(a, b);
    data.setPoint(math::Point(x, 0, 0));
    return data;
  }

private:
  int16_t mRecorder = 0;
};

}  // namespace

TEST(ObjectIDPair, OrderDoesNotMatter) {
  EXPECT_EQ(ObjectIDPair(5, 2), ObjectIDPair(2, 5));
  EXPECT_EQ(ObjectIDPair(5, 2).first(), 2);
  // The smaller ID decides first: 1 < 2 wins although 9 > 3. The next line shows that equal pairs
  // are not less than each other, as an ordered key needs.
  EXPECT_TRUE(ObjectIDPair(1, 9) < ObjectIDPair(2, 3));
  EXPECT_FALSE(ObjectIDPair(2, 3) < ObjectIDPair(3, 2));
}

TEST_F(CollisionManagerTest, HandlersRunPerCollisionInPairOrderAThenBThenThePair) {
  Collision1Map* singles = Collision1Map::getInstance();
  Collision2Map* pairs = Collision2Map::getInstance();
  singles->registerHandler(3, on("a"));
  singles->registerHandler(7, on("b"));
  // Registered as (7, 3) on purpose: the collision must find it whichever object comes first.
  pairs->registerHandler(7, 3, on("pair"));
  singles->registerHandler(1, on("b"));
  CollisionManager* manager = CollisionManager::getInstance();
  manager->addCollision(collision(3, 7, 1.0f));
  manager->addCollision(collision(7, 3, 2.0f));  // the same pair from the other side
  manager->addCollision(collision(1, 9, 3.0f));  // detected last, dispatched first
  manager->dispatchCollisions();
  // Traced: object 1 leaves "b" and 9 has no handler; then 7 leaves "b", 3 leaves "a" and the pair
  // handler "p".
  EXPECT_EQ(trail(), "bbap") << "(1,9) first; then (3,7) once: B's record makes 7 object A";
  EXPECT_EQ(manager->getStoredCount(), 0u);
  EXPECT_EQ(manager->getCollisionData().getPoint().x, 2.0f) << "the last dispatched, as recorded last";
  EXPECT_EQ(manager->getCollisionData().getObjectA(), 7);
  manager->dispatchCollisions();
  EXPECT_EQ(manager->getCollisionData().getPoint().x, 2.0f) << "nothing recorded: the current data stays";
  EXPECT_EQ(trail(), "bbap");
}

TEST_F(CollisionManagerTest, PairHandlersAreRemovedInEitherOrderAndEntriesStay) {
  Collision2Map* pairs = Collision2Map::getInstance();
  pairs->registerHandler(4, 8, on("pair"));
  ASSERT_EQ(pairs->handlerCount(8, 4), 1);
  pairs->unregisterHandler(8, 4, on("pair"));
  EXPECT_EQ(pairs->handlerCount(4, 8), 0);
  EXPECT_TRUE(pairs->hasEntry(4, 8)) << "the entry stays until a reset";
  Collision1Map* singles = Collision1Map::getInstance();
  // Removing from an ID that was never registered must not create an entry as a side effect.
  singles->unregisterHandler(99, on("a"));
  EXPECT_FALSE(singles->hasEntry(99));
  singles->registerHandler(5, on("a"));
  singles->unregisterHandler(5, on("a"));
  EXPECT_TRUE(singles->hasEntry(5));
  singles->clear();
  pairs->clear();
  EXPECT_FALSE(singles->hasEntry(5));
  EXPECT_EQ(pairs->size(), 0u);
}

TEST_F(CollisionManagerTest, ADeletedObjectTakesItsHandlersWithIt) {
  const ObjectID a = RegisterVisible(new Visible);
  const ObjectID b = RegisterVisible(new Visible);
  const ObjectID c = RegisterVisible(new Visible);
  Collision1Map* singles = Collision1Map::getInstance();
  Collision2Map* pairs = Collision2Map::getInstance();
  singles->registerHandler(a, on("a"));
  singles->registerHandler(b, on("b"));
  // Object a stands first in one pair and second in the next, so its deletion has to search both
  // sides; the pair of b and c must survive.
  pairs->registerHandler(a, b, on("pair"));
  pairs->registerHandler(c, a, on("pair"));
  pairs->registerHandler(b, c, on("pair"));
  ASSERT_TRUE(DeleteObject(a));
  EXPECT_FALSE(singles->hasEntry(a));
  EXPECT_FALSE(pairs->hasEntry(a, b));
  EXPECT_FALSE(pairs->hasEntry(a, c));
  EXPECT_TRUE(singles->hasEntry(b));
  EXPECT_TRUE(pairs->hasEntry(b, c));
  // A recycled ID never runs the old object's handlers.
  const ObjectID again = RegisterVisible(new Visible);
  CollisionManager::getInstance()->addCollision(collision(again, b, 0.0f));
  CollisionManager::getInstance()->dispatchCollisions();
  // A surviving handler of the deleted object would add "a" or "p" here.
  EXPECT_EQ(trail(), "b");
}
