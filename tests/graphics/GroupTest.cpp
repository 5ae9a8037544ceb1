/*
 * Checks the tree of groups and models that makes up a structure: looking things up by name or
 * path, gathering bounds, playing keyframes, drawing, finding marked points, dumping and copying.
 * Most tests build a small tree by hand and question it from the top. Bounds come in two stages:
 * local boxes are gathered from the models upwards, then placing the root and updating gives the
 * world boxes. Keyframe helpers are attached by pointer and so have to outlive the groups that use
 * them.
 */
#include "EngineFlags.h"
#include "TestModels.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Structure.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "support/TargaFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Members are destroyed in reverse order, so the GL recorder goes before the flags are put back to
// their start-up values.
struct Groups : ::testing::Test {
  EngineFlags flags;
  RecordingGL gl;
};

// A keyframe helper resting at the identity, with the animations given.
struct Helper {
  // Two equal position keys at 0 and 10 give a time span without any movement, so whatever a test
  // sees in the transform comes from elsewhere. The keys are prepared before the animations that
  // refer to their range are added.
  explicit Helper(std::vector<graphics::KeyframeAnimation> animations = {}) {
    helper.setPositionKey(0, math::Vector(0, 0, 0));
    helper.setPositionKey(10, math::Vector(0, 0, 0));
    helper.prepareKeyframes();
    for (const auto& animation : animations) helper.addAnimation(animation);
  }
  graphics::KeyframeHelper helper;
};

// body (models hull, gun) / turret (model gun) / ...
graphics::Group vehicle() {
  graphics::Group top("vehicle");
  // Two siblings carry the name "turret" on purpose, with different models, to show which of them
  // a lookup follows. Each group is filled before it is handed to its parent.
  graphics::Group body("body"), turret("turret"), second("turret");
  turret.addSubModel(graphics::Model("gun"));
  second.addSubModel(graphics::Model("barrel"));
  body.addSubModel(graphics::Model("hull"));
  body.addSubGroup(turret);
  body.addSubGroup(second);
  top.addSubGroup(body);
  top.addSubModel(graphics::Model("antenna"));
  return top;
}

int texturedMaterial() {
  // The image file is set up before the material that names it.
  qvtest::fileTarga("textures/groupwhite.tga", 4, 4, 3);
  return testmodels::material("groupwhite.tga");
}

}  // namespace

TEST_F(Groups, PathsNameSubGroupsFromTheGroupAsked) {
  graphics::Group top = vehicle();
  graphics::Group a("a");
  EXPECT_EQ(a.findGroupByPath("a"), nullptr) << "the group's own name is not part of the path";
  ASSERT_NE(top.findModelByPath("body/turret/gun"), nullptr);
  EXPECT_EQ(top.findModelByPath("body/turret/gun")->getName(), "gun");
  // The search takes the first group that matches each step and does not go back, so the barrel in
  // the second turret cannot be reached by path.
  EXPECT_EQ(top.findModelByPath("body/turret/barrel"), nullptr) << "the first turret is followed";
  EXPECT_EQ(top.findGroupByPath("body/turret"), &top.getSubGroups()[0].getSubGroups()[0]);
  EXPECT_EQ(top.findModelByPath("gun"), nullptr) << "one name does not descend";
  EXPECT_NE(top.findModel("gun"), nullptr) << "findModel does";
  EXPECT_EQ(top.findModelByPath("antenna"), &top.getSubModels()[0]);
  EXPECT_EQ(top.findGroup("turret"), &top.getSubGroups()[0].getSubGroups()[0]);
  // A search by plain name includes the group it starts from, whereas a path begins with its
  // children.
  EXPECT_EQ(top.findGroup("vehicle"), &top);
  EXPECT_EQ(top.findLightByPath("body/lamp"), nullptr);
  qvtest::AssertRecorder asserts;
  // An empty path and a lone slash both split into no names, which is asserted and then answered
  // with null.
  EXPECT_EQ(top.findGroupByPath(""), nullptr);
  EXPECT_EQ(top.findModelByPath("/"), nullptr);
  EXPECT_EQ(asserts.count(), 2u);
  EXPECT_TRUE(asserts.fired("names.size() > 0"));
}

