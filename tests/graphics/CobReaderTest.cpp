/*
 * Builds small model files in memory with the chunk writer or the model writer, files them as game
 * files and loads them through Parser::load. The tests then look at what came out: the tree of
 * groups and meshes, the vertices, the physics record, the log text, the fired asserts and the
 * reason handed back to the caller. Reading holds the state of a single load, so a test that needs
 * a second load makes a second Reading. Log captures and assert recorders are created ahead of the
 * load they watch. Tests of refusals fill the structure beforehand, so that an empty one proves
 * the load cleared it.
 */
#include "CobFixtures.h"
#include "EngineFlags.h"
#include "TestWorld.h"
#include "graphics/ParseCob.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "support/AssertHooks.h"
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <string>
#include <vector>

using cobtest::Corner;
using qvtest::AssertRecorder;
using qvtest::LogCapture;

namespace {

const char kFile[] = "models/test.cob";

// A reader run over bytes filed as a game file.
struct Reading {
  // Members are destroyed in reverse order, so the structure goes before the world. That matters
  // because groups can point at keyframe helpers the world owns.
  EngineFlags flags;
  qvtest::GameFileFolder folder;
  TestWorld world;
  graphics::Structure structure;
  graphics::PhysicsRecord physics;

  std::string name;
  // Starts with a text no loader would give, so a successful load has to clear it and not merely
  // leave it alone.
  std::string failure = "untouched";  // the loader's reason for a refusal
  // Files the bytes under a fresh name, since the asset tree keeps what it is given for the whole
  // process. The name stays in the member because the expected log lines quote it. An ASSERT
  // inside fileModel returns from that helper alone, so the load still runs after a filing failure
  // and then fails too.
  bool load(const std::string& bytes, bool withPhysics = false) {
    name = cobtest::freshName();
    cobtest::fileModel(name, bytes);
    return Parser::load(name, structure, withPhysics ? &physics : nullptr, &failure);
  }
  graphics::Group& top() { return structure.getTopGroup(); }
};

// A structure left with something in it, to see a failed load empty it.
void fill(graphics::Structure& s) {
  // The name, the mesh and the group are three separate leftovers; isEmpty looks at the last two,
  // and a test that cares about the name checks it itself.
  s.getTopGroup().setName("old");
  s.getTopGroup().getSubModels().emplace_back("stale");
  s.getTopGroup().getSubGroups().emplace_back("stale");
}

// Looks at the direct children of the top group, which is enough because anything deeper would
// hang below one of them.
bool isEmpty(const graphics::Structure& s) {
  return s.getTopGroup().getSubModels().empty() && s.getTopGroup().getSubGroups().empty();
}

// Mesh chunk 1 under parent 0 with its material as chunk 2, then the end chunk. In the Maker form
// the mesh also gets the "l:" trailer, so the bytes after the header differ between the two forms
// as well.
std::string oneTriangle(CobChunkWriter::Header form = CobChunkWriter::Header::Standard) {
  CobChunkWriter w(form);
  cobtest::triangleMesh(w, 1, 0);
  w.writeEnd();
  return cobtest::bytesOf(w);
}

}  // namespace

