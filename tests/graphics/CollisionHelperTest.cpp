/*
 * Checks how a scene node gets its matrix from its parent and its keyframes, how its box follows,
 * and how the result reaches GL and the lights. Node supplies the least a CollisionHelper needs,
 * and a recording GL stands in for the real one. The camera and view matrices, the frame counter
 * and the light manager are state shared by the whole process, so tests that rely on the camera
 * set it themselves.
 */
#include "graphics/CollisionHelper.h"
#include "graphics/GLState.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "support/RecordingGL.h"
#include "util/Matrix3.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A node with a box of its own, placed the way meshes and groups are.
class Node : public CollisionHelper {
public:
  void updateMatrix(const math::Matrix4& parent) override { composeMatrix(parent); }
  const math::Box& getLocalBox() const override { return mLocal; }
  math::Box& getLocalBox() override { return mLocal; }
  // Starts from the local box each time, so repeated updates do not pile up transforms. The node's
  // matrix has to be current before the call, because the box is carried through it and then
  // stamped as fresh.
  void updateBox(bool) override {
    mBox = mLocal;
    mMatrix.transformBox(mBox);
    stampBox(false);
  }

private:
  math::Box mLocal;
};

math::Matrix4 parentMatrix() {
  math::Position p(math::Point(3, 4, 5), math::Vector(0, 1, 0), math::Vector(0, 0, 1));
  return math::Matrix4(p);
}

// A rigid frame away from the origin, turned about +Z.
math::Position someFrame() { return math::Position(math::Point(1, 2, 3), math::Vector(0, -1, 0), math::Vector(0, 0, 1)); }

// A helper resting on one key with the rotation and position.
graphics::KeyframeHelper keyedHelper(const math::Quaternion& rotation, const math::Vector& move) {
  // With a single key at frame 0 the helper has nothing to play and rests on that pose. It is
  // returned by value, and a node keeps a pointer to it, so the caller must hold it for as long as
  // the node is used.
  graphics::KeyframeHelper helper;
  helper.setRotationKey(0, rotation);
  helper.setPositionKey(0, move);
  helper.prepareKeyframes();
  return helper;
}

// A copy in an array lets EXPECT_EQ compare all sixteen numbers exactly.
std::array<float, 16> data(const math::Matrix4& m) {
  std::array<float, 16> out;
  for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = m.getData()[i];
  return out;
}

void expectNear(const math::Matrix4& actual, const math::Matrix4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.getData()[i], expected.getData()[i], 1e-5) << i;
}

}  // namespace

// The local frame is set on purpose: without keyframes it must have no influence, and no rounding
// either, hence the exact comparison.
TEST(SceneNodes, ANodeWithoutKeyframesTakesItsParentsMatrixExactly) {
  Node node;
  node.setLocalFrame(someFrame());
  node.updateMatrix(parentMatrix());
  EXPECT_EQ(data(node.getMatrix()), data(parentMatrix()));
  EXPECT_FALSE(node.hasKeyframes());
}

TEST(SceneNodes, AnIdentityKeyframeLeavesTheParentMatrix) {
  graphics::KeyframeHelper helper = keyedHelper(math::Quaternion(), math::Vector(0, 0, 0));
  Node node;
  node.setLocalFrame(someFrame());
  node.setKeyframes(&helper);
  node.updateMatrix(parentMatrix());
  expectNear(node.getMatrix(), parentMatrix());
}

