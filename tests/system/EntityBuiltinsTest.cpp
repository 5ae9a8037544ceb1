/*
 * Calls the entity and primitive built-ins by short names through the fixture's script and checks
 * what each call leaves behind. A test usually creates an object, keeps the ID the script answers,
 * and then inspects the same object in C++ through GetVisible. Refused calls answer 0, so the
 * captured log and the unchanged object state show why and that nothing was half done. Log
 * captures are cleared between steps so that each expected text belongs to the calls just before
 * it.
 */
#include "WorldScript.h"

#include "graphics/Cone2DPrimitive.h"
#include "graphics/Line2DPrimitive.h"
#include "graphics/Parser.h"
#include "graphics/PrimitiveList.h"
#include "graphics/Structure.h"
#include "support/LogCapture.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/Visible.h"

#include <gtest/gtest.h>

namespace {

using EntityBuiltins = qvtest::WorldScript;

}  // namespace

TEST_F(EntityBuiltins, CreatedEntitiesHaveTheirKindsAndFlags) {
  const int entity = call<int>("entity");
  const int moving = call<int>("moving");
  ASSERT_NE(entity, 0);
  // IDs grow with creation; the search for the clone in TemporaryCloneExpiresAndTheSourceStays
  // builds on this.
  EXPECT_GT(moving, entity);
  EXPECT_FALSE(GetVisible(entity)->isSolid());
  EXPECT_EQ(call<int>("solid", entity, 1), 1);
  EXPECT_TRUE(GetVisible(entity)->isSolid());
  EXPECT_EQ(GetVisible(moving), GetMoving(moving));
  EXPECT_TRUE(GetVisible(moving)->isSolid());
}

TEST_F(EntityBuiltins, PrimitivesAnswerTheirIDsAndTheOddOnesZero) {
  const int entity = call<int>("entity");
  qvtest::LogCapture log;
  // An existing and a missing object both answer 0 here, so the log is what tells the two cases
  // apart.
  EXPECT_EQ(call<int>("colCone", entity), 0);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(call<int>("colCone", 999), 0);
  EXPECT_EQ(log.text(), "SystemGameSystem::sys_addColCone(): Couldn't find Visible with id.\n");
  log.clear();
  // The call checks that addVisBox leaves only its answer on the stack.
  EXPECT_EQ(call<int>("visBox", entity), 0);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(GetVisible(entity)->getPrimitiveList().size(), 0u);

  const int box = call<int>("colBox", entity, 1.0f);
  const int line = call<int>("visLine", entity);
  EXPECT_NE(box, 0);
  EXPECT_NE(line, box);
  EXPECT_EQ(call<int>("primActive", entity, box), 1);
  EXPECT_EQ(call<int>("primActive", entity, line), 1);
  // With positive IDs the sum is larger than either one and names neither: 1 and 2 would give 10.
  EXPECT_EQ(call<int>("primActive", entity, line + box + 7), 0);
  EXPECT_EQ(call<int>("clearRotation", entity), 0);
}

TEST_F(EntityBuiltins, PrimitiveSettingsReachTheVisualPrimitiveOfTheirKind) {
  const int entity = call<int>("entity");
  const int cone = call<int>("visCone", entity);
  const int line = call<int>("visLine", entity);
  ASSERT_NE(cone, 0);
  ASSERT_NE(line, 0);
  PrimitiveList& list = GetVisible(entity)->getPrimitiveList();
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("newCone", entity, cone, 7.5f), 1);
  // The cast gives null for another kind of primitive, so this also relies on visCone having made
  // a Cone2DPrimitive.
  EXPECT_FLOAT_EQ(dynamic_cast<Cone2DPrimitive*>(list.find(cone))->getCone().getRange(), 7.5f);
  EXPECT_EQ(call<int>("newLine", entity, line, 4.0f), 1);
  EXPECT_FLOAT_EQ(dynamic_cast<Line2DPrimitive*>(list.find(line))->getLine().getEnd().x, 4.0f);
  EXPECT_EQ(call<int>("fadeTo", entity, line, 3), 1);
  EXPECT_EQ(list.find(line)->getVisualProperties().getMode(), 3);
  EXPECT_EQ(log.text(), "");

  // A shape of the other kind, an unknown primitive and a missing object.
  EXPECT_EQ(call<int>("newCone", entity, line, 1.0f), 0);
  EXPECT_EQ(call<int>("newLine", entity, cone, 1.0f), 0);
  // The messages come in the order of the calls, and lines() holds them without the line feed that
  // text() keeps.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"SystemGameSystem::sys_setConeData: Object exists but isn't a cone.",
                                                   "SystemGameSystem::sys_setLineData: Object exists but isn't a Line."}));
  log.clear();
  EXPECT_EQ(call<int>("fadeTo", entity, cone + line + 7, 1), 0);
  EXPECT_EQ(call<int>("newLine", entity, cone + line + 7, 1.0f), 0);
  EXPECT_EQ(log.text(), "") << "an unknown primitive is no error";
  // The object is looked up before the primitive, so a missing object is reported although an
  // unknown primitive is not.
  EXPECT_EQ(call<int>("dropPrim", 999, cone), 0);
  EXPECT_EQ(log.text(), "SystemGameSystem::sys_deletePrimitive: Object with id not found.\n");

  EXPECT_EQ(call<int>("dropPrim", entity, cone), 1);
  EXPECT_EQ(list.find(cone), nullptr);
  EXPECT_NE(list.find(line), nullptr);
  EXPECT_EQ(call<int>("dropPrim", entity, cone), 0) << "already gone";
}

