/*
 * Checks how animation channels in a COB model become keyframes. Each test builds a file in memory
 * with CobChunkWriter, files it under a model name and loads it through Parser::load(); the
 * keyframe helpers then appear in the test world and the groups in the structure. A channel names
 * its object by the parent ID of its chunk, and channels for one object are merged into one
 * helper. The tests also cover the .anim companion, which names frame ranges, and what happens to
 * a group's file matrix.
 */
#include "CobFixtures.h"
#include "EngineFlags.h"
#include "TestWorld.h"
#include "graphics/Keyframe.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::LogCapture;

namespace {

// A group (ID 1) holding a triangle mesh, with the given channel chunks
// written after it.
template <typename Channels>
std::string animatedGroup(Channels&& channels) {
  CobChunkWriter w;
  // Three rows of four: no rotation, with the translation (4,5,6) in the last column.
  const float moved[12] = {1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6};
  cobtest::group(w, 1, 0, "g", moved);
  cobtest::triangleMesh(w, 2, 1);
  channels(w);
  w.writeEnd();
  return cobtest::bytesOf(w);
}

// The parts one load needs, kept together for the length of a test. Members are destroyed in
// reverse order, so the structure goes before the world whose helpers the load filled.
struct Loaded {
  EngineFlags flags;
  qvtest::GameFileFolder folder;
  TestWorld world;
  graphics::Structure structure;
  // The default name is made anew on each call, so two loads do not meet under one name unless a
  // test asks for it.
  bool load(const std::string& bytes, const std::string& name = cobtest::freshName()) {
    cobtest::fileModel(name, bytes);
    return Parser::load(name, structure, nullptr);
  }
};

}  // namespace

TEST(CobChannels, KeysOfEveryTypeAreReadIntoOneHelperPerObject) {
  Loaded l;
  LogCapture log;
  ASSERT_TRUE(l.load(animatedGroup([](CobChunkWriter& w) {
    // The first number of a key is its frame, and in this channel the last four are the rotation.
    // Frame 10 is written before 7.9 to show that the keyframes are ordered by frame, not by their
    // place in the file.
    cobtest::chan(w, 10, 1, "Rotate", {{10, 0, 0, 0, 0, 1, 0, 0, 0}, {7.9f, 0, 0, 0, 0, 0, 0, 0, 1}});
    cobtest::chan(w, 11, 1, "Move", {{10, 0, 0, 0, 0, 1, 2, 3}, {7.9f, 0, 0, 0, 0, 4, 5, 6}});
    // The scale is read from the diagonal of a matrix of three rows of four: 2, 3 and 4. The nines
    // mark places that must be ignored.
    cobtest::chan(w, 12, 1, "Scale",
                  {{10, 0, 0, 0, 0, 2, 9, 9, 9, 9, 3, 9, 9, 9, 9, 4, 9}, {7.9f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}});
    cobtest::chan(w, 13, 3, "Color", {{0, 0, 1.5f, 0.5f, -1, 1}});  // the mesh's material
    cobtest::chan(w, 14, 2, "LightColor", {{0, 0, 1, 0.5f, 0}});     // the mesh
  })));
  EXPECT_TRUE(log.contains("ParseCob::readCHAN(): Channel type is 'Rotate'\n"));
  // The material's channel is written before the mesh's, yet its helper comes last, so the order
  // follows the objects and not the channels.
  ASSERT_EQ(l.world.helpers.size(), 3u) << "group, mesh, material";
  const graphics::KeyframeHelper& group = *l.world.helpers[0];
  // Rotate, Move and Scale have two keys each, but those on the same frame share a keyframe, which
  // leaves two instead of six.
  ASSERT_EQ(group.getNumKeyframes(), 2);
  const graphics::Keyframe& first = group.getKeyframeAt(0);
  EXPECT_EQ(first.getFrame(), 7) << "7.9 is frame 7";
  EXPECT_FLOAT_EQ(first.getRotation().z, 1.0f) << "the floats are w, x, y, z";
  EXPECT_FLOAT_EQ(first.getPosition().y, 5.0f);
  const graphics::Keyframe& tenth = group.getKeyframeAt(1);
  EXPECT_EQ(tenth.getFrame(), 10);
  EXPECT_FLOAT_EQ(tenth.getRotation().w, 1.0f);
  EXPECT_FLOAT_EQ(tenth.getRotation().x, 0.0f);
  EXPECT_TRUE(tenth.hasPosition() && tenth.hasRotation() && tenth.hasScale()) << "one keyframe carries all";
  EXPECT_FLOAT_EQ(tenth.getScale().x, 2.0f);
  EXPECT_FLOAT_EQ(tenth.getScale().y, 3.0f);
  EXPECT_FLOAT_EQ(tenth.getScale().z, 4.0f);

  const Color mesh = l.world.helpers[1]->getKeyframeAt(0).getColor();
  EXPECT_EQ(mesh.getRed(), 255);
  // 0.5 * 255 is 127.5, and the fraction is dropped.
  EXPECT_EQ(mesh.getGreen(), 127);
  EXPECT_EQ(mesh.getAlpha(), 255) << "a light colour is opaque";
  const Color material = l.world.helpers[2]->getKeyframeAt(0).getColor();
  EXPECT_EQ(material.getRed(), 255) << "1.5 is limited to 1";
  EXPECT_EQ(material.getGreen(), 127);
  EXPECT_EQ(material.getBlue(), 0) << "-1 is limited to 0";
  EXPECT_TRUE(l.world.helpers[2]->getUpdateWhilePaused());
}