TEST(CobReader, BothHeadersAreReadAndAHeaderOffByOneByteIsRefused) {
  for (auto form : {CobChunkWriter::Header::Standard, CobChunkWriter::Header::Maker}) {
    Reading r;
    EXPECT_TRUE(r.load(oneTriangle(form)));
    EXPECT_EQ(r.top().getSubModels().size(), 1u);
  }
  const std::string standard = CobChunkWriter::headerText(CobChunkWriter::Header::Standard);
  // The first two change one character, the version digit and then a letter of the byte order
  // mark. The third has its newline one place early, and the fourth has a blank where the newline
  // belongs.
  const std::string wrong[] = {
      "Caligari V00.02BLH             \n", "Caligari V00.01ALH             \n",
      "Caligari V00.01BLH            \n ", "Caligari V00.01BLH              ",
      "Caligari V00.01BLH            \n",  // 12 blanks: 31 bytes, the file's next byte joins
  };
  for (const std::string& header : wrong) {
    Reading r;
    fill(r.structure);
    std::string bytes = oneTriangle();
    // The header takes 32 bytes, so a 31-byte one is filled up with "P", the first letter of the
    // POLH chunk type that would have moved up into it. The replacement is then as long as what it
    // replaces and the chunks keep their offsets.
    bytes.replace(0, 32, header.size() == 31 ? header + "P" : header);
    LogCapture log;
    EXPECT_FALSE(r.load(bytes)) << header;
    EXPECT_TRUE(log.contains("ParseCob::load(): '" + r.name + "' Not a V00.01, Binary, Little Endian Caligari Object!"));
    EXPECT_TRUE(isEmpty(r.structure));
    EXPECT_EQ(r.structure.getName(), "");
  }
  // 14 blanks: the header is a byte longer.
  Reading r;
  std::string bytes = oneTriangle();
  // Offset 18 is just behind "BLH" (8 letters, a blank, 6 for the version, 3 more). The extra
  // blank pushes the newline to offset 32, outside the header.
  bytes.insert(18, " ");
  EXPECT_FALSE(r.load(bytes));
}

TEST(CobReader, AMissingFileIsReportedAndRefused) {
  Reading r;
  fill(r.structure);
  LogCapture log;
  std::string failure;
  // Nothing was filed under this name. The call bypasses Reading::load, which would file something
  // first, and passes a failure string of its own.
  EXPECT_FALSE(Parser::load("models/none.cob", r.structure, nullptr, &failure));
  EXPECT_TRUE(log.contains("MISSING ASSET?: 'models/none.cob' Not a valid file name.  Do you have the right path?\n"));
  // The reason goes to the caller as the report says it, for the player.
  EXPECT_EQ(failure, "MISSING ASSET?: 'models/none.cob' Not a valid file name.  Do you have the right path?");
  EXPECT_TRUE(isEmpty(r.structure));
}

// The chunks form one chain: Ship (1) holds arm (2), which holds the mesh (3) with its material
// (4). If the unknown chunk were skipped by a wrong length, none of these would be found where
// they start.
TEST(CobReader, ChunkTypesIgnoreCaseAndUnknownChunksAreSkipped) {
  CobChunkWriter w;
  w.beginChunk("CAMR", 9, 0);  // a camera chunk: unknown, skipped by its length
  w.string("camera data");
  w.endChunk();
  cobtest::group(w, 1, 0, "Ship");
  // Written by hand because the group fixture uses the upper-case type.
  w.beginChunk("grou", 2, 1);
  w.name("arm");
  w.axes(cobtest::kAxes);
  w.matrix(cobtest::kIdentity);
  w.endChunk();
  cobtest::triangleMesh(w, 3, 2);
  w.beginChunk("End ", 0, 0);
  w.endChunk();
  // A reader that went on past the end chunk would take this text for the next chunk's type, IDs
  // and length.
  w.bytes("bytes after the end are never read");
  Reading r;
  ASSERT_TRUE(r.load(cobtest::bytesOf(w)));
  EXPECT_EQ(r.failure, "") << "a loaded model has no reason";
  // Ship is the sole top-level group, so it becomes the structure itself and arm moves up to be a
  // direct child of the top group.
  EXPECT_EQ(r.structure.getName(), "Ship");
  ASSERT_EQ(r.top().getSubGroups().size(), 1u);
  EXPECT_EQ(r.top().getSubGroups()[0].getName(), "arm");
  EXPECT_EQ(r.top().getSubGroups()[0].getSubModels().size(), 1u);
}

