// What the model reader makes of materials, lights and animations.
#include "CobFixtures.h"
#include "EngineFlags.h"
#include "TestWorld.h"
#include "graphics/Material.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "support/GameFileFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Like the reader tests' Reading but without physics data or a failure text. The structure is
// declared last and so destroyed first, while the world that owns the keyframe helpers still
// exists.
struct Scene {
  EngineFlags flags;
  qvtest::GameFileFolder folder;
  TestWorld world;
  graphics::Structure structure;
  // The default argument is evaluated anew at each call, so loads get different names. A test
  // passes its own name when a companion file has to match it.
  bool load(const std::string& bytes, const std::string& name = cobtest::freshName()) {
    cobtest::fileModel(name, bytes);
    return Parser::load(name, structure, nullptr);
  }
};

// Writes a light chunk with its shadow fields present: the type, the shadow switch, five more
// numbers, the colour, then the floats 3 and 4 that the light test reads back.
void light(CobChunkWriter& w, int32_t id, int32_t parent, uint16_t type, float r, float g, float b) {
  w.beginChunk("LGHT", id, parent);
  w.name("lamp");
  w.axes(cobtest::kAxes);
  w.matrix(cobtest::kIdentity);
  w.u16(type);
  w.u16(1);  // shadows, then their fields
  w.u16(2);
  w.u16(0), w.u16(0), w.u16(0), w.u16(0);
  w.xyz(r, g, b);
  w.f32(3);
  w.f32(4);
  w.u16(1);
  w.endChunk();
}

}  // namespace

TEST(CobScene, MaterialsKeepTheirColourMapAndTheTextureFieldsBefore) {
  CobChunkWriter w;
  // Three meshes: textured, untextured, and "b:" only after the textured one.
  cobtest::polh(w, 1, 0, "textured", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0}, {{{0, 0}, {1, 0}, {2, 0}}});
  // Green 0.5 becomes 127 because 0.5 * 255 = 127.5 is cut, not rounded. The fixture adds offsets
  // 0.25 and 0.5 and repeats 2 and 3.
  cobtest::mat1(w, 2, 1, 0, {1, 0.5f, 1.5f, 1}, "t", "scene_a.tga");
  cobtest::polh(w, 3, 0, "bump", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0}, {{{0, 0}, {1, 0}, {2, 0}}});
  // Has a "b:" map and no "t:" map, so nothing in this chunk sets a texture name or repeat.
  cobtest::mat1(w, 4, 3, 0, {0, 0, 0, 1}, "b");
  cobtest::polh(w, 5, 0, "plain", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0}, {{{0, 0}, {1, 0}, {2, 0}}});
  cobtest::mat1(w, 6, 5, 0, {0, 0, 0, 1}, "");
  w.writeEnd();
  Scene s;
  ASSERT_TRUE(s.load(cobtest::bytesOf(w)));
  const auto& models = s.structure.getSubModels();
  ASSERT_EQ(models.size(), 3u);
  const Material* textured = models[0].getMaterial();
  ASSERT_NE(textured, nullptr);
  EXPECT_TRUE(textured->textured);
  EXPECT_STREQ(textured->texName, "scene_a.tga");
  EXPECT_EQ(textured->color.getRed(), 255);
  EXPECT_EQ(textured->color.getGreen(), 127);
  EXPECT_EQ(textured->color.getBlue(), 255) << "1.5 is limited to 1";
  EXPECT_FLOAT_EQ(textured->mTexOffsetU, -0.25f) << "offsets are stored negated";
  EXPECT_FLOAT_EQ(textured->mTexOffsetV, -0.5f);
  EXPECT_FLOAT_EQ(textured->mTexRepeatV, 3.0f);
  EXPECT_TRUE(textured->overlay);
  const Material* bump = models[1].getMaterial();
  ASSERT_NE(bump, nullptr);
  EXPECT_FALSE(bump->textured);
  EXPECT_STREQ(bump->texName, "scene_a.tga") << "kept from the material before";
  EXPECT_FLOAT_EQ(bump->mTexRepeatV, 3.0f);
  EXPECT_FALSE(models[2].getMaterial()->textured);
  // Texture coordinates follow the corners.
  EXPECT_FLOAT_EQ(models[0].getTexCoords()[0], 0.0f);
}

