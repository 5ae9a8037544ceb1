/*
 * Checks what a mesh derives from its vertices and faces: normals, index arrays, flatness, bounds
 * and the texture coordinates it draws with, followed by animation binding and the info text. Most
 * tests build a small mesh by hand or through testmodels, run one computing method and compare the
 * result with values that can be worked out on paper. Order matters in several of them, since
 * computeVertexNormals() also fills the face normals, index arrays and vertex colours that are
 * read afterwards.
 */
#include "EngineFlags.h"
#include "TestModels.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Model.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The recorder lets a test call draw() and then examine the indices and arrays that were handed to
// GL.
struct Models : ::testing::Test {
  EngineFlags flags;
  RecordingGL gl;
};

// The tolerance absorbs rounding from normalising, and the text in what tells apart several checks
// made in one test.
void expectVector(const math::Vector& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-5f) << what;
  EXPECT_NEAR(v.y, y, 1e-5f) << what;
  EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// The mesh gets vertices only; a test that needs faces or a material adds them itself.
// allocateVertices() must come first, because the loop writes into slots that already exist.
graphics::Model meshOf(const std::vector<math::Point>& points) {
  graphics::Model model("mesh");
  model.allocateVertices(static_cast<unsigned>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) model.getVertices()[i] = points[i];
  return model;
}

}  // namespace

TEST_F(Models, FaceNormalsFollowTheWindingAndFallBackToX) {
  const graphics::Model square = meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}});
  // Vertices 0, 4 and 5 lie on the x axis at 0, 2 and 3, so they span no plane and give no
  // direction for a normal.
  const int ccw[] = {0, 1, 2, 3}, cw[] = {3, 2, 1, 0}, collinear[] = {0, 4, 5};
  expectVector(square.computeFaceNormal(4, ccw), 0, 0, 1, "counter-clockwise from above");
  expectVector(square.computeFaceNormal(4, cw), 0, 0, -1, "the other order");
  // Where no normal can be computed the result is the unit vector +X, so callers still receive a
  // vector of length 1.
  expectVector(square.computeFaceNormal(3, collinear), 1, 0, 0, "collinear corners");
  expectVector(square.computeFaceNormal(2, ccw), 1, 0, 0, "fewer than three corners");
  expectVector(square.computeFaceNormal(0, ccw), 1, 0, 0, "no corner at all");
  // A bent quad: three corners agree on +Z, one is lifted.
  const graphics::Model bent = meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}});
  // Only the rough direction and the unit length are checked, which leaves open how the four
  // corners are weighed against each other.
  const math::Vector n = bent.computeFaceNormal(4, ccw);
  EXPECT_GT(n.z, 0.7f);
  EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
}

TEST_F(Models, VertexNormalsAverageTheFacesAtAPositionAndAreZeroWithoutAny) {
  // A floor and a wall meeting at x = 1, each with vertices of its own
  // (other texture coordinates) along the shared edge; vertex 8 is loose,
  // and 9 to 11 carry two faces of opposite winding.
  graphics::Model model = meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {1, 0, 0}, {1, 0, -1}, {1, 1, -1}, {1, 1, 0},
                                  {5, 5, 5}, {7, 0, 0}, {8, 0, 0}, {7, 1, 0}});
  // The floor's winding gives +Z and the wall's gives +X. Vertices 1 and 4 have different indices
  // but the same position, so both must receive the average of the two faces.
  model.allocateQuads(2);
  model.getQuads()[0] = graphics::QuadStruct(0, 1, 2, 3);
  model.getQuads()[1] = graphics::QuadStruct(4, 5, 6, 7);
  model.allocateTriangles(2);
  model.getTriangles()[0] = graphics::TriStruct(9, 10, 11);
  model.getTriangles()[1] = graphics::TriStruct(11, 10, 9);
  model.computeVertexNormals();
  EXPECT_FLOAT_EQ(model.getQuads()[1].mNormal[0], 1.0f) << "the wall faces +x";
  // The sum of (0,0,1) and (1,0,0) is (1,0,1), which normalised has x and z equal to the square
  // root of one half, about 0.707.
  const float h = std::sqrt(0.5f);
  expectVector(model.getNormals()[1], h, 0, h, "floor vertex on the edge");
  expectVector(model.getNormals()[4], h, 0, h, "wall vertex at the same place");
  expectVector(model.getNormals()[0], 0, 0, 1, "floor only");
  expectVector(model.getNormals()[8], 0, 0, 0, "no face touches it");
  // The two triangles give +Z and -Z, which add up to zero. A vertex normal then stays zero
  // instead of falling back to +X as a face normal does.
  expectVector(model.getNormals()[9], 0, 0, 0, "the face normals cancel");
  EXPECT_EQ(model.getNumTriangleIndices(), 6);
  EXPECT_EQ(model.getNumQuadIndices(), 8);
  // Three indices per triangle, so entry 3 is the first corner of the second triangle.
  EXPECT_EQ(model.getTriangleIndices()[3], 11);
  // Four colour values per vertex, so this is the alpha of vertex 11, the last one.
  EXPECT_EQ(model.getVertexColors()[4 * 11 + 3], 1.0f) << "vertex colours start white";
}