// An output vertex stands for a pair of vertex and texture vertex, numbered when the pair is first
// met. Faces are walked in file order but their corners from last to first, and the indices below
// depend on both orders.
TEST(CobReader, CornersAreReversedAndSplitByTheirVertexAndTextureVertex) {
  CobChunkWriter w;
  // Triangle a, b, c; then a quad that uses vertex 0 with a second texture
  // vertex and shares the others.
  cobtest::polh(w, 1, 0, "mesh", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 0, 1, 1, 1},
                {{{0, 0}, {1, 1}, {2, 2}}, {{0, 3}, {1, 1}, {3, 3}, {2, 2}}});
  cobtest::mat1(w, 2, 1);
  w.writeEnd();
  Reading r;
  ASSERT_TRUE(r.load(cobtest::bytesOf(w)));
  const graphics::Model& m = r.top().getSubModels().at(0);
  ASSERT_EQ(m.getNumTriangles(), 1);
  ASSERT_EQ(m.getNumQuads(), 1);
  // Stored c, b, a: output vertices 0 (c), 1 (b), 2 (a).
  const auto& tri = m.getTriangles()[0];
  EXPECT_EQ(tri.getIndex(0), 0);
  EXPECT_EQ(tri.getIndex(1), 1);
  EXPECT_EQ(tri.getIndex(2), 2);
  EXPECT_FLOAT_EQ(m.getVertices()[0].y, 1.0f);  // c = (0, 1, 0)
  EXPECT_FLOAT_EQ(m.getVertices()[2].x, 0.0f);  // a = (0, 0, 0)
  // The quad adds vertex 3 and vertex 0 with texture vertex 3: 5 in all.
  EXPECT_EQ(m.getVertices().size(), 5u);
  // The file has (0, 3), (1, 1), (3, 3), (2, 2); reversed that is (2, 2), (3, 3), (1, 1), (0, 3).
  // The first and third pairs are known from the triangle, and the other two become vertices 3 and
  // 4.
  const auto& quad = m.getQuads()[0];
  EXPECT_EQ(quad.getIndex(0), 0);  // (2, 2) again
  EXPECT_EQ(quad.getIndex(1), 3);  // (3, 3)
  EXPECT_EQ(quad.getIndex(2), 1);  // (1, 1) again
  EXPECT_EQ(quad.getIndex(3), 4);  // (0, 3): a vertex with a second texture vertex
}

TEST(CobReader, APlacedMeshHasItsPlacementBakedIntoItsVertices) {
  CobChunkWriter w;
  // Three rows of four, the fourth number of each row being the move along that axis.
  const float placed[12] = {0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 2, 7};  // turn 90 about z, z doubled, moved
  // The three corners name the same pair, so the face collapses to one output vertex, which is all
  // the check needs.
  cobtest::polh(w, 1, 0, "m", {1, 0, 1}, {0, 0}, {{{0, 0}, {0, 0}, {0, 0}}}, placed);
  cobtest::mat1(w, 2, 1);
  w.writeEnd();
  Reading r;
  ASSERT_TRUE(r.load(cobtest::bytesOf(w)));
  const math::Point& p = r.top().getSubModels().at(0).getVertices().at(0);
  // For the point (1, 0, 1) the rows give x = 0*1 - 1*0 + 5 = 5, y = 1*1 + 6 = 7 and z = 2*1 + 7 =
  // 9. Swapping rows and columns would give other numbers.
  EXPECT_FLOAT_EQ(p.x, 5.0f);
  EXPECT_FLOAT_EQ(p.y, 7.0f);
  EXPECT_FLOAT_EQ(p.z, 9.0f);
}