TEST(CobChannels, OddChannelsAreReportedAndReadingGoesOn) {
  Loaded l;
  LogCapture log;
  ASSERT_TRUE(l.load(animatedGroup([](CobChunkWriter& w) {
    cobtest::chan(w, 10, 1, "Wiggle", {{0, 1, 2, 3}});
    cobtest::chan(w, 11, 1, "Move", {{0, 0, 0, 0, 0, 1, 2, 3}}, "Local");
    w.beginChunk("CHAN", 12, 1);  // a length that does not match the keys
    w.string("Global");
    w.string("Move");
    w.u16(0);
    w.u16(1);
    for (int i = 0; i < 8; ++i) w.f32(1);
    // The contents take 50 bytes: 8 for "Global" and 6 for "Move" with their two-byte lengths, 4
    // for the two numbers and 32 for the eight floats. Declaring 40 makes the reader notice the
    // difference.
    w.endChunk(40);
  })));
  EXPECT_TRUE(log.contains("ParseCob::readCHAN(): Skipping channel (type 'Wiggle' is unsupported).\n"));
  EXPECT_TRUE(log.contains("ParseCob::readCHAN(): CHAN chunk name was 'Local', not 'Global'\n"));
  EXPECT_TRUE(log.contains("ParseCob::readCHAN(): the chunk was 40 bytes long, but we read 50 bytes -- help!\n"));
  ASSERT_EQ(l.world.helpers.size(), 1u);
  // The "Local" channel gives frame 0 and the one with the wrong length gives frame 1; both are
  // reported but still used, while "Wiggle" adds nothing.
  EXPECT_EQ(l.world.helpers[0]->getNumKeyframes(), 2);
}

