#include "EngineFlags.h"
#include "TestModels.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/BatchGeometry.h"
#include "graphics/DrawCounters.h"
#include "graphics/GLState.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/Structure.h"
#include "support/RecordingGL.h"
#include "support/TargaFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The face-by-face drawing, the reference; BatchedModelDrawing below draws
// the same meshes batched.
struct ModelDrawing : ::testing::Test {
  void SetUp() override {
    graphics::setPerFaceDrawing(perFace);
    resetDrawCounters();
    clearAlphaGeometry();
    drawAlphaImmediately = false;
    qvtest::fileTarga("textures/drawwhite.tga", 4, 4, 3);
  }
  void TearDown() override {
    clearAlphaGeometry();
    drawAlphaImmediately = false;
    graphics::setPerFaceDrawing(false);
  }
  int white(char smoothing = 's', int alpha = 255) {
    return testmodels::material("drawwhite.tga", Color(255, 255, 255, alpha), smoothing);
  }
  std::vector<int> counters() const {
    return {getTrianglesDrawn(),      getQuadsDrawn(),      getPolysDrawn(),
            getTrianglesConsidered(), getQuadsConsidered(), getPolysConsidered()};
  }
  // A faceted box with a five-cornered polygon; culling left out its fourth
  // triangle.
  graphics::Model culledFacetedCrate() {
    graphics::Model mesh = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white('f'));
    mesh.allocatePolys(1);
    mesh.getPolys()[0] = graphics::PolyStruct({0, 1, 2, 3, 4});
    mesh.getTriangles()[3].mCulled = true;
    return mesh;
  }
  // The calls that draw faces or set their colour.
  std::vector<std::string> faceCalls() const {
    std::vector<std::string> picked;
    for (const std::string& call : gl.calls()) {
      if (call.rfind("glDrawElements", 0) == 0 || call.rfind("glColor4fv", 0) == 0) picked.push_back(call);
    }
    return picked;
  }

  bool perFace = true;
  EngineFlags flags;
  RecordingGL gl;
};

struct BatchedModelDrawing : ModelDrawing {
  BatchedModelDrawing() { perFace = false; }
};

const std::string kTriangle = "glDrawElements(4,3,5125,ptr)";
const std::string kFan4 = "glDrawElements(6,4,5125,ptr)";
const std::string kFaceColour = "glColor4fv(ptr)";

}  // namespace

TEST_F(ModelDrawing, OnlyVisibleMeshesWithATexturedMaterialDraw) {
  graphics::Model none = testmodels::box("none", {0, 0, 0}, {1, 1, 1}, -1);
  graphics::Model plain = testmodels::box("plain", {0, 0, 0}, {1, 1, 1}, testmodels::material(nullptr));
  graphics::Model hidden = testmodels::box("hidden", {0, 0, 0}, {1, 1, 1}, white());
  hidden.setVisible(false);
  gl.clear();
  for (graphics::Model* model : {&none, &plain, &hidden}) model->draw();
  EXPECT_TRUE(gl.calls().empty());
  EXPECT_EQ(counters(), std::vector<int>(6, 0));
  EXPECT_EQ(getNumQueuedAlphaModels(), 0);
}

TEST_F(ModelDrawing, SmoothMeshesDrawThePackedTrianglesInOneCall) {
  graphics::Model mesh = testmodels::grid("grid", 2, 2, 1.0f, white('s'));
  mesh.allocateQuads(1);
  mesh.getQuads()[0] = graphics::QuadStruct(0, 1, 4, 3);
  mesh.getTriangles()[0].mCulled = true;  // culling flags do not matter to the packed list
  gl.clear();
  mesh.draw();
  EXPECT_EQ(faceCalls(), (std::vector<std::string>{"glDrawElements(4,24,5125,ptr)", kFan4}));
  EXPECT_EQ(counters(), (std::vector<int>{8, 1, 0, 8, 1, 0}));
  ASSERT_EQ(gl.draws().size(), 2u);
  EXPECT_EQ(gl.draws()[0].colors.size, 4) << "per-vertex colours";
  EXPECT_EQ(gl.draws()[0].texCoords.size, 2);
  EXPECT_EQ(gl.count("glDepthMask"), 0) << "not flat";
  mesh.setNumTriangleIndices(6);  // culling left two triangles
  mesh.getQuads()[0].mCulled = true;
  mesh.draw();
  EXPECT_EQ(counters(), (std::vector<int>{10, 1, 0, 10, 2, 0}));
  resetDrawCounters();
  EXPECT_EQ(counters(), std::vector<int>(6, 0));
}