TEST(CobReader, TheTreeFollowsTheParentIds) {
  {  // One top-level group holding everything becomes the structure.
    Reading r;
    // The group g has no content but is still kept as a child; being empty is no reason to drop
    // it.
    ASSERT_TRUE(r.load(cobtest::fromSource("group body {\n mesh a {\n quad 1 1\n texture white.tga\n }\n"
                                           " mesh b {\n quad 1 1\n texture white.tga\n }\n group g {\n }\n}\n")));
    EXPECT_EQ(r.structure.getName(), "body");
    ASSERT_EQ(r.top().getSubModels().size(), 2u);
    EXPECT_EQ(r.top().getSubModels()[0].getName(), "b") << "a group's children in reverse file order";
    EXPECT_EQ(r.top().getSubModels()[1].getName(), "a");
    EXPECT_EQ(r.top().getSubGroups().size(), 1u);
  }
  {  // A top-level group and a top-level mesh stay two children, in file order.
    Reading r;
    // With several top-level objects no single group can stand in for the structure, so g1 and g2
    // stay subgroups, although the name of g2 is also given to the structure.
    ASSERT_TRUE(r.load(cobtest::fromSource("group g1 {\n}\ngroup g2 {\n}\nmesh m {\n quad 1 1\n texture white.tga\n}\n")));
    EXPECT_EQ(r.structure.getName(), "g2") << "the last top-level group names the structure";
    ASSERT_EQ(r.top().getSubGroups().size(), 2u);
    EXPECT_EQ(r.top().getSubGroups()[0].getName(), "g1");
    EXPECT_EQ(r.top().getSubModels().size(), 1u);
  }
  {  // Groups that name each other as parents are not reachable: left out.
    CobChunkWriter w;
    cobtest::triangleMesh(w, 1, 0);
    // Group 10 has parent 11 and group 11 has parent 10, so no walk down from parent 0 reaches
    // either of them. The mesh under 11 is lost with them, yet the load succeeds with the one mesh
    // that hangs at the top.
    cobtest::group(w, 10, 11, "loop1");
    cobtest::group(w, 11, 10, "loop2");
    cobtest::triangleMesh(w, 12, 11, "lost");
    w.writeEnd();
    Reading r;
    ASSERT_TRUE(r.load(cobtest::bytesOf(w)));
    EXPECT_EQ(r.top().getSubGroups().size(), 0u);
    EXPECT_EQ(r.top().getSubModels().size(), 1u);
  }
}

TEST(CobReader, MaterialsAreFoundByParentAndNumber) {
  {  // The last face names material 1; the mesh has materials 0 and 1.
    CobChunkWriter w;
    // The last two arguments are the face flags, 0, and the material number, 1. Both materials
    // below have the mesh as parent, so the number alone tells them apart.
    cobtest::polh(w, 1, 0, "m", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0}, {{{0, 0}, {1, 0}, {2, 0}}},
                  cobtest::kIdentity, 0, 1);
    cobtest::mat1(w, 2, 1, 0);
    cobtest::mat1(w, 3, 1, 1);
    w.writeEnd();
    Reading r;
    EXPECT_TRUE(r.load(cobtest::bytesOf(w)));
  }
  {  // A mesh without faces needs none.
    CobChunkWriter w;
    // No MAT1 chunk follows. A material is looked up for what the faces name, so a mesh with no
    // faces must load without one and without an assert.
    cobtest::polh(w, 1, 0, "empty", {0, 0, 0}, {0, 0}, {});
    w.writeEnd();
    Reading r;
    AssertRecorder asserts;
    EXPECT_TRUE(r.load(cobtest::bytesOf(w)));
    EXPECT_EQ(asserts.count(), 0u);
    EXPECT_EQ(r.top().getSubModels().size(), 1u);
  }
}

// The flags decide which of the stored vectors reach the record. The origin, the mass and the
// extra values are expected whatever the flags are, while a spin and its centre go together under
// one bit.
TEST(CobReader, PhysicsFieldsApplyByTheirFlags) {
  struct Case {
    int32_t flags;
    bool velocity, spin, acceleration, spinAcceleration;
  } cases[] = {{0, false, false, false, false},
               {0x08, true, false, false, false},
               {0x10, false, true, false, false},
               {0x20, false, false, true, false},
               {0x40, false, false, false, true},
               {0x78, true, true, true, true}};
  for (const Case& c : cases) {
    CobChunkWriter w;
    w.beginChunk("PHAN", 1, 0);
    // Triple i holds i, 10i and 100i, so an x value tells which triple it came from: 1 is the
    // origin, 2 the velocity, 3 and 4 the spin centre and spin, 5 the acceleration, 6 and 7 the
    // centre and value of the spin acceleration.
    for (int i = 1; i <= 7; ++i) w.xyz(float(i), float(i) * 10, float(i) * 100);
    w.f32(50);
    w.xyz(0.5f, 0.25f, 0.125f);
    w.i32(c.flags);
    w.u16(0xBEEF);  // trailing bytes are skipped
    w.endChunk();
    w.writeEnd();
    Reading r;
    LogCapture log;
    ASSERT_TRUE(r.load(cobtest::bytesOf(w), true)) << c.flags;
    const graphics::PhysicsRecord& p = r.physics;
    EXPECT_FLOAT_EQ(p.getOrigin().x, 1);
    EXPECT_FLOAT_EQ(p.getMass(), 50);
    EXPECT_FLOAT_EQ(p.getExtra(2), 0.125f);
    // Comparing the outcome of == with the expected bool covers both directions: a set flag must
    // bring the value in, and a clear flag must keep it out.
    EXPECT_EQ(p.getInitialVelocity().x == 2.0f, c.velocity);
    EXPECT_EQ(p.getSpinCenter().x == 3.0f && p.getInitialSpin().x == 4.0f, c.spin);
    EXPECT_EQ(p.getLinearAcceleration().x == 5.0f, c.acceleration);
    EXPECT_EQ(p.getSpinAccelerationCenter().x == 6.0f && p.getSpinAcceleration().x == 7.0f, c.spinAcceleration);
    EXPECT_EQ(log.contains("Read initial motion from physics chunk: 2.000000, 20.000000, 200.000000\n"), c.velocity);
    EXPECT_EQ(log.contains("Read acceleration from physics chunk: 5.000000, 50.000000, 500.000000\n"), c.acceleration);
  }
}

