/*
 * Draws the flat ground shadows of groups against a recording GL and checks the calls and the
 * matrix that come out. The tests set up their lights and groups first, clear the recording and
 * only then draw, so what is recorded comes from the draw alone. Some send a point of the group
 * through the recorded matrix and compare where it lands, others count draw calls and indices.
 */
#include "TestModels.h"
#include "graphics/BatchGeometry.h"
#include "graphics/FlatUglyShadow.h"
#include "graphics/GLState.h"
#include "graphics/Group.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Camera and view start as identity, so the matrix a draw loads holds just the shadow's own shear,
// squash and placing, and shadowOf can read world coordinates from it.
struct Shadows : ::testing::Test {
  void SetUp() override {
    Shadow::setEnabled(true);
    setCameraMatrix(math::Matrix4());
    setViewMatrix(kIdentity, 0, 0, 0);
    LightManager::setCurrentRoom(-1);
    LightHandle::resetArenaWarning();
  }
  void TearDown() override {
    Shadow::setEnabled(true);
    lights.clear();
    LightManager::assignLightsToRooms();
  }
  // A light of the lights' list for "no arena": directional ones point
  // their up vector away from where they shine.
  void addLight(bool directional, const math::Vector& vector) {
    lights.push_back(std::make_unique<LightHandle>());
    LightHandle& light = *lights.back();
    light.setType(directional ? LightHandle::kDirectional : LightHandle::kPositional);
    light.setColor(Color(16, 16, 16, 255));
    light.createRecord();
    math::Matrix4 place;
    if (directional) {
      math::Vector up = vector;
      up *= -1.0f;
      // The forward vector must not be parallel to up, so +y serves unless up lies near the y
      // axis. Shining along (1, 0, -1) gives up (-1, 0, 1), whose y of 0 picks (0, 1, 0).
      const math::Vector forward = std::fabs(up.y) < 0.9f ? math::Vector(0, 1, 0) : math::Vector(1, 0, 0);
      place = math::Matrix4(math::Position(math::Point(), forward, up));
    } else {
      place.translate(vector);
    }
    light.setLocalMatrix(place);
    light.computeWorldMatrix(math::Matrix4());
    qvtest::LogCapture quiet("w");  // no arena in these tests
    LightManager::updateAll();
    LightManager::assignLightsToRooms();
  }
  // A group holding a block 2 high standing at the height.
  graphics::Group block(float height) {
    graphics::Group group("block");
    group.addSubModel(testmodels::box("b", {0, 0, 0}, {1, 1, 2}, -1));
    group.updateBounds();
    group.placeAt(math::Position(math::Point(0, 0, height), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    group.updateBox(false);
    return group;
  }
  // Where the recorded matrix takes a point of the group: shear, squash and
  // placing in one.
  math::Point shadowOf(math::Point p) const {
    const std::vector<RecordingGL::Matrix>& m = gl.matrices();
    // ASSERT needs a void function, so a failure here goes on, and at(0) below throws if no matrix
    // was recorded. Draw a single shadow before calling this.
    EXPECT_EQ(m.size(), 1u);
    math::Matrix4 shadow;
    shadow.set(m.at(0).m.data());
    shadow.transformPoint(p);
    return p;
  }

  RecordingGL gl;
  std::vector<std::unique_ptr<LightHandle>> lights;
};

}  // namespace

TEST_F(Shadows, SwitchedOffNothingReachesGL) {
  graphics::Group group = block(0);
  Shadow::setEnabled(false);
  // Projection mode is set before the recording is cleared, so a draw that switched to the
  // modelview matrix first would show up in the calls.
  setMatrixMode(GL_PROJECTION);
  gl.clear();
  FlatUglyShadow().draw({&group});
  EXPECT_TRUE(gl.calls().empty()) << "not even the matrix mode";
}

TEST_F(Shadows, WithoutALightNothingIsDrawn) {
  graphics::Group a = block(0), b = block(3);
  gl.clear();
  FlatUglyShadow().draw({&a, &b});
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glPopMatrix", "glMultMatrixf", "glDrawElements", "glBindTexture"}),
            std::vector<std::string>{});
}

