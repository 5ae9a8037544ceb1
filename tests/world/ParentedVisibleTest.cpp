/*
 * Checks objects whose place is an offset from a parent, named by ID and looked up in the pool
 * when asked. The fixture builds a chain of three with one object apart, and the tests move,
 * delete and exchange parents to see what the chain answers. Position queries also have an effect:
 * one that cannot reach a parent marks the child dead, so the order of queries and checks counts.
 */
#include "WorldTest.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "world/ParentedVisible.h"

namespace {

using worldtest::WorldTest;

math::Position at(float x, float y) { return math::Position(x, y, 0, math::Vector::FORWARD, math::Vector::UP); }

// C hangs from B, which hangs from A; D stands alone.
class ParentedVisibles : public WorldTest {
protected:
  // Parents are registered before their children, since a child is constructed with its parent's
  // ID. The offsets add up: A at (10, 0), B at (11, 0), C at (11, 2).
  void SetUp() override {
    WorldTest::SetUp();
    a = new Visible;
    a->setPosition(at(10, 0));
    idA = RegisterVisible(a);
    b = new ParentedVisible(idA, at(1, 0));
    idB = RegisterVisible(b);
    c = new ParentedVisible(idB, at(0, 2));
    idC = RegisterVisible(c);
    idD = RegisterVisible(new Visible);
  }
  Visible* a = nullptr;
  ParentedVisible* b = nullptr;
  ParentedVisible* c = nullptr;
  ObjectID idA = 0, idB = 0, idC = 0, idD = 0;
};

TEST_F(ParentedVisibles, AChildBelongsToEveryAncestorsHierarchy) {
  EXPECT_TRUE(c->isChildOf(idB));
  EXPECT_TRUE(c->isChildOf(idA));
  EXPECT_FALSE(c->isChildOf(idC));
  EXPECT_FALSE(c->isChildOf(idD));
  // No object has the ID 99, so the climb ends at A without a match.
  EXPECT_FALSE(c->isChildOf(99));
  EXPECT_EQ(c->getTopNode(), idA);
  EXPECT_EQ(b->getTopNode(), idA);
  EXPECT_EQ(a->getTopNode(), idA);
}

TEST_F(ParentedVisibles, AChildFollowsItsParentAtEveryQuery) {
  EXPECT_EQ(c->getPosition().point(), math::Point(11, 2, 0));
  // Turned a quarter left and moved: the offsets turn with it.
  a->setPosition(math::Position(0, 5, 0, math::Vector(0, 1, 0), math::Vector::UP));
  // A now stands at (0, 5) facing +y, so B's offset (1, 0) turns into (0, 1) and puts it at (0,
  // 6). C's (0, 2) turns into (-2, 0), giving (-2, 6).
  const math::Point moved = c->getPositionRef().point();
  EXPECT_NEAR(moved.x, -2.0f, 1e-5);
  EXPECT_NEAR(moved.y, 6.0f, 1e-5);
  EXPECT_FALSE(c->isDead());
  // Asked again with nothing moved, then with its own offset moved.
  EXPECT_EQ(c->getPositionRef().point(), moved);
  c->setLocalOffset(at(0, 3));
  EXPECT_NEAR(c->getPosition().point().x, -3.0f, 1e-5);
  // Back where it was, and the parent's place the same bits again.
  c->setLocalOffset(at(0, 2));
  // The comparison is exact, so going back to the old offset must repeat the same result without
  // drift.
  EXPECT_EQ(c->getPositionRef().point(), moved);
}

TEST_F(ParentedVisibles, AChildWhoseParentIsGoneKeepsItsLastPlaceAndDies) {
  const math::Point last = c->getPosition().point();
  // Removing the middle link cuts C off from A, although A itself is still registered.
  ASSERT_TRUE(DeleteObject(idB));
  qvtest::LogCapture log("e");
  EXPECT_EQ(c->getPosition().point(), last);
  EXPECT_TRUE(c->isDead());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"ParentedVisible::getPos(): mParentID of " + std::to_string(idB) +
                                                  " isn't valid, parent must have gone away so deleting self."});
  log.clear();
  EXPECT_FALSE(c->isChildOf(idA));
  // With the chain broken, C is its own top.
  EXPECT_EQ(c->getTopNode(), idC);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"ParentedVisible::isChildOf(): Couldn't find parent.",
                                                   "ParentedVisible::getTopNode(): Couldn't find parent."}));
}

TEST_F(ParentedVisibles, ReparentingNeverMakesALoop) {
  qvtest::LogCapture log("e");
  EXPECT_FALSE(b->setParentID(idC)) << "under its own child";
  EXPECT_FALSE(b->setParentID(idB)) << "under itself";
  EXPECT_EQ(b->getParentID(), idA);
  EXPECT_EQ(log.lines().size(), 2u);
  // Elsewhere is fine: C moves with its new parent at its offset.
  EXPECT_TRUE(c->setParentID(idD));
  // D stands at the origin, so C's unchanged offset (0, 2) is also its place.
  EXPECT_EQ(c->getPosition().point(), math::Point(0, 2, 0));
  EXPECT_EQ(c->getTopNode(), idD);
}

TEST_F(ParentedVisibles, AChainThatLoopsAnswersAsABrokenOne) {
  // Made in the one order that gets round the re-parenting check: each
  // names the other's ID before it exists.
  ParentedVisible* x = new ParentedVisible(idD + 2, at(1, 0));
  // D has ID 4, so X becomes 5 and names 6, which Y takes next while naming 5.
  const ObjectID idX = RegisterVisible(x);
  ParentedVisible* y = new ParentedVisible(idX, at(1, 0));
  ASSERT_EQ(RegisterVisible(y), idD + 2);
  qvtest::LogCapture log("e");
  // The query has to come back instead of climbing round the loop for good. Which of the two dies
  // is left open.
  x->getPosition();
  EXPECT_TRUE(x->isDead() || y->isDead());
  EXPECT_FALSE(x->isChildOf(idA));
  EXPECT_TRUE(log.contains("isn't valid, parent must have gone away"));
  EXPECT_TRUE(log.contains("ParentedVisible::isChildOf(): Couldn't find parent."));
  const ObjectID top = x->getTopNode();
  EXPECT_TRUE(top == idX || top == idD + 2);
}

TEST_F(ParentedVisibles, AnOrphanIsReportedAndDiesAtItsFirstQuery) {
  // The recorder notes the assertion raised by the constructor for parent 0, and the test carries
  // on.
  qvtest::AssertRecorder asserts;
  ParentedVisible orphan(0, at(1, 1));
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "ParentedVisible");
  EXPECT_EQ(asserts.assertions()[0].condition, "parentID");
  // Construction alone does not kill the orphan; the position query that follows does.
  EXPECT_FALSE(orphan.isDead());
  orphan.getPosition();
  EXPECT_TRUE(orphan.isDead());
}

}  // namespace