TEST_F(ModelDrawing, FacetedMeshesColourEachFaceAndCountCulledFacesAsConsideredOnly) {
  graphics::Model mesh = culledFacetedCrate();
  gl.clear();
  mesh.draw();
  std::vector<std::string> expected;
  for (int i = 0; i < 11; ++i) expected.insert(expected.end(), {kFaceColour, kTriangle});
  expected.insert(expected.end(), {kFaceColour, "glDrawElements(6,5,5125,ptr)"});
  EXPECT_EQ(faceCalls(), expected);
  EXPECT_EQ(counters(), (std::vector<int>{11, 0, 1, 12, 0, 1}));
  EXPECT_EQ(gl.count("glColorPointer"), 0) << "no colour array for faceted meshes";
  EXPECT_EQ(gl.draws()[0].colors.size, 0);
}

TEST_F(ModelDrawing, FlatMeshesDrawWithoutDepthWrites) {
  graphics::Model floor = testmodels::floorQuad("floor", 0, 0, 1, 1, 0, white());
  EXPECT_FALSE(floor.checkNonFlat());
  gl.clear();
  floor.draw();
  const std::vector<std::string> marks = gl.callsNamed({"glDepthMask", "glDrawElements"});
  EXPECT_EQ(marks, (std::vector<std::string>{"glDepthMask(0)", kFan4, "glDepthMask(1)"}));
}

TEST_F(ModelDrawing, BlendedMeshesAreQueuedUnlessTheyMustDrawAtOnce) {
  graphics::Model crate = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white());
  crate.setAlpha(0.998f);
  gl.clear();
  crate.draw();
  EXPECT_EQ(gl.count("glDrawElements"), 0);
  EXPECT_EQ(getNumQueuedAlphaModels(), 1);
  EXPECT_FLOAT_EQ(crate.getAlpha(), 0.998f) << "kept for the deferred pass";
  clearAlphaGeometry();

  drawAlphaImmediately = true;
  crate.draw();
  EXPECT_EQ(gl.count("glDrawElements"), 1);
  EXPECT_EQ(getNumQueuedAlphaModels(), 0);
  EXPECT_FLOAT_EQ(LightManager::getCurrentColor()[3], 254.0f / 255.0f) << "the alpha byte scaled by 0.998";
  EXPECT_EQ(crate.getAlpha(), 1.0f) << "a draw resets the alpha";

  graphics::Model glass = testmodels::box("glass", {0, 0, 0}, {1, 1, 1}, white('s', 128));
  EXPECT_TRUE(glass.isTransparent());
  drawAlphaImmediately = false;
  glass.draw();
  EXPECT_EQ(getNumQueuedAlphaModels(), 1) << "a transparent material always goes to the deferred pass";
}

// In a pass of meshes the alpha test is off for a mesh whose fragments all
// keep a non-zero alpha (an opaque texture, a colour that is not clear), and
// on for one whose texture is not known to be opaque (never uploaded) or
// whose colour became clear after its material was prepared; the pass's end
// turns it on again, and outside a pass a mesh leaves it alone.
TEST_F(ModelDrawing, InAnOpaquePassOnlyMeshesThatCanDropFragmentsKeepTheAlphaTest) {
  qvtest::fileTarga("textures/drawlater.tga", 4, 4, 3);
  graphics::Model unread =
      testmodels::box("unread", {0, 0, 0}, {1, 1, 1}, testmodels::material("drawlater.tga"));
  namedFlags().set("haveOpenGLContext", true);
  graphics::Model crate = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white());
  // A colour of its own: the registry shares equal materials.
  graphics::Model fading =
      testmodels::box("fading", {0, 0, 0}, {1, 1, 1}, testmodels::material("drawwhite.tga", Color(1, 2, 3, 255)));
  fading.getMaterial()->color.setAlpha(0);
  ASSERT_FALSE(unread.isTransparent());
  ASSERT_FALSE(fading.isTransparent());
  const auto alphaTests = [this] {
    std::vector<std::string> picked;
    for (const std::string& call : gl.calls()) {
      if (call == glCall("glEnable", GL_ALPHA_TEST) || call == glCall("glDisable", GL_ALPHA_TEST))
        picked.push_back(call);
    }
    return picked;
  };
  const std::string on = glCall("glEnable", GL_ALPHA_TEST);
  const std::string off = glCall("glDisable", GL_ALPHA_TEST);
  endMeshAlphaTests();
  gl.clear();
  {
    const MeshAlphaTestPass pass;
    for (graphics::Model* model : {&crate, &crate, &unread, &crate, &fading, &crate}) model->draw();
  }
  EXPECT_EQ(alphaTests(), (std::vector<std::string>{off, on, off, on, off, on}));
  gl.clear();
  crate.draw();
  EXPECT_TRUE(alphaTests().empty()) << "outside a pass the test stays on";
  fading.getMaterial()->color.setAlpha(255);
}