TEST_F(EntityBuiltins, ParentChainsStayTreesAndEndAtTheTop) {
  const int root = call<int>("entity");
  const int child = call<int>("parented", root, 1.0f);
  const int grandchild = call<int>("parented", child, 1.0f);
  ASSERT_NE(child, 0);
  ASSERT_NE(grandchild, 0);
  EXPECT_EQ(call<int>("top", grandchild), root);
  EXPECT_EQ(call<int>("top", root), root);

  qvtest::LogCapture log;
  const std::string cycle = "SystemGameSystem::sys_reparentEntity(): the new parent would make a cycle.\n";
  // The child would hang below its own grandchild, and a walk from either one to the top would
  // then have no end.
  EXPECT_EQ(call<int>("reparent", child, grandchild), 0);
  EXPECT_EQ(call<int>("reparent", child, child), 0);
  EXPECT_EQ(log.text(), cycle + cycle);
  // The cast is valid because "parented" made this object. Parent and top are checked again to
  // show that both refused calls left the links as they were.
  EXPECT_EQ(static_cast<ParentedVisible*>(GetVisible(child))->getParentID(), root);
  EXPECT_EQ(call<int>("top", grandchild), root);

  log.clear();
  EXPECT_EQ(call<int>("offset", root, 2.0f), 0);
  EXPECT_EQ(log.text(),
            "SystemGameSystem::sys_setParentedEntityLocalOffset(): ObjectID is a Visible, but not a ParentedVisible "
            "object.\n");
  EXPECT_EQ(call<int>("offset", child, 2.0f), 1);

  log.clear();
  // The count is taken before the failing call, so an object created and then left in the pool
  // would show up.
  const size_t objects = ObjectPool::count();
  EXPECT_EQ(call<int>("parented", 0, 1.0f), 0);
  EXPECT_EQ(ObjectPool::count(), objects);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(EntityBuiltins, TemporaryCloneExpiresAndTheSourceStays) {
  const int source = call<int>("moving");
  const size_t objects = ObjectPool::count();
  EXPECT_EQ(call<int>("clone", source, 2.5f), 1);
  ASSERT_EQ(ObjectPool::count(), objects + 1);
  Visible* copy = nullptr;
  // The clone call answers 1 rather than an ID, so the copy is found by its ID being above that of
  // the source. The count checked above makes sure that exactly one object was added.
  for (ObjectID id : ObjectPool::visibles().ids) {
    if (id > source) copy = GetVisible(id);
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(dynamic_cast<Moving*>(copy), nullptr);
  // 2.4 of the 2.5 leaves 0.1, so the copy still lives; another 0.2 passes the limit.
  copy->expire(2.4f);
  EXPECT_FALSE(copy->isDead());
  copy->expire(0.2f);
  EXPECT_TRUE(copy->isDead());
  EXPECT_FALSE(GetVisible(source)->isDead());
}

TEST_F(EntityBuiltins, ModelBoxesSpanTheModelsFootprint) {
  graphics::Structure model;
  math::Box& box = model.getLocalBox();
  box.halfExtent[0] = 2.0f;
  box.halfExtent[1] = 0.5f;
  box.halfExtent[2] = 1.0f;
  Parser::addTestModel("models/test-crate.cob", model);
  // Corner 1 minus corner 7: twice each of the first two half extents.
  EXPECT_FLOAT_EQ(call<float>("modelSpan", "models/test-crate.cob"), 401.0f);
  const int entity = call<int>("entity");
  EXPECT_NE(call<int>("colModel", entity, "models/test-crate.cob"), 0);
  EXPECT_EQ(GetVisible(entity)->getCollisionArea().size(), 1u);

  qvtest::LogCapture log;
  EXPECT_FLOAT_EQ(call<float>("modelSpan", "models/none.cob"), 0.0f);
  // Looks just for the built-in's own line, so other lines logged during the failed load do not
  // matter.
  EXPECT_TRUE(log.contains("SystemGameSystem::sys_getBoxFromModel(): Couldn't load model with name models/none.cob.\n"))
      << log.text();
  log.clear();
  EXPECT_EQ(call<int>("colModel", entity, "models/none.cob"), 0);
  EXPECT_TRUE(log.contains("SystemGameSystem::sys_addColModel(): Couldn't load model with name models/none.cob.\n"))
      << log.text();
  // Still the one area from the crate: the failed load added nothing.
  EXPECT_EQ(GetVisible(entity)->getCollisionArea().size(), 1u);
}
