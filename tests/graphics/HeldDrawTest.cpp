#include "graphics/BatchGeometry.h"
#include "graphics/GLCalls.h"
#include "graphics/GLHook.h"
#include "graphics/GLState.h"
#include "graphics/HeldDraws.h"
#include "graphics/TextureManager.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<float, 16>;

Matrix moved(float x) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1}; }

// What GL holds as the recorded calls leave it.
struct Seen {
  int texture;
  bool alphaTest;
  Matrix matrix;
};

// A mesh of one triangle whose corners all have x = its number and z ten
// times that (and more), so that a recorded draw shows which meshes it drew
// (by z, which the matrices leave alone) and where it put them (by x).
struct Mesh {
  int texture;
  int matrix;  // drawn under moved(matrix)
  bool alphaTest;
};

// Buffer objects for the recording GL: their calls noted as lines. None is
// ever made, so that the vertex store stays in client memory where the
// recording GL can read the draws.
void bindBuffer(GLenum target, GLuint buffer) { RecordingGL::current().note(glCall("glBindBuffer", target, buffer)); }
void bufferData(GLenum, GLsizeiptr, const void*, GLenum) { RecordingGL::current().note("glBufferData"); }
void bufferSubData(GLenum, GLintptr, GLsizeiptr, const void*) { RecordingGL::current().note("glBufferSubData"); }
void deleteBuffers(GLsizei, const GLuint*) {}
void genBuffers(GLsizei count, GLuint* names) { std::fill_n(names, count, 0u); }
void* bufferObjectNamed(const char* name) {
  const std::string n = name;
  if (n == "glBindBuffer") return reinterpret_cast<void*>(&bindBuffer);
  if (n == "glBufferData") return reinterpret_cast<void*>(&bufferData);
  if (n == "glBufferSubData") return reinterpret_cast<void*>(&bufferSubData);
  if (n == "glDeleteBuffers") return reinterpret_cast<void*>(&deleteBuffers);
  if (n == "glGenBuffers") return reinterpret_cast<void*>(&genBuffers);
  return nullptr;
}

constexpr int kTextureBefore = 99;

struct HeldDrawing : ::testing::Test {
  void make(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      auto batch = std::make_unique<graphics::BatchGeometry>();
      const float x = static_cast<float>(i);
      batch->positions() = {x, 0, 10 * x, x, 1, 10 * x, x, 0, 10 * x + 1};
      batch->indices() = {0, 1, 2};
      batches.push_back(std::move(batch));
    }
    // Placed and pointed at before the pass, as meshes drawn in earlier
    // frames are.
    for (auto& batch : batches) batch->bindVertices();
    TextureManager::bindTexture(GL_TEXTURE_2D, kTextureBefore);
    gl.clear();
  }

  // The caller's side of one mesh draw: its matrix, texture and alpha test,
  // then the draw.
  void drawMesh(size_t i, const Mesh& mesh, bool mayHold = true) {
    const Matrix m = moved(static_cast<float>(mesh.matrix));
    graphics::glCalls().glLoadMatrixf(m.data());
    TextureManager::bindTexture(GL_TEXTURE_2D, mesh.texture);
    setGLCap(GL_ALPHA_TEST, mesh.alphaTest);
    batches[i]->bindVertices();
    batches[i]->drawAll(mayHold ? graphics::Hold::WithMeshes : graphics::Hold::No);
  }

  // Walks the recorded calls: for each draw the meshes it drew, where in
  // eye space (the x of each mesh's first corner through GL's matrix) and
  // what GL held at it; `after` is what GL holds at the end.
  struct Call {
    std::vector<int> meshes;
    std::vector<float> eyeX;
    Seen seen;
  };
  std::vector<Call> recordedDraws(Seen& after) const {
    Seen now{kTextureBefore, true, moved(-1)};
    std::vector<Call> draws;
    std::vector<Matrix> stack;
    size_t matrix = 0;
    size_t draw = 0;
    for (const std::string& call : gl.calls()) {
      if (call.rfind("glLoadMatrixf", 0) == 0) {
        now.matrix = gl.matrices().at(matrix++).m;
      } else if (call.rfind("glMultMatrixf", 0) == 0) {
        const Matrix& by = gl.matrices().at(matrix++).m;
        Matrix product{};
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) product[c * 4 + r] += now.matrix[k * 4 + r] * by[c * 4 + k];
        now.matrix = product;
      } else if (call == "glPushMatrix()") {
        stack.push_back(now.matrix);
      } else if (call == "glPopMatrix()") {
        now.matrix = stack.back();
        stack.pop_back();
      } else if (call.rfind("glBindTexture", 0) == 0) {
        now.texture = std::stoi(call.substr(call.find(',') + 1));
      } else if (call == glCall("glEnable", GL_ALPHA_TEST)) {
        now.alphaTest = true;
      } else if (call == glCall("glDisable", GL_ALPHA_TEST)) {
        now.alphaTest = false;
      } else if (call.rfind("glDrawElements", 0) == 0) {
        const RecordingGL::Draw& d = gl.draws().at(draw++);
        Call c{{}, {}, now};
        for (size_t t = 0; t < d.indices.size(); t += 3) {
          const float* v = &d.vertices.values.at(size_t{d.indices[t]} * 3);
          const Matrix& m = now.matrix;
          c.meshes.push_back(static_cast<int>(v[2] / 10));
          c.eyeX.push_back(m[0] * v[0] + m[4] * v[1] + m[8] * v[2] + m[12]);
        }
        draws.push_back(c);
      }
    }
    after = now;
    return draws;
  }

  RecordingGL gl;
  std::vector<std::unique_ptr<graphics::BatchGeometry>> batches;
};