TEST_F(ModelDrawing, AKeyframedMeshDrawsInItsOwnPushedTransform) {
  graphics::KeyframeHelper keys;
  graphics::Model crate = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white());
  crate.setKeyframeHelper(&keys);
  gl.clear();
  crate.draw();
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glDrawElements", "glPopMatrix"}),
            (std::vector<std::string>{"glPushMatrix()", "glDrawElements(4,36,5125,ptr)", "glPopMatrix()"}));
  crate.setAlpha(0.5f);
  gl.clear();
  crate.draw();
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glGetFloatv", "glPopMatrix"}),
            (std::vector<std::string>{"glPushMatrix()", "glGetFloatv(2982,ptr)", "glPopMatrix()"}))
      << "queued with its own transform, then popped";
}

TEST_F(ModelDrawing, TheDebugBoxOfAMeshIsGreenOrThickYellowWhenFlat) {
  graphics::Model crate = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, -1);
  crate.checkNonFlat();
  graphics::Model floor = testmodels::floorQuad("floor", 0, 0, 1, 1, 0, -1);
  floor.checkNonFlat();
  gl.clear();
  crate.drawDebug();
  floor.drawDebug();
  EXPECT_EQ(gl.callsNamed({"glColor3ub", "glLineWidth"}),
            (std::vector<std::string>{"glColor3ub(0,255,0)", "glLineWidth(1)", "glLineWidth(5)",
                                      "glColor3ub(255,255,0)", "glLineWidth(1)", "glLineWidth(1)"}));
}

// A faceted mesh in one call: each face its own corners, carrying the lit
// colour of the face; a culled face is left out of the call (and counted as
// looked at only); a polygon goes as a fan of triangles.
TEST_F(BatchedModelDrawing, AFacetedMeshDrawsInOneCallWithItsFaceColoursAtTheCorners) {
  graphics::Model mesh = culledFacetedCrate();
  gl.clear();
  mesh.draw();
  ASSERT_EQ(gl.count("glDrawElements"), 1);
  EXPECT_EQ(gl.count("glColor4fv"), 0);
  const RecordingGL::Draw& draw = gl.draws()[0];
  EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLES));
  EXPECT_EQ(draw.indices.size(), (11u + 3u) * 3u) << "eleven triangles and the polygon's three";
  EXPECT_EQ(counters(), (std::vector<int>{11, 0, 1, 12, 0, 1}));
  ASSERT_EQ(draw.colors.size, 4);
  ASSERT_EQ(draw.vertices.size, 3);
  // Every corner drawn has its face's position and colour.
  const std::vector<graphics::TriStruct>& faces = mesh.getTriangles();
  size_t at = 0;
  for (size_t f = 0; f < faces.size(); ++f) {
    if (faces[f].mCulled) continue;
    for (int c = 0; c < 3; ++c, ++at) {
      const unsigned corner = draw.indices[at];
      const math::Point& p = mesh.getVertices()[static_cast<size_t>(faces[f].mIndices[c])];
      EXPECT_EQ(draw.vertices.values[corner * 3], p.x);
      EXPECT_EQ(draw.vertices.values[corner * 3 + 1], p.y);
      EXPECT_EQ(draw.vertices.values[corner * 3 + 2], p.z);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(draw.colors.values[corner * 4 + k], faces[f].mColor[k]) << f;
    }
  }
  // Nothing culled: the whole list.
  mesh.getTriangles()[3].mCulled = false;
  gl.clear();
  mesh.draw();
  EXPECT_EQ(gl.draws().at(0).indices.size(), (12u + 3u) * 3u);
}

