/*
 * Checks that model source text turns into the expected COB bytes, and that the engine can load
 * such bytes back. Text goes through ModelSource::parse and then CobWriter::write, which fills the
 * bytes and a separate animation text; the writer's warnings are fetched after the write. One kept
 * pair, small.model and small.cob, ties the two directions together: writing is compared with it
 * and loading starts from it. The other tests feed in a demo model or short inline sources to
 * reach node paths, warnings and error messages.
 */
#include "CobFixtures.h"
#include "EngineFlags.h"
#include "TestWorld.h"
#include "cobwrite/CobDump.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string golden(const std::string& name) { return qvtest::sourceDir() + "/tests/graphics/golden/" + name; }

// Stops at a failed parse, so bytes, anim and warnings then stay as the caller passed them and
// error tells why. Once a write was tried, the warnings are copied whether or not it succeeded.
bool writeSource(const std::string& text, std::vector<uint8_t>& bytes, std::string& anim, std::string& error,
                 std::vector<std::string>* warnings = nullptr) {
  ModelSource source;
  if (!source.parse(text, error)) return false;
  CobWriter writer;
  const bool ok = writer.write(source, bytes, anim, error);
  if (warnings) *warnings = writer.warnings();
  return ok;
}

}  // namespace

TEST(ModelWriter, TheSameSourceGivesTheKeptBytes) {
  std::vector<uint8_t> bytes;
  std::string anim, error;
  ASSERT_TRUE(writeSource(qvtest::readFile(golden("small.model")), bytes, anim, error)) << error;
  // The string is built from the iterator range, so zero bytes inside the COB take part in the
  // comparison instead of ending it.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), qvtest::readFile(golden("small.cob")));
  EXPECT_EQ(anim, "go startFrame = 0 endFrame = 10 target = /small\n");
  const std::string dump = CobDump::dump(bytes);
  EXPECT_NE(dump.find("POLH id 3 parent 1 length 208 name 'tri' vertices 3 texture vertices 3 faces 1"),
            std::string::npos)
      << dump;
}

TEST(ModelWriter, WhatItWritesReadsBack) {
  EngineFlags flags;
  TestWorld world;
  const std::string name = cobtest::freshName();
  // Loads the kept file rather than fresh output; it can stand for what the writer makes because
  // the test above holds the two equal.
  cobtest::fileModel(name, qvtest::readFile(golden("small.cob")));
  graphics::Structure structure;
  graphics::PhysicsRecord physics;
  ASSERT_TRUE(Parser::load(name, structure, &physics));
  EXPECT_EQ(structure.getName(), "small");
  const graphics::Model& tri = structure.getTopGroup().getSubModels().at(0);
  // Written reversed, read reversed: the corners come back in source order,
  // the placement baked in.
  const auto& face = tri.getTriangles().at(0);
  const math::Point& second = tri.getVertices()[static_cast<size_t>(face.getIndex(1))];
  EXPECT_FLOAT_EQ(second.x, 1.0f);
  EXPECT_FLOAT_EQ(second.z, 1.0f);
  EXPECT_FLOAT_EQ(physics.getMass(), 2.0f);
  EXPECT_FLOAT_EQ(physics.getInitialVelocity().z, 1.0f);
  EXPECT_EQ(world.helpers.size(), 1u);
}

TEST(ModelWriter, PathsNameEveryNodeAsTheGameBindsThem) {
  const std::string demo = qvtest::readFile(qvtest::sourceDir() + "/data/models/demo/beacon.model");
  ModelSource source;
  std::string error;
  ASSERT_TRUE(source.parse(demo, error)) << error;
  // A parent comes before its children, and a whole branch before the next sibling: the turret's
  // three parts are listed before the lamp.
  const std::vector<std::string> expected = {"/beacon",       "/beacon/base",   "/beacon/turret",
                                             "/beacon/turret/column", "/beacon/turret/arm", "/beacon/turret/light",
                                             "/beacon/lamp",  "/beacon/ap"};
  EXPECT_EQ(CobWriter::paths(source), expected);

  // Without a single top-level group the structure is named by the last
  // group and holds the top-level objects.
  ASSERT_TRUE(source.parse("group A {\n}\nmesh M {\n hidden\n}\ngroup B {\n}\n", error));
  // Names are lowered, and B appears twice: as the root /b and as its own child /b/b. The second
  // parse replaces the beacon model, none of whose paths remain.
  EXPECT_EQ(CobWriter::paths(source), (std::vector<std::string>{"/b", "/b/a", "/b/m", "/b/b"}));
  // The directory keeps its capitals; the file name is lowered and its extension replaced.
  EXPECT_EQ(CobWriter::companionName("out/Models/Tank.COB"), "out/Models/tank.anim");
}

TEST(ModelWriter, WarnsOfUnseenMeshesAndTargetsThatMatchNothing) {
  std::vector<uint8_t> bytes;
  std::string anim, error;
  std::vector<std::string> warnings;
  // Warnings do not fail the write. Of the three meshes, ok has a texture and footprint is hidden,
  // so just plain is reported. Targets a and b match, b through its wildcard, which leaves c.
  ASSERT_TRUE(writeSource("group g {\n mesh plain {\n  quad 1 1\n }\n mesh ok {\n  quad 1 1\n  texture white.tga\n }\n"
                          " mesh footprint {\n  quad 1 1\n  hidden\n }\n}\n"
                          "animation a 0 1 target /g/ok\nanimation b 0 1 target /g/*\nanimation c 0 1 target /g/gone\n",
                          bytes, anim, error, &warnings))
      << error;
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("mesh 'plain' (line 2) is untextured"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("animation 'c': target '/g/gone' matches no node"), std::string::npos) << warnings[1];
}

TEST(ModelWriter, EveryChannelNeedsAKeyAtItsObjectsFirstFrame) {
  std::vector<uint8_t> bytes;
  std::string anim, error;
  // The group's first key is at frame 0, a move, while its first rotation is at 10, so the
  // rotation is undefined from 0 to 10 and the source is refused.
  EXPECT_FALSE(writeSource("group arm {\n key-move 0 0 0 0\n key-move 10 1 0 0\n key-rotate 10 0 0 1 90\n}\n", bytes,
                           anim, error));
  EXPECT_NE(error.find("group 'arm' (line 1): its Rotate keys have none at frame 0"), std::string::npos) << error;
  // The first frame need not be 0: both channels start at 5 here, which is enough.
  EXPECT_TRUE(writeSource("group arm {\n key-move 5 0 0 0\n key-rotate 5 0 0 1 0\n key-rotate 9 0 0 1 90\n}\n", bytes,
                          anim, error))
      << error;
}

TEST(ModelWriter, BadSourcesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"mesh m {\n face 0/0 1/1 2/2\n}\n", "line 2: face corner '0/0' names no vertex"},
      {"mesh m {\n vertex 0 0 x\n}\n", "line 2: 'x' is not a number"},
      {"group g {\n", "a block is not closed"},
      {"}\n", "line 1: '}' closes nothing"},
      {"mesh m {\n mesh n {\n }\n}\n", "line 2: only a group holds other objects"},
      {"group g {\n at 1 2 3\n}\n", "line 2: a group is placed by its pivot and its keys"},
      {"mesh m {\n shader q\n}\n", "line 2: shader is one of the letters fpm"},
  };
  for (const Case& c : cases) {
    ModelSource source;
    std::string error;
    EXPECT_FALSE(source.parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}