// Each mesh of the call with its texture and alpha test, where its own
// matrix puts it: under that matrix, or moved there under the identity.
void expectDrawnAsMade(const HeldDrawing::Call& call, const std::vector<Mesh>& meshes) {
  for (size_t k = 0; k < call.meshes.size(); ++k) {
    const int i = call.meshes[k];
    const Mesh& mesh = meshes.at(static_cast<size_t>(i));
    EXPECT_EQ(call.seen.texture, mesh.texture) << "mesh " << i;
    EXPECT_EQ(call.seen.alphaTest, mesh.alphaTest) << "mesh " << i;
    EXPECT_FLOAT_EQ(call.eyeX[k], static_cast<float>(i + mesh.matrix)) << "mesh " << i;
    EXPECT_TRUE(call.seen.matrix == moved(static_cast<float>(mesh.matrix)) || call.seen.matrix == moved(0))
        << "mesh " << i << ": under its own matrix or moved under the identity";
  }
}

}  // namespace

TEST_F(HeldDrawing, DrawsGroupByTextureEachUnderItsOwnMatrixAndGLIsLeftAsTheCallerSetIt) {
  const int A = 3;
  const int B = 4;
  struct Case {
    const char* name;
    std::vector<Mesh> meshes;
    std::vector<std::vector<int>> calls;  // the meshes each glDrawElements draws
  };
  const std::vector<Case> cases = {
      {"A, B, A under three matrices: the second A moved, after the others",
       {{A, 0, false}, {B, 1, true}, {A, 2, false}},
       {{0}, {1}, {2}}},
      {"A, A, B under one matrix: the A's in one call",
       {{A, 5, true}, {A, 5, true}, {B, 5, false}},
       {{0, 1}, {2}}},
      {"A, B, A under one matrix: their order kept",
       {{A, 5, false}, {B, 5, false}, {A, 5, false}},
       {{0}, {1}, {2}}},
      {"one texture, alpha test on then off: two groups",
       {{A, 0, true}, {A, 1, false}, {A, 2, true}},
       {{0}, {1}, {2}}},
      {"A under five matrices, as the parts of five vehicles: the first under its own, the rest in one call",
       {{A, 1, false}, {A, 2, false}, {B, 2, false}, {A, 3, false}, {A, 4, false}, {A, 1, false}, {B, 7, false}},
       {{0}, {5}, {2}, {1, 3, 4}, {6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batches.clear();
    make(c.meshes.size());
    {
      const graphics::HeldDrawPass pass;
      for (size_t i = 0; i < c.meshes.size(); ++i) drawMesh(i, c.meshes[i]);
      EXPECT_EQ(gl.count("glDrawElements"), 0) << "held till the pass ends";
      // What the caller sets last, after its last mesh.
      TextureManager::bindTexture(GL_TEXTURE_2D, 7);
      setGLCap(GL_ALPHA_TEST, true);
      graphics::glCalls().glLoadMatrixf(moved(9).data());
    }
    EXPECT_FALSE(graphics::isGLHookArmed());
    Seen after{};
    const std::vector<HeldDrawing::Call> draws = recordedDraws(after);
    ASSERT_EQ(draws.size(), c.calls.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].meshes, c.calls[i]) << "call " << i;
      expectDrawnAsMade(draws[i], c.meshes);
    }
    EXPECT_EQ(after.texture, 7);
    EXPECT_TRUE(after.alphaTest);
    EXPECT_EQ(after.matrix, moved(9));
    EXPECT_EQ(TextureManager::getBoundTexture(), 7);
    EXPECT_TRUE(isGLCapEnabled(GL_ALPHA_TEST));

    // Nothing is left held: a later draw reaches GL at once.
    gl.clear();
    batches[0]->drawAll(graphics::Hold::WithMeshes);
    EXPECT_EQ(gl.count("glDrawElements"), 1);
  }
}

// The renderer gets the draws under their own matrices before the
// processor moves the rest into eye space, and is not flushed where
// nothing moves.
TEST_F(HeldDrawing, TheDrawsMadeAreFlushedToTheRendererBeforeTheMovedOnes) {
  const int A = 3;
  struct Case {
    const char* name;
    std::vector<Mesh> meshes;
    int flushes;
  };
  const std::vector<Case> cases = {
      {"A under three matrices: two moved", {{A, 1, false}, {A, 2, false}, {A, 3, false}}, 1},
      {"A, A under one matrix: nothing moved", {{A, 5, false}, {A, 5, false}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batches.clear();
    make(c.meshes.size());
    {
      const graphics::HeldDrawPass pass;
      for (size_t i = 0; i < c.meshes.size(); ++i) drawMesh(i, c.meshes[i]);
    }
    EXPECT_EQ(gl.count("glFlush"), c.flushes);
    if (c.flushes == 0) continue;
    const std::vector<std::string>& calls = gl.calls();
    const auto flush = std::find(calls.begin(), calls.end(), "glFlush()");
    ASSERT_NE(flush, calls.end());
    const auto isDraw = [](const std::string& call) { return call.rfind("glDrawElements", 0) == 0; };
    EXPECT_EQ(std::count_if(calls.begin(), flush, isDraw), 1) << "the draw under its own matrix first";
    EXPECT_EQ(std::count_if(flush, calls.end(), isDraw), 1) << "then the moved ones, in one call";
  }
}

// Each corner of a moved mesh keeps its own texture coordinates and
// colour beside its moved position, in a call that draws several meshes,
// also where the triangles culling would drop are left out.
TEST_F(HeldDrawing, MovedCornersKeepTheirTextureCoordinatesAndColours) {
  const int A = 3;
  const std::vector<Mesh> meshes = {{A, 1, false}, {A, 2, false}, {A, 3, false}, {A, 4, false}};
  // Corner k of mesh i: texture coordinates (i + k / 10, 5 + k), colour
  // (i / 10, k / 10, 0.5, 1).
  auto texCoord = [](int i, int k, int c) { return c == 0 ? i + k / 10.0f : 5.0f + k; };
  auto colour = [](int i, int k, int c) { return c == 0 ? i / 10.0f : c == 1 ? k / 10.0f : c == 2 ? 0.5f : 1.0f; };
  struct Case {
    const char* name;
    bool culling;
    std::vector<GLuint> list;
  };
  // Under the camera's kind of projection the triangle as made faces away
  // from the eye, reversed towards it.
  const std::vector<Case> cases = {
      {"culling off", false, {0, 1, 2}},
      {"back faces culled: the triangle as made left out, the reversed one kept", true, {0, 1, 2, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batches.clear();
    make(meshes.size());
    for (size_t i = 0; i < batches.size(); ++i) {
      std::vector<float>& tex = batches[i]->texCoords();
      tex.clear();
      for (int k = 0; k < 3; ++k) tex.insert(tex.end(), {texCoord(int(i), k, 0), texCoord(int(i), k, 1)});
      batches[i]->texCoordsChanged();
    }
    setGLCap(GL_CULL_FACE, c.culling);
    gl.setProjection({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.02f, -1, 0, 0, -2.02f, 0});
    setMatrixMode(GL_PROJECTION);
    setMatrixMode(GL_MODELVIEW);
    gl.clear();
    {
      const graphics::HeldDrawPass pass;
      for (size_t i = 0; i < meshes.size(); ++i) {
        const Matrix m = moved(static_cast<float>(meshes[i].matrix));
        graphics::glCalls().glLoadMatrixf(m.data());
        TextureManager::bindTexture(GL_TEXTURE_2D, A);
        setGLCap(GL_ALPHA_TEST, false);
        batches[i]->bindVertices();
        float* out = batches[i]->colors();
        for (int k = 0; k < 3; ++k)
          for (int ch = 0; ch < 4; ++ch) *out++ = colour(int(i), k, ch);
        batches[i]->drawList(c.list, graphics::Hold::WithMeshes);
      }
    }
    ASSERT_EQ(gl.draws().size(), 2u) << "the first under its own matrix, the three others moved in one call";
    const RecordingGL::Draw& d = gl.draws().back();
    ASSERT_EQ(d.indices.size(), 9u);
    ASSERT_EQ(d.texCoords.size, 2);
    ASSERT_EQ(d.colors.size, 4);
    std::vector<int> drawn;
    std::vector<int> corners;
    for (const unsigned index : d.indices) {
      const float* v = &d.vertices.values.at(size_t{index} * 3);
      const int i = static_cast<int>(v[2] / 10);
      const int k = v[1] == 1.0f ? 1 : v[2] > 10.0f * i ? 2 : 0;
      SCOPED_TRACE("mesh " + std::to_string(i) + " corner " + std::to_string(k));
      drawn.push_back(i);
      corners.push_back(k);
      EXPECT_FLOAT_EQ(v[0], static_cast<float>(i + meshes.at(size_t(i)).matrix)) << "moved into eye space";
      for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(d.texCoords.values.at(size_t{index} * 2 + ch), texCoord(i, k, ch));
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(d.colors.values.at(size_t{index} * 4 + ch), colour(i, k, ch));
    }
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    const std::vector<int> kept = c.culling ? std::vector<int>{0, 2, 1} : std::vector<int>{0, 1, 2};
    for (size_t t = 0; t < 3; ++t)
      EXPECT_EQ(std::vector<int>(corners.begin() + 3 * t, corners.begin() + 3 * t + 3), kept) << "triangle " << t;
  }
}

// A moved mesh's triangles that face culling would drop, as their corners
// in eye space and the projection say, are not sent to GL; all are where
// culling is off, where the projection has a constant term (the identity,
// an orthographic one) and where a triangle is nearly edge-on to the eye.
TEST_F(HeldDrawing, TrianglesOfMovedMeshesThatCullingDropsAreNotSent) {
  const int A = 3;
  // Looking down -z, as the camera's; mirrored left to right.
  const Matrix perspective = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.02f, -1, 0, 0, -2.02f, 0};
  Matrix mirrored = perspective;
  mirrored[0] = -1;
  const Matrix orthographic = moved(0);
  // Mesh 1's triangle, (1, 0, 10), (1, 1, 10), (1, 0, 11), lies in the
  // plane x = 1 + shift in eye space (z 50 farther): drawn as made it faces
  // away from the eye, reversed towards it. A shift of -0.6 leaves it 0.4
  // from the eye's line of sight over 40 away: nearly edge-on.
  const std::vector<GLuint> both = {0, 1, 2, 0, 2, 1};
  enum Sent { kAway = 1, kTowards = 2, kBoth = 3 };
  struct Case {
    const char* name;
    bool culling;
    GLenum culledFace;
    Matrix projection;
    float shift;
    int sent;
  };
  const std::vector<Case> cases = {
      {"culling off", false, GL_BACK, perspective, 9, kBoth},
      {"back faces culled", true, GL_BACK, perspective, 9, kTowards},
      {"front faces culled", true, GL_FRONT, perspective, 9, kAway},
      {"both faces culled: left to GL", true, GL_FRONT_AND_BACK, perspective, 9, kBoth},
      {"back faces culled, mirrored: the one facing away is in front on the screen", true, GL_BACK, mirrored, 9,
       kAway},
      {"back faces culled, orthographic: left to GL", true, GL_BACK, orthographic, 9, kBoth},
      {"back faces culled, nearly edge-on: left to GL", true, GL_BACK, perspective, -0.6f, kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batches.clear();
    make(2);
    setGLCap(GL_CULL_FACE, c.culling);
    setGLCullFace(c.culledFace);
    // The projection set as the game sets one, in its matrix mode.
    gl.setProjection(c.projection);
    setMatrixMode(GL_PROJECTION);
    setMatrixMode(GL_MODELVIEW);
    gl.clear();
    for (int pass = 0; pass < 2; ++pass) {
      const graphics::HeldDrawPass held;
      for (size_t i = 0; i < batches.size(); ++i) {
        Matrix m = moved(i == 0 ? 0 : c.shift);
        m[14] = -50;
        graphics::glCalls().glLoadMatrixf(m.data());
        TextureManager::bindTexture(GL_TEXTURE_2D, A);
        batches[i]->bindVertices();
        batches[i]->drawList(both, graphics::Hold::WithMeshes);
      }
    }
    const std::vector<RecordingGL::Draw>& draws = gl.draws();
    ASSERT_EQ(draws.size(), 4u) << "a pass: mesh 0 under its own matrix, mesh 1 moved";
    for (const RecordingGL::Draw* d : {&draws[1], &draws[3]}) {
      int sent = 0;
      for (size_t t = 0; t + 2 < d->indices.size(); t += 3) {
        const float* second = &d->vertices.values.at(size_t{d->indices[t + 1]} * 3);
        sent |= second[1] == 1.0f ? kAway : kTowards;
      }
      EXPECT_EQ(sent, c.sent);
      EXPECT_EQ(d->indices.size(), c.sent == kBoth ? 6u : 3u);
    }
    EXPECT_EQ(draws[0].indices.size(), 6u) << "under its own matrix: left to GL";
    const std::string projectionRead = "glGetFloatv(" + std::to_string(GL_PROJECTION_MATRIX);
    const auto reads = std::count_if(gl.calls().begin(), gl.calls().end(), [&](const std::string& call) {
      return call.rfind(projectionRead, 0) == 0;
    });
    EXPECT_EQ(reads, c.culling && c.culledFace != GL_FRONT_AND_BACK ? 1 : 0)
        << "the projection read once after it was set, and only where culling drops one face";
  }
}

TEST_F(HeldDrawing, AnyOtherCallDrawsWhatIsHeldFirst) {
  const int A = 3;
  const int B = 4;
  // Meshes 0 and 1 are held, then the call, then mesh 2 (the interrupting
  // draw, where there is one, is mesh 3).
  const std::vector<Mesh> meshes = {{A, 0, false}, {B, 1, true}, {A, 2, false}, {B, 3, false}};
  struct Case {
    const char* name;
    std::function<void(HeldDrawing&)> call;
    std::string line;  // the call's own line, or empty for a draw
  };
  const std::vector<Case> cases = {
      {"a state change", [](HeldDrawing&) { graphics::glCalls().glDisable(GL_CULL_FACE); },
       glCall("glDisable", GL_CULL_FACE)},
      {"a matrix mode", [](HeldDrawing&) { graphics::glCalls().glMatrixMode(GL_MODELVIEW); },
       glCall("glMatrixMode", GL_MODELVIEW)},
      {"a draw that is not held", [&meshes](HeldDrawing& t) { t.drawMesh(3, meshes[3], false); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batches.clear();
    make(meshes.size());
    {
      const graphics::HeldDrawPass pass;
      drawMesh(0, meshes[0]);
      drawMesh(1, meshes[1]);
      EXPECT_EQ(gl.count("glDrawElements"), 0);
      c.call(*this);
      EXPECT_EQ(gl.count("glDrawElements"), c.line.empty() ? 3 : 2) << "the held draws reached GL";
      drawMesh(2, meshes[2]);
    }
    Seen after{};
    const std::vector<HeldDrawing::Call> draws = recordedDraws(after);
    const std::vector<std::vector<int>> expected =
        c.line.empty() ? std::vector<std::vector<int>>{{0}, {1}, {3}, {2}} : std::vector<std::vector<int>>{{0}, {1}, {2}};
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].meshes, expected[i]) << "call " << i;
      expectDrawnAsMade(draws[i], meshes);
    }
    if (!c.line.empty()) {
      // In its place: after the two held draws, before the next.
      const std::vector<std::string>& calls = gl.calls();
      const auto at = std::find(calls.begin(), calls.end(), c.line);
      ASSERT_NE(at, calls.end());
      EXPECT_EQ(std::count_if(calls.begin(), at, [](const std::string& l) { return l.rfind("glDrawElements", 0) == 0; }),
                2);
    }
    EXPECT_EQ(after.texture, A);
    EXPECT_FALSE(after.alphaTest);
    EXPECT_EQ(after.matrix, moved(2));
  }
}

TEST_F(HeldDrawing, AMeshDrawnTwiceOrUnderAProductOfMatricesReachesGLOnceADrawWithItsMatrix) {
  const int A = 3;
  make(2);
  const std::vector<Mesh> meshes = {{A, 0, false}, {A, 1, false}};
  {
    const graphics::HeldDrawPass pass;
    drawMesh(0, meshes[0]);
    drawMesh(1, meshes[1]);
    // Mesh 0 again, under a matrix the hook only sees as a product: it is
    // read back from GL.
    gl.setModelview(moved(6));
    graphics::glCalls().glLoadMatrixf(moved(0).data());
    graphics::glCalls().glMultMatrixf(moved(6).data());
    batches[0]->bindVertices();
    batches[0]->drawAll(graphics::Hold::WithMeshes);
  }
  Seen after{};
  const std::vector<HeldDrawing::Call> draws = recordedDraws(after);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].meshes, std::vector<int>{0});
  EXPECT_EQ(draws[0].seen.matrix, moved(0));
  EXPECT_EQ(draws[1].meshes, std::vector<int>{1});
  EXPECT_EQ(draws[1].seen.matrix, moved(0)) << "moved, under the identity";
  EXPECT_FLOAT_EQ(draws[1].eyeX.at(0), 2.0f);
  EXPECT_EQ(draws[2].meshes, std::vector<int>{0});
  EXPECT_EQ(draws[2].seen.matrix, moved(6));
  // The product is not known: the matrix is kept on the stack around the
  // loads of the last drawing.
  const std::vector<std::string> stack = gl.callsNamed({"glPushMatrix", "glPopMatrix", "glDrawElements"});
  ASSERT_GE(stack.size(), 3u);
  EXPECT_EQ(stack[stack.size() - 3], "glPushMatrix()");
  EXPECT_EQ(stack.back(), "glPopMatrix()");
  EXPECT_EQ(after.texture, A);
  EXPECT_EQ(after.matrix, moved(6));
}

// A held draw reads the batch's indices when it is drawn: a second list of
// the same batch in the pass leaves the first one's draw as it was given.
TEST_F(HeldDrawing, EachListOfABatchDrawnTwiceReachesGLAsItWasGiven) {
  make(1);
  const std::vector<std::vector<GLuint>> lists = {{0, 1, 2}, {0, 2, 1}};
  {
    const graphics::HeldDrawPass pass;
    for (const std::vector<GLuint>& list : lists) {
      graphics::glCalls().glLoadMatrixf(moved(0).data());
      batches[0]->bindVertices();
      batches[0]->drawList(list, graphics::Hold::WithMeshes);
    }
  }
  ASSERT_EQ(gl.draws().size(), lists.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    // The corners drawn, told by their positions (0, 0, 0), (0, 1, 0), (0, 0, 1).
    std::vector<GLuint> corners;
    for (const unsigned index : gl.draws()[i].indices) {
      const float* v = &gl.draws()[i].vertices.values.at(size_t{index} * 3);
      corners.push_back(v[1] == 1.0f ? 1 : v[2] == 1.0f ? 2 : 0);
    }
    EXPECT_EQ(corners, lists[i]) << "list " << i;
  }
}

TEST_F(HeldDrawing, DrawsHeldWhileTheCallerBoundBuffersDrawFromTheStoreAndTheBindingsArePutBack) {
  graphics::loadGLBufferObjects("2.1", "", &bufferObjectNamed);
  make(1);
  {
    const graphics::HeldDrawPass pass;
    drawMesh(0, {3, 0, false});
    bindGLBuffer(GL_ARRAY_BUFFER, 5);
    bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, 6);
    EXPECT_EQ(gl.count("glDrawElements"), 0);
  }
  const std::vector<std::string>& calls = gl.calls();
  const auto draw = std::find_if(calls.begin(), calls.end(), [](const std::string& l) { return l.rfind("glDrawElements", 0) == 0; });
  ASSERT_NE(draw, calls.end());
  // The held indices are in client memory: no element buffer at the draw.
  const auto lastBind = [&](GLenum target, std::vector<std::string>::const_iterator end) {
    std::string last;
    const std::string prefix = "glBindBuffer(" + std::to_string(target) + ",";
    for (auto it = calls.begin(); it != end; ++it) {
      if (it->rfind(prefix, 0) == 0) last = *it;
    }
    return last;
  };
  EXPECT_EQ(lastBind(GL_ELEMENT_ARRAY_BUFFER, draw), glCall("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, 0));
  EXPECT_EQ(lastBind(GL_ELEMENT_ARRAY_BUFFER, calls.end()), glCall("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, 6));
  EXPECT_EQ(lastBind(GL_ARRAY_BUFFER, calls.end()), glCall("glBindBuffer", GL_ARRAY_BUFFER, 5));
  EXPECT_EQ(boundGLBuffer(GL_ARRAY_BUFFER), 5u);
  EXPECT_EQ(boundGLBuffer(GL_ELEMENT_ARRAY_BUFFER), 6u);
  ASSERT_EQ(gl.draws().size(), 1u);
  EXPECT_EQ(gl.draws()[0].indices.size(), 3u);
}

TEST_F(HeldDrawing, MatrixPushesAndPopsAroundHeldDrawsReachGLOnlyWhereACallNeedsThem) {
  const int A = 3;
  // Mesh 3 draws unheld under mesh 2's matrix, without loading it: it
  // shows whether the push and load kept back were made before it.
  const std::vector<Mesh> meshes = {{A, 0, false}, {A, 1, true}, {A, 2, false}, {A, 2, false}};
  struct Case {
    const char* name;
    std::function<void()> inside;  // a call inside mesh 2's push
    bool unheld;                   // then mesh 3 drawn there, unheld
  };
  const std::vector<Case> cases = {
      {"held draws alone", nullptr, false},
      {"a draw that is not held", nullptr, true},
      {"a state change", [] { graphics::glCalls().glDisable(GL_CULL_FACE); }, true},
      {"a product", [] { graphics::glCalls().glMultMatrixf(moved(0).data()); }, true},
      {"a matrix read", [] {
         float m[16];
         graphics::glCalls().glGetFloatv(GL_MODELVIEW_MATRIX, m);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    batches.clear();
    setGLCap(GL_ALPHA_TEST, true);
    make(meshes.size());
    {
      const graphics::HeldDrawPass pass;
      // Each mesh the way a placed part draws: its matrix pushed and loaded
      // around its draw.
      for (size_t i = 0; i < 3; ++i) {
        graphics::glCalls().glPushMatrix();
        drawMesh(i, meshes[i]);
        if (i == 2 && c.inside) c.inside();
        if (i == 2 && c.unheld) {
          batches[3]->bindVertices();
          batches[3]->drawAll(graphics::Hold::No);
        }
        graphics::glCalls().glPopMatrix();
      }
    }
    // Held alone, the parts' pushes never reach GL: the one push is the
    // held drawing's own, which keeps the caller's matrix around its loads.
    if (!c.unheld) {
      EXPECT_EQ(gl.count("glPushMatrix"), 1);
    }
    EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));
    Seen after{};
    const std::vector<HeldDrawing::Call> draws = recordedDraws(after);
    const std::vector<std::vector<int>> expected =
        c.unheld ? std::vector<std::vector<int>>{{0}, {1}, {2}, {3}} : std::vector<std::vector<int>>{{0}, {1}, {2}};
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].meshes, expected[i]) << "call " << i;
      expectDrawnAsMade(draws[i], meshes);
    }
    EXPECT_EQ(after.matrix, moved(-1)) << "every push popped: the caller's matrix";
  }
}

TEST_F(HeldDrawing, DrawsHeldAfterTheMeshesComeAfterEveryMeshHeldWithThemInTheirOrder) {
  const int A = 3;
  const int ground = 0;
  // Mesh, shadow, mesh, shadow, as two vehicles and their shadows draw.
  const std::vector<Mesh> meshes = {{A, 0, false}, {ground, 1, false}, {A, 2, false}, {ground, 3, false}};
  make(meshes.size());
  {
    const graphics::HeldDrawPass pass;
    for (size_t i = 0; i < meshes.size(); ++i) {
      const Matrix m = moved(static_cast<float>(meshes[i].matrix));
      graphics::glCalls().glLoadMatrixf(m.data());
      TextureManager::bindTexture(GL_TEXTURE_2D, meshes[i].texture);
      setGLCap(GL_ALPHA_TEST, meshes[i].alphaTest);
      batches[i]->bindVertices();
      batches[i]->drawAll(i % 2 == 0 ? graphics::Hold::WithMeshes : graphics::Hold::AfterMeshes);
    }
    EXPECT_EQ(gl.count("glDrawElements"), 0);
  }
  Seen after{};
  const std::vector<HeldDrawing::Call> draws = recordedDraws(after);
  ASSERT_EQ(draws.size(), 4u);
  const std::vector<std::vector<int>> expected = {{0}, {2}, {1}, {3}};
  for (size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].meshes, expected[i]) << "call " << i;
    expectDrawnAsMade(draws[i], meshes);
  }
  EXPECT_EQ(after.texture, ground);
  EXPECT_EQ(after.matrix, moved(3));
}