TEST(CobReader, AMassNotAboveZeroIsReportedAndNotKept) {
  // NaN fails every ordered comparison, so a test written as mass <= 0 would let it through.
  // Infinity is above zero and has to be turned down separately.
  for (float mass : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    CobChunkWriter w;
    w.beginChunk("PHAN", 1, 0);
    for (int i = 1; i <= 7; ++i) w.xyz(1, 1, 1);
    w.f32(mass);
    w.xyz(2, 2, 2);
    w.i32(0);
    w.endChunk();
    w.writeEnd();
    Reading r;
    LogCapture log;
    // Unlike the broken files further down, a bad mass is logged as corrupted but does not refuse
    // the model.
    ASSERT_TRUE(r.load(cobtest::bytesOf(w), true));
    EXPECT_TRUE(log.contains("CORRUPTED ASSET?: '" + r.name + "'"));
    EXPECT_FLOAT_EQ(r.physics.getMass(), 1.0f) << "not stored";
    EXPECT_FLOAT_EQ(r.physics.getExtra(0), 2.0f) << "the rest is filled";
  }
}

// The footprint's numbers are its x and y widths, 2 and 4, followed by its centre (1, 2, 0.5). The
// model writer turns the line into a mesh, which is why two models are counted with or without a
// physics record.
TEST(CobReader, AnApObjectIsAFootprintOnlyWhenPhysicsDataIsPassed) {
  const std::string source = "mesh body {\n quad 1 1\n texture white.tga\n}\nfootprint 2 4 1 2 0.5\n";
  Reading r;
  ASSERT_TRUE(r.load(cobtest::fromSource(source), true));
  ASSERT_EQ(r.physics.getFootprints().size(), 1u);
  const auto& f = r.physics.getFootprints()[0];
  EXPECT_FLOAT_EQ(f.xWidth, 2);
  EXPECT_FLOAT_EQ(f.yWidth, 4);
  EXPECT_FLOAT_EQ(f.center.x, 1);
  EXPECT_FLOAT_EQ(f.center.y, 2);
  EXPECT_FLOAT_EQ(f.center.z, 0.5f);
  EXPECT_EQ(r.top().getSubModels().size(), 2u) << "the footprint stays a model";

  Reading without;
  ASSERT_TRUE(without.load(cobtest::fromSource(source)));
  EXPECT_EQ(without.top().getSubModels().size(), 2u);

  // A footprint whose corners share one x value has no width.
  CobChunkWriter w;
  // The x values are all 0 while y runs from 0 to 2, so the x width comes out as 0 and the y width
  // as 2. That is why the log must name the first and not the second.
  cobtest::polh(w, 1, 0, "ap", {0, 0, 0, 0, 1, 0, 0, 2, 0}, {0, 0}, {{{0, 0}, {1, 0}, {2, 0}}});
  cobtest::mat1(w, 2, 1, 0, {1, 1, 1, 1}, "");
  w.writeEnd();
  Reading flat;
  AssertRecorder asserts;
  LogCapture log;
  ASSERT_TRUE(flat.load(cobtest::bytesOf(w), true));
  EXPECT_EQ(asserts.count(), 0u) << "a model's fault is no reason to stop the game";
  EXPECT_TRUE(log.contains("newXWidth > 0 failed")) << log.text();
  EXPECT_FALSE(log.contains("newYWidth > 0"));
}