TEST(SceneNodes, TheNodeTurnsAboutItsPivotThenMovesByTheKeyedTranslation) {
  // The rotation of +X into +Y, a quarter turn about +Z.
  math::Quaternion turn(math::Matrix3(math::Position(math::Point(), math::Vector(0, 1, 0), math::Vector(0, 0, 1))));
  graphics::KeyframeHelper helper = keyedHelper(turn, math::Vector(0, 0, 2));
  // Confirms the direction of the turn first, so a failure below points at the node and not at the
  // quaternion.
  math::XyzSet x(1, 0, 0);
  helper.getTransform().rotateVector(x);
  ASSERT_NEAR(x.y, 1.0f, 1e-5) << "the keyed rotation turns +X into +Y";
  Node node;
  node.setLocalFrame(math::Position(math::Point(1, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  node.setKeyframes(&helper);
  node.updateMatrix(math::Matrix4());
  // The pivot is (1, 0, 0). Relative to it the point is (1, 0, 0), which turns into (0, 1, 0);
  // adding the pivot gives (1, 1, 0) and the keyed move gives (1, 1, 2).
  math::XyzSet p(2, 0, 0);
  node.getMatrix().transformPoint(p);
  EXPECT_NEAR(p.x, 1.0f, 1e-5);
  EXPECT_NEAR(p.y, 1.0f, 1e-5);
  EXPECT_NEAR(p.z, 2.0f, 1e-5);
}

TEST(SceneNodes, MatrixAndBoxStampsFollowTheFrameCounter) {
  Node node;
  EXPECT_TRUE(node.isMatrixStale());
  EXPECT_TRUE(node.isBoxStale());
  EXPECT_EQ(node.getBox().halfExtent[0], 1.0f);
  nextMatrixFrame();
  // Placing stamps the matrix alone. The box still belongs to the old place until updateBox runs,
  // so the two stamps have to be tracked apart.
  node.placeAt(math::Position(math::Point(5, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  EXPECT_FALSE(node.isMatrixStale());
  EXPECT_TRUE(node.isBoxStale());
  node.updateBox(false);
  EXPECT_FALSE(node.isBoxStale());
  EXPECT_EQ(node.getBox().center, math::Point(5, 0, 0));
  // Advancing the counter makes both stale without touching the node.
  nextMatrixFrame();
  EXPECT_TRUE(node.isMatrixStale());
  EXPECT_TRUE(node.isBoxStale());
  node.invalidateStamps();
  EXPECT_TRUE(node.isMatrixStale());
}

TEST(SceneNodes, PushingTheTransformLoadsViewCameraAndWorldMatrixAndMovesTheLights) {
  RecordingGL gl;
  Node still;
  // The argument forces a push. Without it a node that has no keyframes declines and issues no GL
  // call, so the caller must not pop for it.
  EXPECT_FALSE(still.pushTransform(false));
  EXPECT_TRUE(gl.calls().empty());
  math::Matrix4 camera;
  camera.translate(0, 0, -7);
  setCameraMatrix(camera);
  const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  setViewMatrix(view, 1, 2, 3);
  still.placeAt(math::Position(math::Point(5, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  EXPECT_TRUE(still.pushTransform(true));
  const std::vector<std::string> expected = {"glPushMatrix()", "glLoadMatrixf(ptr)"};
  EXPECT_EQ(gl.calls(), expected) << "the three matrices loaded as one";
  ASSERT_EQ(gl.matrices().size(), 1u);
  math::Matrix4 loaded;
  loaded.set(gl.matrices()[0].m.data());
  // A point goes through the node's matrix, then the camera's, then the
  // view's, as GL would have taken them one by one.
  for (const math::Point& corner : {math::Point(0, 0, 0), math::Point(1, -2, 3), math::Point(-4, 5, 0.5f)}) {
    math::Point once = corner;
    loaded.transformPoint(once);
    math::Point steps = corner;
    still.getMatrix().transformPoint(steps);
    camera.transformPoint(steps);
    getViewMatrix().transformPoint(steps);
    EXPECT_NEAR(once.x, steps.x, 1e-5f);
    EXPECT_NEAR(once.y, steps.y, 1e-5f);
    EXPECT_NEAR(once.z, steps.z, 1e-5f);
  }
  // Puts the shared camera back to identity for the tests that follow.
  setCameraMatrix(math::Matrix4());
}

TEST(SceneNodes, APushMovesTheCurrentLightsIntoTheNodesSpace) {
  RecordingGL gl;
  setCameraMatrix(math::Matrix4());
  LightHandle lamp;
  lamp.setType(LightHandle::kPositional);
  lamp.createRecord();
  math::Matrix4 at;
  at.translate(5, 0, 10);
  lamp.setLocalMatrix(at);
  lamp.computeWorldMatrix(math::Matrix4());
  // The lights are updated and assigned to rooms, and a current room is chosen, before the push,
  // since the push converts the lights of the current room.
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  LightManager::setCurrentRoom(-1);
  Node node;
  node.placeAt(math::Position(math::Point(5, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  ASSERT_TRUE(node.pushTransform(true));
  int positional = 0;
  int directional = 0;
  const LightRecord* lit = nullptr;
  const LightRecord* dir = nullptr;
  LightManager::getCurrentRoomLights(positional, directional, lit, dir);
  ASSERT_EQ(positional, 1);
  // The lamp stands at (5, 0, 10) and the node at (5, 0, 0) without a turn, so in the node's space
  // the lamp is at (0, 0, 10).
  EXPECT_EQ(std::vector<float>(lit->objectPosition, lit->objectPosition + 3), (std::vector<float>{0, 0, 10}));
}

TEST(SceneNodes, ACopyAnimatesWithItsSource) {
  graphics::KeyframeHelper helper;
  helper.setPositionKey(0, math::Vector(0, 0, 0));
  helper.setPositionKey(10, math::Vector(10, 0, 0));
  helper.prepareKeyframes();
  helper.addAnimation(graphics::KeyframeAnimation("go", "", 0, 10));
  Node node;
  node.setKeyframes(&helper);
  // The copy shares the helper by pointer, so advancing the helper once moves both nodes.
  Node copy(node);
  EXPECT_EQ(copy.getKeyframes(), &helper);
  RecordingGL gl;
  EXPECT_TRUE(copy.pushTransform(false));
  helper.setFPS(1);
  helper.playAnimation("go");
  // At 1 frame per second, 4 seconds lead to frame 4. Between x = 0 at frame 0 and x = 10 at frame
  // 10 that gives x = 4, found in element 12, the x of the translation.
  helper.update(4);
  node.updateMatrix(math::Matrix4());
  copy.updateMatrix(math::Matrix4());
  EXPECT_EQ(data(copy.getMatrix()), data(node.getMatrix()));
  EXPECT_FLOAT_EQ(copy.getMatrix().getData()[12], 4.0f);
}