TEST(CobScene, LightsTakeTheirTypeAndColour) {
  struct Case {
    uint16_t type;
    int expected;
  } cases[] = {{1, LightHandle::kDirectional}, {2, LightHandle::kPositional}, {4, LightHandle::kPositionalSpot}};
  for (const Case& c : cases) {
    CobChunkWriter w;
    cobtest::group(w, 1, 0, "g");
    light(w, 2, 1, c.type, 1, 0.5f, 0);
    w.writeEnd();
    Scene s;
    ASSERT_TRUE(s.load(cobtest::bytesOf(w)));
    ASSERT_EQ(s.structure.getLights().size(), 1u);
    LightHandle& l = s.structure.getLights()[0];
    EXPECT_EQ(l.getType(), c.expected);
    EXPECT_NE(l.getRecord(), nullptr);
    const float* colour = l.getColor();
    EXPECT_FLOAT_EQ(colour[0], 8.0f);
    // Half intensity gives 3.98 and not 4: 0.5 is kept as 127 of 255, and 127 / 255 * 8 is about
    // 3.984. The tolerance of 0.01 is tight enough to tell the two apart.
    EXPECT_NEAR(colour[1], 3.98f, 0.01f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    EXPECT_FLOAT_EQ(l.getChunkFloat1(), 3.0f);
    EXPECT_FLOAT_EQ(l.getChunkFloat2(), 4.0f);
  }
  // A top-level group and a top-level light: the structure takes the group,
  // and the light is not kept.
  CobChunkWriter w;
  // The light has parent 0 here, beside the group and not inside it as in the cases above.
  cobtest::group(w, 1, 0, "g");
  light(w, 2, 0, 1, 1, 1, 1);
  w.writeEnd();
  Scene s;
  ASSERT_TRUE(s.load(cobtest::bytesOf(w)));
  EXPECT_EQ(s.structure.getName(), "g");
  EXPECT_TRUE(s.structure.getLights().empty());
}

TEST(CobScene, TheLoopAnimationStartsOnLoadAndNamesNeedTheCompanion) {
  const std::string source = "group robot {\n group arm {\n  key-rotate 0 0 0 1 0\n  key-rotate 20 0 0 1 90\n"
                             "  mesh hand {\n   quad 1 1\n   texture white.tga\n  }\n }\n}\n";
  Scene s;
  // Has to exist before the load, which looks for the companion under the lower-cased model name:
  // "models/SceneLoop.cob" leads to "models/sceneloop.anim".
  s.folder.write("models/sceneloop.anim", "loop startFrame = 0 endFrame = 20 target = /robot/arm\n");
  ASSERT_TRUE(s.load(cobtest::fromSource(source), "models/SceneLoop.cob"));
  ASSERT_EQ(s.world.helpers.size(), 1u);
  EXPECT_EQ(s.world.helpers[0]->getCurrentAnimName(), "loop");
  EXPECT_EQ(s.world.helpers[0]->getPlaybackMode(), graphics::KeyframeHelper::PLAY_LOOP);
  // The robot group becomes the structure, so the arm is its direct subgroup.
  ASSERT_EQ(s.structure.getSubGroups().size(), 1u);
  EXPECT_EQ(s.structure.getSubGroups()[0].getKeyframes(), s.world.helpers[0].get()) << "the arm has the world's copy";

  Scene without;
  ASSERT_TRUE(without.load(cobtest::fromSource(source)));
  ASSERT_EQ(without.world.helpers.size(), 1u);
  EXPECT_EQ(without.world.helpers[0]->getNumKeyframes(), 2);
  // The two keys come from the model file and are there without a companion, but the name "loop"
  // and its frame range come from the companion alone.
  EXPECT_FALSE(without.structure.playAnimation("loop"));
}