// The Standard writer leaves out the "l:" trailer, and swapping in the Maker header afterwards
// makes the reader expect it. The mesh is complete by then, so the mismatch costs a log line and
// not the model.
TEST(CobReader, AMakerFormObjectWithoutItsTrailerIsReportedAndLoadingGoesOn) {
  CobChunkWriter w(CobChunkWriter::Header::Standard);
  cobtest::triangleMesh(w, 1, 0);  // written without "l:"
  w.writeEnd();
  std::string bytes = cobtest::bytesOf(w);
  bytes.replace(0, 32, CobChunkWriter::headerText(CobChunkWriter::Header::Maker));
  Reading r;
  AssertRecorder asserts;
  LogCapture log;
  EXPECT_TRUE(r.load(bytes));
  EXPECT_TRUE(log.contains("Error: expecting \"l:\", got ")) << log.text();
  EXPECT_EQ(asserts.count(), 0u);
  EXPECT_EQ(r.top().getSubModels().size(), 1u);
}

// A chunk of a later version holds fields after the ones the reader knows:
// they are skipped by the chunk's data length, with a log line, and what
// follows the chunk is read as usual.
TEST(CobReader, WhatAChunkHoldsPastWhatTheReaderTakesIsSkippedByItsLength) {
  // Twenty characters, so the log line must say that the chunk holds 20 bytes past what was read.
  const std::string later = "later version fields";
  struct Case {
    const char* type;
    // Writes a chunk's body without its start and end, so the loop can append the extra bytes
    // before the chunk is closed and its length covers them.
    std::function<void(CobChunkWriter&)> write;
  } cases[] = {
      {"POLH",
       [](CobChunkWriter& w) {
         cobtest::polhData(w, "tri", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {{{0, 0}, {1, 1}, {2, 2}}});
       }},
      {"GROU",
       [](CobChunkWriter& w) {
         w.name("Ship");
         w.axes(cobtest::kAxes);
         w.matrix(cobtest::kIdentity);
       }},
      {"LGHT",
       [](CobChunkWriter& w) {
         w.name("lamp");
         w.axes(cobtest::kAxes);
         w.matrix(cobtest::kIdentity);
         // A light of type 1 whose second number is 0, meaning no shadow fields follow and the
         // colour comes next.
         w.u16(1);
         w.u16(0);
         w.xyz(1, 1, 1);
         w.f32(0);
         w.f32(0);
         w.u16(0);
       }},
  };
  for (const Case& c : cases) {
    CobChunkWriter w;
    w.beginChunk(c.type, 1, 0);
    c.write(w);
    w.bytes(later);
    w.endChunk();
    // The polygon object has a face that names material 0, and without this chunk the load would
    // be refused for a reason unrelated to the extra bytes.
    if (std::string(c.type) == "POLH") cobtest::mat1(w, 2, 1);
    // If the skip were off by even one byte, this mesh would not be found at its start.
    cobtest::triangleMesh(w, 10, 0, "after");
    w.writeEnd();
    Reading r;
    AssertRecorder asserts;
    LogCapture log;
    ASSERT_TRUE(r.load(cobtest::bytesOf(w))) << c.type << ": " << log.text();
    EXPECT_EQ(asserts.count(), 0u) << c.type;
    EXPECT_TRUE(log.contains("ParseCob::read" + std::string(c.type) + "(): '" + r.name + "': the chunk holds " +
                             std::to_string(later.size()) + " bytes past what was read; they are skipped\n"))
        << c.type << ": " << log.text();
    // Counted by name because in the POLH case the top group also holds the mesh "tri".
    size_t meshes = 0;
    for (const graphics::Model& m : r.top().getSubModels()) meshes += m.getName() == "after" ? 1 : 0;
    EXPECT_EQ(meshes, 1u) << c.type << ": the object after the chunk is read";
  }
}