TEST(CobChannels, AnimatedObjectsReadTheLowerCaseCompanion) {
  Loaded l;
  // The companion's name is the model's name in lower case with the extension replaced, so the
  // mixed case of the load below must still find it.
  l.folder.write("models/tankchannels.anim", "loop startFrame = 0 endFrame = 10\nfire startFrame = 10 endFrame = 20\n");
  ASSERT_TRUE(l.load(animatedGroup([](CobChunkWriter& w) {
    cobtest::chan(w, 10, 1, "Move", {{0, 0, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 1, 0, 0}});
  }), "Models/TankChannels.COB"));
  ASSERT_EQ(l.world.helpers.size(), 1u);
  EXPECT_EQ(l.world.helpers[0]->getNumAnimations(), 2);

  Loaded missing;
  LogCapture log;
  ASSERT_TRUE(missing.load(animatedGroup([](CobChunkWriter& w) {
    cobtest::chan(w, 10, 1, "Move", {{0, 0, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 1, 0, 0}});
  })));
  ASSERT_EQ(missing.world.helpers.size(), 1u);
  EXPECT_EQ(missing.world.helpers[0]->getNumKeyframes(), 2) << "the keys stay";
  // Without a companion no frame range is named "loop", so the request is refused although the
  // keys are there.
  EXPECT_FALSE(missing.world.helpers[0]->playAnimation("loop"));
}

// The file's matrix of a group is kept, transposed into the engine's layout,
// only when the group is animated; a still group's becomes the identity.
TEST(CobChannels, AGroupKeepsItsFileTransformOnlyWhenAnimated) {
  Loaded l;
  CobChunkWriter w;
  const float moved[12] = {1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6};
  const float scaled[12] = {2, 0, 0, 7, 0, 2, 0, 8, 0, 0, 2, 9};
  cobtest::group(w, 1, 0, "moving", moved);
  cobtest::triangleMesh(w, 2, 1);
  cobtest::group(w, 4, 0, "still", moved);
  cobtest::triangleMesh(w, 5, 4);
  cobtest::group(w, 7, 1, "grown", scaled);
  // The channels follow all the groups, so they find their targets by ID: 1 is "moving" and 7 is
  // "grown". Group 4 gets none and has the same file matrix as group 1, which leaves the channel
  // as the one difference that matters.
  cobtest::chan(w, 10, 1, "Move", {{0, 0, 0, 0, 0, 1, 2, 3}});
  cobtest::chan(w, 11, 7, "Move", {{0, 0, 0, 0, 0, 1, 2, 3}});
  w.writeEnd();
  ASSERT_TRUE(l.load(cobtest::bytesOf(w)));

  const graphics::Group* moving = l.structure.findGroup("moving");
  const graphics::Group* still = l.structure.findGroup("still");
  const graphics::Group* grown = l.structure.findGroup("grown");
  ASSERT_TRUE(moving && still && grown);
  math::Matrix4 expected;
  expected.setTranslation(4, 5, 6);
  EXPECT_EQ(moving->getTransformMatrix(), expected) << "the translation moves into the last row";
  EXPECT_FALSE(moving->getTransformMatrix().isScaled());
  EXPECT_EQ(still->getTransformMatrix(), math::Matrix4());
  const float* g = grown->getTransformMatrix().getData();
  // Transposing moves the 8 from the end of the second file row to index 13, and index 3, which
  // held the 7 in the file, becomes 0.
  EXPECT_FLOAT_EQ(g[0], 2.0f);
  EXPECT_FLOAT_EQ(g[13], 8.0f);
  EXPECT_FLOAT_EQ(g[3], 0.0f);
  EXPECT_TRUE(grown->getTransformMatrix().isScaled());
  EXPECT_EQ(graphics::Group(*moving).getTransformMatrix(), expected) << "a copy keeps it";
}

TEST(CobChannels, ALoneTopGroupHandsItsFileTransformToTheStructure) {
  Loaded l;
  ASSERT_TRUE(l.load(animatedGroup([](CobChunkWriter& w) {
    cobtest::chan(w, 10, 1, "Move", {{0, 0, 0, 0, 0, 1, 2, 3}});
  })));
  // With a single group at the top, the structure takes over its name as well as its matrix;
  // indexes 12 and 14 hold the x and z of the translation (4,5,6).
  EXPECT_EQ(l.structure.getName(), "g");
  EXPECT_FLOAT_EQ(l.structure.getTransformMatrix().getData()[12], 4.0f);
  EXPECT_FLOAT_EQ(l.structure.getTransformMatrix().getData()[14], 6.0f);
}