TEST_F(Models, MeshesFilledThroughTheVectorsGetArraysToMatch) {
  graphics::Model model("pushed");
  // The vectors are filled directly, without the allocate calls, so computeVertexNormals() has to
  // size the other arrays from them.
  model.getVertices() = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  model.getQuads().emplace_back(0, 1, 2, 3);
  model.getTriangles().emplace_back(0, 1, 2);
  model.computeVertexNormals();
  EXPECT_EQ(model.getNormals().size(), 4u);
  EXPECT_EQ(model.getNumTriangleIndices(), 3);
  EXPECT_EQ(model.getNumQuadIndices(), 4);
  model.setMaterial(testmodels::material("pushed.tga"));
  // The mesh now has five vertices while its normals were computed for four, and draw() has to
  // cope with that.
  model.getVertices().push_back({2, 2, 0});  // grown again before drawing
  model.draw();
  ASSERT_EQ(gl.draws().size(), 1u) << "the triangle and the quad in one batch";
  // The triangle brings three indices, and the quad six because it is split into two triangles.
  EXPECT_EQ(gl.draws()[0].indices.size(), 3u + 6u);
  EXPECT_EQ(gl.draws()[0].texCoords.size, 2);
}

TEST_F(Models, FlatnessAllowsFiveThousandthsAboveAndBelow) {
  for (const float z : {0.005f, -0.005f, 0.0051f, -0.0051f}) {
    graphics::Model model = meshOf({{0, 0, 0}, {1, 0, z}});
    // The limit itself still counts as flat. Comparing with the same float literal as in the list
    // keeps the two boundary cases exact.
    const bool nonFlat = std::fabs(z) > 0.005f;
    EXPECT_EQ(model.checkNonFlat(), nonFlat) << z;
    EXPECT_EQ(model.isFlat(), !nonFlat) << z;
  }
}

TEST_F(Models, BoundsAreAxisAlignedOrMinimizedAndSkipAMeshWithoutVertices) {
  graphics::Model block = testmodels::box("block", {0, 0, 0}, {2, 1, 1}, -1);
  // The running bounds start inverted, so the first vertex replaces both; computeBounds() then
  // widens them to take in the mesh.
  math::Point min(1e6f, 1e6f, 1e6f), max(-1e6f, -1e6f, -1e6f);
  block.computeBounds(false, min, max);
  EXPECT_FLOAT_EQ(block.getLocalBox().center.x, 1.0f);
  EXPECT_FLOAT_EQ(block.getLocalBox().halfExtent[0], 1.0f);
  EXPECT_FLOAT_EQ(max.x, 2.0f);
  // The block is already aligned, so the minimised box must keep the axes in their order and
  // unflipped, with half extents 1 and 0.5 for sides of 2 and 1.
  block.computeBounds(true, min, max);
  const math::Box& box = block.getLocalBox();
  expectVector(box.axis[0], 1, 0, 0, "first axis");
  expectVector(box.axis[1], 0, 1, 0, "second axis");
  expectVector(box.axis[2], 0, 0, 1, "third axis");
  EXPECT_NEAR(box.halfExtent[0], 1.0f, 1e-5f);
  EXPECT_NEAR(box.halfExtent[1], 0.5f, 1e-5f);
  EXPECT_NEAR(box.center.y, 0.5f, 1e-5f);

  graphics::Model empty("empty");
  // Copied beforehand to show that neither kind of computation touches the box of a mesh without
  // vertices.
  const math::Box before = empty.getLocalBox();
  math::Point lo(1e6f, 1e6f, 1e6f), hi(-1e6f, -1e6f, -1e6f);
  empty.computeBounds(false, lo, hi);
  empty.computeBounds(true, lo, hi);
  EXPECT_EQ(lo.x, 1e6f) << "nothing to extend the bounds with";
  EXPECT_EQ(empty.getLocalBox().halfExtent[0], before.halfExtent[0]);
  EXPECT_EQ(empty.getLocalBox().radius, before.radius);
}