// Files the reader must refuse: each is reported as corrupted, leaves the
// structure empty and hands no keyframe helper to the world.
TEST(CobReader, BrokenFilesAreRefusedAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // Puts a group with a Move channel ahead of the broken chunk. By the time the fault is met there
  // is animation data already read, which gives the check for an empty helper list something to
  // catch.
  auto withMesh = [](auto&& write) {
    CobChunkWriter w;
    cobtest::group(w, 50, 0, "g");
    cobtest::chan(w, 51, 50, "Move", {{0, 0, 0, 0, 0, 1, 2, 3}});
    write(w);
    w.writeEnd();
    return cobtest::bytesOf(w);
  };
  // Writes the three counts with no data behind them. A count of -1 or 2147483647 must be refused
  // by itself, as the chunk has no room for that many items.
  auto countAt = [&](int32_t vertices, int32_t uvs, int32_t faces) {
    return withMesh([&](CobChunkWriter& w) {
      w.beginChunk("POLH", 1, 0);
      w.name("m");
      w.axes(cobtest::kAxes);
      w.matrix(cobtest::kIdentity);
      w.i32(vertices);
      w.i32(uvs);
      w.i32(faces);
      w.endChunk();
    });
  };
  std::string cut = oneTriangle();
  cut.resize(cut.size() - 30);
  std::vector<Case> cases = {
      {"cut inside a value", cut, "premature end of file!"},
      {"negative vertex count", countAt(-1, 0, 0), "vertex count -1 does not fit"},
      {"huge vertex count", countAt(2147483647, 0, 0), "vertex count 2147483647 does not fit"},
      {"huge face count", countAt(0, 0, 2147483647), "face count 2147483647 does not fit"},
      {"vertex index past the list", withMesh([](CobChunkWriter& w) {
         cobtest::polh(w, 1, 0, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}, {1, 0}}});
         cobtest::mat1(w, 2, 1);
       }),
       "names vertex 1 and texture vertex 0 of 1 and 1"},
      {"texture vertex index past the list", withMesh([](CobChunkWriter& w) {
         cobtest::polh(w, 1, 0, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, -5}, {0, 0}}});
         cobtest::mat1(w, 2, 1);
       }),
       "texture vertex -5"},
      {"two corners", withMesh([](CobChunkWriter& w) {
         cobtest::polh(w, 1, 0, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}}});
         cobtest::mat1(w, 2, 1);
       }),
       "has 2 corners"},
      {"hole", withMesh([](CobChunkWriter& w) {
         cobtest::polh(w, 1, 0, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}, {0, 0}}}, cobtest::kIdentity, 0x08);
         cobtest::mat1(w, 2, 1);
       }),
       "ParseCob::readPOLH(): Cannot load object because it has a Hole in it"},
      {"no material", withMesh([](CobChunkWriter& w) {
         cobtest::polh(w, 1, 0, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}, {0, 0}}}, cobtest::kIdentity, 0, 7);
         cobtest::mat1(w, 2, 1, 0);
         cobtest::mat1(w, 3, 99, 7);
       }),
       "Didn't find the material with the ParentID and Index you asked for."},
      {"object read past its chunk's end", withMesh([](CobChunkWriter& w) {
         w.beginChunk("POLH", 1, 0);
         cobtest::polhData(w, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}, {0, 0}}});
         // Declares 40 bytes although more were written; the twelve floats of the axes alone take
         // 48.
         w.endChunk(40);
         cobtest::mat1(w, 2, 1);
       }),
       "Amount read != size of PolH chunk"},
      {"polygon chunk longer than the file", withMesh([](CobChunkWriter& w) {
         w.beginChunk("POLH", 1, 0);
         cobtest::polhData(w, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}, {0, 0}}});
         w.endChunk(5000);
       }),
       "ParseCob::readPOLH(): a data length of 5000 runs past the end of the file"},
      {"skipped chunk past the end", withMesh([](CobChunkWriter& w) {
         w.beginChunk("UNIT", 5, 0);
         w.endChunk(1000);
       }),
       "runs past the end of the file"},
      {"skipped chunk of negative length", withMesh([](CobChunkWriter& w) {
         // Taken at face value, a negative length would move the reader backwards, so it is
         // refused as well as one that is too large.
         w.beginChunk("UNIT", 5, 0);
         w.endChunk(-8);
       }),
       "a data length of -8"},
      {"skipped channel past the end", withMesh([](CobChunkWriter& w) {
         // The channel type is not one the reader handles, so it is skipped after its two strings.
         // The length is checked on that path too.
         w.beginChunk("CHAN", 60, 50);
         w.string("Global");
         w.string("Wiggle");
         w.endChunk(5000);
       }),
       "ParseCob::readCHAN(): a data length of 5000 runs past the end of the file"},
      {"chunk ID 0", withMesh([](CobChunkWriter& w) { cobtest::group(w, 0, 0, "zero"); }), "the ID 0"},
      {"chunk ID twice", withMesh([](CobChunkWriter& w) { cobtest::group(w, 50, 0, "again"); }),
       "the chunk ID 50 is used twice"},
      {"long texture name", withMesh([](CobChunkWriter& w) {
         // 264 letters and ".tga" make 268 characters, more than the 263 that fit.
         cobtest::polh(w, 1, 0, "m", {0, 0, 0}, {0, 0}, {{{0, 0}, {0, 0}, {0, 0}}});
         cobtest::mat1(w, 2, 1, 0, {1, 1, 1, 1}, "t", std::string(264, 'x') + ".tga");
       }),
       "does not fit in 263"},
      {"frame not finite", withMesh([](CobChunkWriter& w) {
         cobtest::chan(w, 60, 50, "Rotate", {{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 1, 0, 0, 0}});
       }),
       "lies outside 0 to 2147483647"},
      {"frame too large", withMesh([](CobChunkWriter& w) {
         // 2147483648 is 2^31, one more than the largest 32-bit signed integer. A float holds it
         // exactly, and converting it to such an integer would be undefined.
         cobtest::chan(w, 60, 50, "Rotate", {{2147483648.0f, 0, 0, 0, 0, 1, 0, 0, 0}});
       }),
       "lies outside 0 to 2147483647"},
      {"negative frame", withMesh([](CobChunkWriter& w) {
         cobtest::chan(w, 60, 50, "Move", {{-1, 0, 0, 0, 0, 0, 0, 0}});
       }),
       "lies outside"},
  };
  for (const Case& c : cases) {
    Reading r;
    // Gives the structure stale content, so the emptiness check further down shows that a refusal
    // clears it.
    fill(r.structure);
    LogCapture log;
    EXPECT_FALSE(r.load(c.bytes)) << c.what;
    EXPECT_TRUE(log.contains("CORRUPTED ASSET?: '" + r.name + "': ")) << c.what << ": " << log.text();
    EXPECT_TRUE(log.contains(c.message)) << c.what << ": " << log.text();
    // The caller is handed the reason as it was reported.
    EXPECT_EQ(r.failure.rfind("CORRUPTED ASSET?: '" + r.name + "': ", 0), 0u) << c.what << ": " << r.failure;
    EXPECT_NE(r.failure.find(c.message), std::string::npos) << c.what << ": " << r.failure;
    // The log line is the caller's reason plus a newline, so both come from the same text.
    EXPECT_TRUE(log.contains(r.failure + "\n")) << c.what;
    EXPECT_TRUE(isEmpty(r.structure)) << c.what;
    EXPECT_TRUE(r.world.helpers.empty()) << c.what;
  }
}

TEST(CobReader, TheCompanionNameIsLowerCasedWithAnAnimExtension) {
  EXPECT_EQ(graphics::ParseCob::companionName("Models/Tank.COB"), "models/tank.anim");
  AssertRecorder asserts;
  // The name is shorter than ".cob" itself, so stripping four characters has nothing to work on.
  // The call asserts and still returns, giving the bare new extension.
  EXPECT_EQ(graphics::ParseCob::companionName("ab"), ".anim");
  EXPECT_TRUE(asserts.fired("0 == \"File extension != '.cob'\""));
}