// A smooth mesh: its triangles, its quads and its polygons as triangles in
// one call over the mesh's own vertices with their lit colours; culled faces
// are left out.
TEST_F(BatchedModelDrawing, ASmoothMeshDrawsItsTrianglesQuadsAndPolygonsInOneCall) {
  graphics::Model mesh = testmodels::grid("grid", 2, 2, 1.0f, white('s'));
  mesh.allocateQuads(1);
  mesh.getQuads()[0] = graphics::QuadStruct(0, 1, 4, 3);
  mesh.allocatePolys(2);
  mesh.getPolys()[0] = graphics::PolyStruct({0, 1, 2, 5, 4});
  mesh.getPolys()[1] = graphics::PolyStruct({0, 99, 1});  // names a vertex the mesh lacks: left out
  mesh.getTriangles()[0].mCulled = true;
  gl.clear();
  mesh.draw();
  ASSERT_EQ(gl.count("glDrawElements"), 1);
  const RecordingGL::Draw& draw = gl.draws()[0];
  EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLES));
  std::vector<unsigned> expected;
  for (size_t f = 1; f < mesh.getTriangles().size(); ++f) {
    for (int c = 0; c < 3; ++c) expected.push_back(static_cast<unsigned>(mesh.getTriangles()[f].mIndices[c]));
  }
  expected.insert(expected.end(), {0, 1, 4, 0, 4, 3, 0, 1, 2, 0, 2, 5, 0, 5, 4});
  // The indices are moved to where the mesh lies in the shared store.
  ASSERT_FALSE(draw.indices.empty());
  const unsigned first = *std::min_element(draw.indices.begin(), draw.indices.end());
  std::vector<unsigned> own;
  for (unsigned index : draw.indices) own.push_back(index - first);
  EXPECT_EQ(own, expected);
  for (unsigned v = 0; v < 9; ++v) {
    EXPECT_EQ(draw.vertices.values.at((first + v) * 3), mesh.getVertices()[v].x) << v;
    EXPECT_EQ(draw.vertices.values.at((first + v) * 3 + 1), mesh.getVertices()[v].y) << v;
  }
  EXPECT_EQ(draw.colors.size, 4) << "per-vertex colours";
  EXPECT_EQ(draw.texCoords.size, 2);
  EXPECT_EQ(counters(), (std::vector<int>{7, 1, 2, 7, 1, 2}));
}

// What every mesh does drawn either way: a flat mesh without depth writes,
// a blended one queued for the deferred pass.
TEST_F(BatchedModelDrawing, FlatAndBlendedMeshesKeepTheirPasses) {
  graphics::Model floor = testmodels::floorQuad("floor", 0, 0, 1, 1, 0, white());
  floor.checkNonFlat();
  gl.clear();
  floor.draw();
  EXPECT_EQ(gl.callsNamed({"glDepthMask", "glDrawElements"}),
            (std::vector<std::string>{"glDepthMask(0)", "glDrawElements(4,6,5125,ptr)", "glDepthMask(1)"}));
  graphics::Model crate = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white());
  crate.setAlpha(0.5f);
  gl.clear();
  crate.draw();
  EXPECT_EQ(gl.count("glDrawElements"), 0);
  EXPECT_EQ(getNumQueuedAlphaModels(), 1);
  drawAlphaGeometry();
  EXPECT_EQ(gl.count("glDrawElements"), 1);
}

// Every batch lies in one shared store: GL's array pointers are set once for
// any number of meshes (again only after other code pointed them at its own
// memory), and a mesh gives its place back when it goes.
TEST_F(BatchedModelDrawing, MeshesShareOneStoreAndItsArrayPointers) {
  graphics::Model crate = testmodels::box("crate", {0, 0, 0}, {1, 1, 1}, white('f'));
  graphics::Model floor = testmodels::grid("floor", 2, 2, 1.0f, white('s'));
  gl.clear();
  crate.draw();
  floor.draw();
  ASSERT_EQ(gl.draws().size(), 2u);
  EXPECT_EQ(gl.count("glVertexPointer"), 1);
  EXPECT_EQ(gl.count("glTexCoordPointer"), 1);
  EXPECT_EQ(gl.count("glColorPointer"), 1);
  const auto lowest = [](const RecordingGL::Draw& draw) {
    return *std::min_element(draw.indices.begin(), draw.indices.end());
  };
  const auto highest = [](const RecordingGL::Draw& draw) {
    return *std::max_element(draw.indices.begin(), draw.indices.end());
  };
  EXPECT_TRUE(highest(gl.draws()[0]) < lowest(gl.draws()[1]) || highest(gl.draws()[1]) < lowest(gl.draws()[0]))
      << "each mesh in a place of its own";
  gl.clear();
  crate.draw();
  EXPECT_EQ(gl.count("glVertexPointer"), 0) << "still pointing at the store";
  useClientArrays();  // as code drawing from its own arrays does
  gl.clear();
  crate.draw();
  EXPECT_EQ(gl.count("glVertexPointer"), 1);
  EXPECT_EQ(gl.count("glColorPointer"), 1);

  const uint32_t before = graphics::BatchGeometry::storeVertices();
  {
    graphics::Model copy = crate;  // a copy makes a batch of its own
    copy.draw();
    EXPECT_GT(graphics::BatchGeometry::storeVertices(), before);
  }
  EXPECT_EQ(graphics::BatchGeometry::storeVertices(), before) << "the place at the end given back";
  // A gap left inside the store is taken by the next batch that fits.
  graphics::Model lost = crate;
  graphics::Model kept = floor;
  gl.clear();
  lost.draw();
  kept.draw();
  const unsigned lostFirst = lowest(gl.draws().at(0));
  lost = graphics::Model();  // its batch goes with the old mesh
  graphics::Model next = crate;
  gl.clear();
  next.draw();
  EXPECT_EQ(lowest(gl.draws().at(0)), lostFirst);
}