TEST_F(Groups, BoundsGatherTheHierarchyAndEmptyGroupsKeepTheirs) {
  graphics::Group top("top");
  graphics::Group lone("lone");
  // The half extent of 7 is set by hand on a group with nothing in it. It must survive the update,
  // yet it does not widen the parent, whose half extent comes out as 2.
  lone.getLocalBox().halfExtent[0] = 7.0f;
  top.addSubGroup(lone);
  top.addSubModel(testmodels::box("a", {0, 0, 0}, {1, 1, 1}, -1));
  graphics::Group sub("sub");
  sub.addSubModel(testmodels::box("b", {3, 0, 0}, {4, 2, 1}, -1));
  top.addSubGroup(sub);
  // The models span x from 0 to 1 and from 3 to 4, together 0 to 4, so the centre is 2 and the
  // half extent 2. In y the larger model reaches 2, giving a half extent of 1.
  top.updateBounds();
  EXPECT_EQ(top.getSubGroups()[0].getLocalBox().halfExtent[0], 7.0f) << "no models, no sub-groups: kept";
  EXPECT_FLOAT_EQ(top.getLocalBox().center.x, 2.0f);
  EXPECT_FLOAT_EQ(top.getLocalBox().halfExtent[0], 2.0f);
  EXPECT_FLOAT_EQ(top.getLocalBox().halfExtent[1], 1.0f);
  EXPECT_FLOAT_EQ(top.getSubGroups()[1].getLocalBox().center.x, 3.5f);

  // Placed and boxed: the world box follows the placement.
  top.placeAt(math::Position(math::Point(10, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  EXPECT_FALSE(top.isMatrixStale());
  EXPECT_TRUE(top.isBoxStale());
  top.updateBox(false);
  EXPECT_FALSE(top.isBoxStale());
  EXPECT_FLOAT_EQ(top.getBox().center.x, 12.0f);
  EXPECT_FLOAT_EQ(top.getSubModels()[0].getBox().center.x, 10.5f);
}

TEST_F(Groups, AKeyframedGroupWithoutChildrenGetsTheEmptyBox) {
  Helper keys;
  graphics::Group group("alone");
  group.setKeyframes(&keys.helper);
  qvtest::AssertRecorder asserts;
  group.updateBox(false);
  EXPECT_EQ(asserts.count(), 0u);
  EXPECT_EQ(group.getBox().center.x, 0.0f);
  // Negative half extents mark a box that holds nothing, so its minimum lies above its maximum.
  EXPECT_EQ(group.getBox().halfExtent[0], -1000000.0f);
  EXPECT_EQ(group.getBox().halfExtent[2], -1000000.0f);
  graphics::Group minimized("alone");
  minimized.setKeyframes(&keys.helper);
  // Asking for the minimized box of nothing raises an assertion, but the group still ends up with
  // the same empty box.
  minimized.updateBox(true);
  EXPECT_TRUE(asserts.fired("minimizedSize >= 0.0f"));
  EXPECT_EQ(minimized.getBox().halfExtent[0], -1000000.0f);
}

TEST_F(Groups, AFlatHierarchysMinimizedBoxIsAxisAligned) {
  graphics::Group top("flat");
  // Turned by 45 degrees, a box around this diamond would have half extents of about 0.71 and half
  // the area; the upright one has 1.
  const math::Point diamond[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  top.addSubModel(testmodels::quad("diamond", diamond, -1));
  math::Point min, max;
  top.computeBounds(true, min, max);
  const math::Box& box = top.getLocalBox();
  EXPECT_FLOAT_EQ(box.axis[0].x, 1.0f);
  EXPECT_NEAR(box.axis[0].y, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(box.halfExtent[0], 1.0f) << "not turned by 45 degrees, although that would be smaller in x-y";
  EXPECT_TRUE(top.checkNonFlat() == false && top.getSubModels()[0].isFlat());
}

TEST_F(Groups, SpinsGoToGroupsOfTheNameAndAreClearedEverywhere) {
  // The turn is handed to the helper as it is given (a quarter turn here).
  const float quarter = 1.5707964f;
  Helper armKeys({graphics::KeyframeAnimation("still", "", 0, 10)});
  Helper legKeys({graphics::KeyframeAnimation("still", "", 0, 10)});
  graphics::Group top("robot");
  graphics::Group arm("arm"), leg("leg");
  arm.setKeyframes(&armKeys.helper);
  leg.setKeyframes(&legKeys.helper);
  top.addSubGroup(arm);
  top.addSubGroup(leg);
  // The name is matched without regard to case, and the result tells whether any group took the
  // turn.
  EXPECT_TRUE(top.setSubModelRotation("ARM", quarter, math::Vector(0, 0, 1)));
  EXPECT_FALSE(top.setSubModelRotation("wheel", quarter, math::Vector(0, 0, 1)));
  EXPECT_TRUE(top.setSubModelRotation("leg", quarter, math::Vector(0, 0, 1)));
  // The helper is played and updated before the transform is read. Element 0 is the cosine of a
  // turn about Z: 0 after a quarter turn, 1 with none.
  auto pose = [&](Helper& keys) {
    keys.helper.playAnimation("still");
    keys.helper.update(0.01);
    return keys.helper.getTransform().getData()[0];
  };
  EXPECT_NEAR(pose(armKeys), 0.0f, 1e-5f) << "+X turned onto +Y";
  // The name passed here matches no group, and still both arm and leg lose their turn.
  top.clearSubModelRotation("nothing by this name");
  EXPECT_NEAR(pose(armKeys), 1.0f, 1e-5f);
  EXPECT_NEAR(pose(legKeys), 1.0f, 1e-5f);
}

TEST_F(Groups, ALoopAnimationThatBindsStartsAtOnce) {
  // The first path leads to the group below, again whatever the case of the names, while the
  // second names a wing that the ship does not have.
  Helper keys({graphics::KeyframeAnimation("loop", "/ship/arm/*", 0, 10),
               graphics::KeyframeAnimation("fold", "/ship/wing", 0, 10)});
  graphics::Structure ship;
  ship.setName("Ship");
  graphics::Group arm("Arm");
  arm.setKeyframes(&keys.helper);
  ship.addSubGroup(arm);
  // Binding is what starts "loop", without any play call. "fold" finds no group and is disabled,
  // so a later request to play it is refused.
  ship.activateAnimations("");
  EXPECT_EQ(keys.helper.getCurrentAnimName(), "loop");
  EXPECT_TRUE(keys.helper.isPlaying());
  EXPECT_EQ(keys.helper.getPlaybackMode(), graphics::KeyframeHelper::PLAY_LOOP);
  EXPECT_FALSE(keys.helper.getAnimation(1)->isEnabled());
  EXPECT_TRUE(ship.playAnimation("loop"));
  EXPECT_FALSE(ship.playAnimation("fold"));
  EXPECT_FALSE(ship.animationJustFinished("loop"));
}

TEST_F(Groups, InvisibleGroupsDrawNothingWhileARootStructureAlwaysDraws) {
  const int white = texturedMaterial();
  graphics::Structure root;
  // Both boxes use the same material and differ in the visibility of their group, so the count of
  // draw calls tells which was drawn.
  root.addSubModel(testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white));
  graphics::Group culled("culled");
  culled.addSubModel(testmodels::box("hidden", {2, 0, 0}, {3, 1, 1}, white));
  culled.setVisible(false);
  root.addSubGroup(culled);
  root.setVisible(false);
  root.draw();
  EXPECT_EQ(gl.count("glDrawElements"), 1) << "the root's own crate only";
  EXPECT_EQ(gl.count("glPushMatrix"), 1);
  EXPECT_EQ(gl.count("glPopMatrix"), 1);
  gl.clear();
  // Asked directly, the invisible group makes no GL call at all, not even to push a matrix.
  root.getSubGroups()[0].draw();
  EXPECT_TRUE(gl.calls().empty());
}

TEST_F(Groups, SpecialPointsAreFoundBelowAGroupNamedSpecialOnly) {
  graphics::Structure room;
  graphics::Group special("special"), starts("starts");
  starts.addSubModel(testmodels::floorQuad("start1", 10, 10, 12, 12, 0, -1));
  special.addSubGroup(starts);
  // The "start1" quad lies two levels below the special group, so markers are searched for at
  // depth. "start2" sits in the room itself and is ordinary geometry.
  room.addSubGroup(special);
  room.addSubModel(testmodels::floorQuad("start2", 0, 0, 1, 1, 0, -1));
  // The order counts: local boxes first, then the placement, then the world boxes, which are
  // worked out from both and which the lookups below return.
  room.updateBounds();
  room.placeAt(math::Position());
  room.updateBox(false);
  math::Box found;
  ASSERT_TRUE(room.findSpecialPoint("start1", found, false));
  EXPECT_FLOAT_EQ(found.center.x, 11.0f);
  EXPECT_TRUE(room.findSpecialPoint("starts", found, false)) << "a group is a marker too";
  EXPECT_FALSE(room.findSpecialPoint("start2", found, false));
  EXPECT_TRUE(room.containsPoint2D(0.5f, 0.5f));
  EXPECT_TRUE(room.containsPoint2D("start1", 11, 11));
  EXPECT_FALSE(room.containsPoint2D("start2", 11, 11));
}

TEST_F(Groups, DumpsIndentGroupsStructuresAndTheirModels) {
  graphics::Structure top;
  top.setName("tank");
  graphics::Group turret("turret");
  turret.addSubModel(graphics::Model("gun"));
  top.addSubGroup(turret);
  qvtest::LogCapture log("i");
  top.print(0);
  // Each level of indentation is logged as an entry of its own, so the model at depth 2 has two
  // tab lines before each of its two lines of text.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Info: Structure: Name: 'tank', SubModels: 0, SubGroups: 1",
                             "Info: \t", "Info: Group: Name: 'turret', SubModels: 1, SubGroups: 0",
                             "Info: \t", "Info: \t", "Info: Model: Name: 'gun'",
                             "Info: \t", "Info: \t",
                             "Info: Model (cont'd): Vertices: 0, Triangles: 0, Quads: 0, Polygons: 0."}));
}

TEST_F(Groups, ACopiedStructureStartsWithItsOwnIdentityRecords) {
  graphics::Structure unnamed;
  EXPECT_EQ(unnamed.getName(), "Unnamed group");
  graphics::Group group("from a group");
  group.addSubModel(graphics::Model("m"));
  // Building a structure from a plain group takes over its name and models, and the copy made next
  // has to carry both along.
  const graphics::Structure made(group);
  graphics::Structure copy(made);
  EXPECT_EQ(copy.getName(), "from a group");
  EXPECT_EQ(copy.getSubModels().size(), 1u);
  for (const float* m : {copy.getRotMatrix(), copy.getRotMatrixInverse()}) {
    // In a 4 by 4 matrix the diagonal sits at 0, 5, 10 and 15, so this compares with the identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  }
  EXPECT_EQ(copy.getCamPosPt(), math::Point(0, 0, 0));
  std::ostringstream text;
  text << copy;
  // The stream form lists the model nested in its structure, with counts of 0 because the model
  // was given a name and no geometry.
  EXPECT_EQ(text.str(),
            "Structure object, name: from a group\nSubModels:\n[Model object, name: m\n[Vertices: [0]] "
            "[TexVertices: [0]] [Faces: [0]] ]\n");
}