TEST_F(Models, DrawnTextureCoordinatesAreRepeatedAndOffsetByTheMaterial) {
  Material m;
  m.textured = true;
  m.mTexRepeatU = 2.0f;
  m.mTexOffsetU = 0.25f;
  m.mTexRepeatV = 3.0f;
  m.mTexOffsetV = -1.0f;
  graphics::Model model = testmodels::floorQuad("floor", 0, 0, 1, 1, 0, MaterialRegistry::addMaterial(m));
  // Two floats per vertex, so corner 2 starts at entry 4. Its own coordinates are (1,1), which
  // become 1 * 2 + 0.25 = 2.25 and 1 * 3 - 1 = 2; the repeat is applied before the offset.
  const float* drawn = model.getDrawTexCoords();
  EXPECT_FLOAT_EQ(drawn[2 * 2], 1.0f * 2.0f + 0.25f) << "u of corner 2";
  EXPECT_FLOAT_EQ(drawn[2 * 2 + 1], 1.0f * 3.0f - 1.0f) << "v of corner 2";
  EXPECT_FLOAT_EQ(drawn[0], 0.25f);
  graphics::Model copy = model;
  EXPECT_FLOAT_EQ(copy.getDrawTexCoords()[4], 2.25f) << "a copy draws the same";
  EXPECT_EQ(copy.getMaterial(), model.getMaterial()) << "and shares the material";
  EXPECT_NE(copy.getVertices().data(), model.getVertices().data()) << "with arrays of its own";
  // The index -1 stands for no material, so the lookup gives null afterwards.
  model.setMaterial(-1);
  EXPECT_EQ(model.getMaterial(), nullptr);
}

TEST_F(Models, AnimationsBindByPathAndALoopStartsAtOnce) {
  graphics::KeyframeHelper helper;
  helper.setPositionKey(0, math::Vector(0, 0, 0));
  helper.setPositionKey(10, math::Vector(1, 0, 0));
  helper.prepareKeyframes();
  helper.addAnimation(graphics::KeyframeAnimation("loop", "/robot/ARM", 0, 10));
  helper.addAnimation(graphics::KeyframeAnimation("wave", "/robot/leg", 0, 10));
  graphics::Model arm("Arm");
  arm.setKeyframeHelper(&helper);
  arm.setMaterial(testmodels::material(nullptr));
  // The argument is the parent's path. The model's own name is appended to it, giving
  // "/Robot/Arm", which matches "/robot/ARM" because letter case is ignored.
  arm.activateAnimations("/Robot");
  EXPECT_TRUE(helper.getAnimation(0)->isEnabled());
  EXPECT_FALSE(helper.getAnimation(1)->isEnabled());
  // The loop is current and in loop mode before any playAnimation() call, so activation alone
  // started it.
  EXPECT_EQ(helper.getCurrentAnimName(), "loop");
  EXPECT_EQ(helper.getPlaybackMode(), graphics::KeyframeHelper::PLAY_LOOP);
  EXPECT_TRUE(arm.playAnimation("loop"));
  EXPECT_FALSE(arm.playAnimation("wave")) << "disabled for this node";

  // The recorder has to exist before the call that trips the assertion. The test carries on past
  // it, so the model can still be asked to play.
  qvtest::AssertRecorder asserts;
  graphics::Model bare("bare");
  bare.allocateTriangles(1);  // a mesh with faces needs a material; one without may lack it
  bare.activateAnimations("");
  EXPECT_TRUE(asserts.fired("material != NULL"));
  EXPECT_FALSE(bare.playAnimation("loop"));
}

TEST_F(Models, TheInfoLinesNameTheMeshAndCountItsFaces) {
  // The box has four vertices and two triangles on each of its six sides, hence the 24 and 12 in
  // the texts below.
  graphics::Model model = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, -1);
  qvtest::LogCapture log("i");
  // The level of 1 gives one tab entry ahead of each of the two text lines, so four entries are
  // logged.
  model.printInfo(1);
  // One info line of a tab per level of indentation before each line.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Info: \t", "Info: Model: Name: 'crate'", "Info: \t",
                             "Info: Model (cont'd): Vertices: 24, Triangles: 12, Quads: 0, Polygons: 0."}));
  std::ostringstream text;
  model.print(text);
  EXPECT_EQ(text.str(), "Model object, name: crate\n[Vertices: [24]] [TexVertices: [24]] [Faces: [12]] ");
}