TEST_F(Shadows, ADirectionalLightShearsTheBlockOntoTheGround) {
  addLight(true, math::Vector(1, 0, -1));
  graphics::Group group = block(0);
  gl.clear();
  FlatUglyShadow(Color(10, 20, 30, 255)).draw({&group});
  EXPECT_EQ(gl.count("glDrawElements"), 1) << "the group's meshes in one batch";
  ASSERT_EQ(gl.draws().size(), 1u);
  EXPECT_EQ(gl.draws()[0].indices.size(), 36u);
  // glMultMatrixf is in the filter but not in the expected list, so the matrix must be loaded
  // whole. In the draw call 4 is GL_TRIANGLES and 5125 is GL_UNSIGNED_INT.
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glLoadMatrixf", "glMultMatrixf", "glDrawElements", "glPopMatrix"}),
            (std::vector<std::string>{"glPushMatrix()", "glLoadMatrixf(ptr)", "glDrawElements(4,36,5125,ptr)",
                                      "glPopMatrix()"}))
      << "shear, squash, placing and the camera in one matrix";
  // Every corner drawn in the shadow's colour, through the colour array.
  const RecordingGL::Draw& draw = gl.draws()[0];
  ASSERT_EQ(draw.colors.size, 4);
  for (unsigned corner : draw.indices) {
    // Colours lie four floats to a vertex, so corner 2 reads values 8 to 11.
    const float* rgba = &draw.colors.values.at(corner * 4);
    EXPECT_EQ(std::vector<float>(rgba, rgba + 4), (std::vector<float>{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f}));
  }
  EXPECT_EQ(gl.count("glColor4ubv"), 0);
  // The shift grows with height: the top at z = 2 moves 2 * 0.4 = 0.8 along x, while the foot at z
  // = 0 keeps its x of 1.
  const math::Point top = shadowOf(math::Point(0, 0, 2));
  EXPECT_NEAR(top.x, 0.8f, 1e-5f) << "s = (0.8, 0, -0.8): kx = 0.4";
  EXPECT_NEAR(top.y, 0.0f, 1e-5f);
  EXPECT_NEAR(top.z, 0.0f, 1e-5f);
  const math::Point foot = shadowOf(math::Point(1, 1, 0));
  EXPECT_NEAR(foot.x, 1.0f, 1e-5f);
}

TEST_F(Shadows, TheShadowLiesOnTheGroundUnderARaisedGroup) {
  addLight(true, math::Vector(1, 0, -1));
  graphics::Group group = block(5);
  gl.clear();
  FlatUglyShadow().draw({&group});
  EXPECT_NEAR(shadowOf(math::Point(0, 0, 2)).z, 0.0f, 1e-5f);
  // The shear counts height from the group's own base: 2 * 0.4 = 0.8 as for a block on the ground,
  // where the world height of 7 would give 2.8.
  EXPECT_NEAR(shadowOf(math::Point(0, 0, 2)).x, 0.8f, 1e-5f);
}

TEST_F(Shadows, APositionalLightCountsBeforeADirectionalOne) {
  // Added first, this light alone would move the top to x = 0.8, so x = 0 with y = 0.8 shows that
  // the kind of light decides and not the order of adding.
  addLight(true, math::Vector(1, 0, -1));
  addLight(false, math::Vector(0, -4, 4));  // above and to -y: the shadow falls to +y
  graphics::Group group = block(0);
  gl.clear();
  FlatUglyShadow().draw({&group});
  const math::Point top = shadowOf(math::Point(0, 0, 2));
  EXPECT_NEAR(top.x, 0.0f, 1e-5f);
  EXPECT_NEAR(top.y, 0.8f, 1e-5f);
}

TEST_F(Shadows, LevelLightAndFlatGroupsCastNone) {
  addLight(true, math::Vector(1, 0, 0));  // no vertical component
  graphics::Group group = block(0);
  graphics::Group flat("flat");
  flat.addSubModel(testmodels::floorQuad("f", 0, 0, 1, 1, 0, -1));
  flat.updateBounds();
  flat.placeAt(math::Position());
  flat.updateBox(false);
  gl.clear();
  FlatUglyShadow().draw({&group, &flat});
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glPopMatrix", "glMultMatrixf", "glDrawElements"}),
            std::vector<std::string>{});
}

TEST_F(Shadows, AnimatedGroupsAndMeshesCastNone) {
  addLight(true, math::Vector(1, 0, -1));
  // Declared before the groups and the mesh that are given its address, so it is destroyed after
  // them. It gets no frames: having a helper is enough to cast no shadow.
  graphics::KeyframeHelper keys;
  graphics::Group animated = block(0);
  animated.setKeyframes(&keys);
  graphics::Group mixed = block(0);
  graphics::Model spinning = testmodels::box("spinner", {0, 0, 0}, {1, 1, 1}, -1);
  spinning.setKeyframeHelper(&keys);
  mixed.addSubModel(spinning);
  graphics::Group child("child");
  child.addSubModel(testmodels::floorQuad("q", 0, 0, 1, 1, 1, -1));
  mixed.addSubGroup(child);
  gl.clear();
  FlatUglyShadow().draw({&animated, &mixed});
  ASSERT_EQ(gl.count("glDrawElements"), 1) << "one batch for the second group";
  EXPECT_EQ(gl.draws()[0].indices.size(), 36u + 6u) << "the block and the sub-group's quad";
  // The switch outlives the test, so it is set after the ASSERT above, which could leave early,
  // and set back right after the draw.
  graphics::setPerFaceDrawing(true);
  gl.clear();
  FlatUglyShadow().draw({&animated, &mixed});
  graphics::setPerFaceDrawing(false);
  EXPECT_EQ(gl.count("glDrawElements"), 12 + 1) << "face by face: the block and the sub-group's quad";
}
