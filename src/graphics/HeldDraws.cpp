#include "graphics/HeldDraws.h"

#include "graphics/BatchGeometry.h"
#include "graphics/GLCalls.h"
#include "graphics/GLHook.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace graphics {

namespace {

// The draws held in a pass: each with its texture, alpha test and matrix
// (an index into the matrices, which a run of draws under one matrix
// shares), its indices, moved to their place in the store (the batch's
// own, which stay as they are till the draw is drawn), and the span of
// store vertices they reach.
struct HeldDraw {
  int texture;
  bool alphaTest;
  uint32_t matrix;
  const GLuint* indices;
  uint32_t indexCount;
  GLuint spanFirst;
  uint32_t spanCount;
  bool afterMeshes;
  int8_t culled;  // the window winding face culling drops (culledWinding)
  uint64_t key() const { return (static_cast<uint64_t>(static_cast<uint32_t>(texture)) << 1) | (alphaTest ? 1 : 0); }
};

struct Held {
  bool on = false;
  unsigned group = 1;  // grows with every drawing of what is held
  std::vector<HeldDraw> draws;
  std::vector<float> matrices;  // 16 floats each
  // Scratch of the drawing: the order, the runs under one matrix, the keys.
  std::vector<uint32_t> order;
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  std::vector<std::pair<uint64_t, int>> left;
  std::vector<GLuint> call;
  // Scratch of the moved draws (see markMoved): per draw whether it is
  // one; per key the matrix of its first draw; the moved vertices in eye
  // space with their texture coordinates and colours; their indices, and
  // the calls that draw them (texture, alpha test, first index, count).
  // The eye-space arrays only grow (what a frame leaves unused stays
  // allocated and is not cleared), so that a frame writes each vertex
  // once and allocates nothing once warm.
  std::vector<uint8_t> moved;
  std::vector<std::pair<uint64_t, uint32_t>> keyMatrix;
  std::vector<float> eyeVertices;  // kStoreVertexFloats a vertex: position, then texture coordinates
  std::vector<float> eyeColors;
  std::vector<GLuint> movedIndices;
  struct MovedCall {
    int texture;
    bool alphaTest;
    uint32_t first;
    uint32_t count;
  };
  std::vector<MovedCall> movedCalls;
};

Held& held() {
  static Held* const h = new Held;
  return *h;
}

constexpr int kMatrixFloats = 16;
// The matrix loaded for the moved draws (the identity), as the draws'
// matrix index that is loaded.
constexpr uint32_t kEyeLoaded = UINT32_MAX - 1;
constexpr float kIdentity[kMatrixFloats] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

int& countOf(std::vector<std::pair<uint64_t, int>>& counts, uint64_t key) {
  for (auto& entry : counts) {
    if (entry.first == key) return entry.second;
  }
  counts.emplace_back(key, 0);
  return counts.back().second;
}

// The drawing order: the draws under one matrix (one mesh hierarchy's part)
// keep their order; of the keys the runs' next draws have, a key no later
// draw has is taken first, then the key most runs have next, and every run
// gives all its next draws of that key. The draws held to come after the
// meshes follow, in their order.
void orderHeld(Held& h) {
  h.order.clear();
  h.runs.clear();
  h.left.clear();
  uint32_t meshes = 0;
  for (uint32_t i = 0; i < h.draws.size(); ++i) {
    if (h.draws[i].afterMeshes) continue;
    ++meshes;
    if (h.runs.empty() || h.draws[h.runs.back().first].matrix != h.draws[i].matrix) h.runs.emplace_back(i, i);
    h.runs.back().second = i + 1;
    ++countOf(h.left, h.draws[i].key());
  }
  std::vector<std::pair<uint64_t, int>> heads;
  while (h.order.size() < meshes) {
    heads.clear();
    for (const auto& run : h.runs) {
      if (run.first < run.second) ++countOf(heads, h.draws[run.first].key());
    }
    uint64_t best = heads.front().first;
    bool bestCompletes = false;
    int bestHeads = 0;
    for (const auto& head : heads) {
      const bool completes = countOf(h.left, head.first) == head.second;
      if ((completes && !bestCompletes) || (completes == bestCompletes && head.second > bestHeads)) {
        best = head.first;
        bestCompletes = completes;
        bestHeads = head.second;
      }
    }
    for (auto& run : h.runs) {
      while (run.first < run.second && h.draws[run.first].key() == best) {
        h.order.push_back(run.first++);
        --countOf(h.left, best);
      }
    }
  }
  for (uint32_t i = 0; i < h.draws.size(); ++i) {
    if (h.draws[i].afterMeshes) h.order.push_back(i);
  }
}

const float* matrixOf(const Held& h, uint32_t matrix) { return &h.matrices[size_t{matrix} * kMatrixFloats]; }

bool sameMatrix(const Held& h, uint32_t a, uint32_t b) {
  return a == b || std::memcmp(matrixOf(h, a), matrixOf(h, b), sizeof(float) * kMatrixFloats) == 0;
}

// A matrix that keeps w at 1: a point it moves is its x, y and z alone.
bool keepsW(const float* m) { return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f; }

// The draws that meet GL moved: a mesh draw whose key's first draw (in the
// order they were held) has another matrix, where its own keeps w at 1.
// Their vertices are moved into eye space here, so that all of a key's
// meshes under other matrices (the parts of many vehicles) are one call
// under the identity, not one call and one matrix each. The first matrix
// of each key stays GL's own, so that the meshes drawn first (the arena's,
// on whose faces shadows lie with equal depths) reach the same depths as
// ever. True when there is such a draw.
bool markMoved(Held& h) {
  h.moved.assign(h.draws.size(), 0);
  h.keyMatrix.clear();
  bool any = false;
  for (uint32_t i = 0; i < h.draws.size(); ++i) {
    const HeldDraw& d = h.draws[i];
    if (d.afterMeshes) continue;
    const uint64_t key = d.key();
    const auto first = std::find_if(h.keyMatrix.begin(), h.keyMatrix.end(),
                                    [key](const std::pair<uint64_t, uint32_t>& entry) { return entry.first == key; });
    if (first == h.keyMatrix.end()) {
      h.keyMatrix.emplace_back(key, d.matrix);
      continue;
    }
    if (sameMatrix(h, d.matrix, first->second) || !keepsW(matrixOf(h, d.matrix))) continue;
    h.moved[i] = 1;
    any = true;
  }
  return any;
}

// Grows the scratch array to hold at least `size` elements; what it held
// is not kept in order to be read, only its room.
template <class T>
T* roomFor(std::vector<T>& scratch, size_t size) {
  if (scratch.size() < size) scratch.resize(size);
  return scratch.data();
}

// Of a triangle within a hair of edge-on as seen from the eye, GL's own
// window-space area may come out with either sign: the eye-space test
// decides only where the plane's distance from the eye is at least this
// part of the distance of its first corner (the triangle is tilted at
// least about a degree from edge-on), and leaves the rest to GL.
constexpr float kEdgeOn = 1.0f / 64.0f;

// Whether the triangle of eye-space corners a, b, c faces the way `drop`
// says: drop * (a . ((b - a) x (c - a))) clearly above 0.
bool dropped(const float* a, const float* b, const float* c, float drop) {
  const float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const float vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const float nx = uy * vz - uz * vy;
  const float ny = uz * vx - ux * vz;
  const float nz = ux * vy - uy * vx;
  const float volume = drop * (a[0] * nx + a[1] * ny + a[2] * nz);
  if (volume <= 0.0f) return false;
  const float normal = nx * nx + ny * ny + nz * nz;
  const float ray = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  return volume * volume > kEdgeOn * kEdgeOn * normal * ray;
}

// The store vertices first to first + count - 1 of the draw (the span its
// indices reach) in eye space from vertex `base` of the scratch arrays on,
// its indices from index `at` on, but those of the triangles that face the
// way `drop` says (+1 or -1, as dropped; 0 keeps every one), which face
// culling would drop. The arrays have room for them. Answers the number
// of indices written.
uint32_t moveDraw(Held& h, const HeldDraw& d, GLuint first, uint32_t count, GLuint base, size_t at, int drop) {
  const float* m = matrixOf(h, d.matrix);
  const float* vertex = BatchGeometry::storeVertexData(first);
  float* const moved = &h.eyeVertices[size_t{base} * BatchGeometry::kStoreVertexFloats];
  float* out = moved;
  for (uint32_t v = 0; v < count; ++v, vertex += BatchGeometry::kStoreVertexFloats,
                out += BatchGeometry::kStoreVertexFloats) {
    const float x = vertex[0];
    const float y = vertex[1];
    const float z = vertex[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
    out[3] = vertex[BatchGeometry::kPositionFloats];
    out[4] = vertex[BatchGeometry::kPositionFloats + 1];
  }
  std::copy_n(BatchGeometry::storeColorData(first), size_t{count} * BatchGeometry::kColorFloats,
              &h.eyeColors[size_t{base} * BatchGeometry::kColorFloats]);
  GLuint* const written = &h.movedIndices[at];
  GLuint* index = written;
  const GLuint shift = base - first;
  const GLuint* i = d.indices;
  const GLuint* const end = i + d.indexCount;
  if (drop != 0) {
    const float facing = static_cast<float>(drop);
    for (; end - i >= 3; i += 3) {
      if (dropped(moved + size_t{i[0] - first} * BatchGeometry::kStoreVertexFloats,
                  moved + size_t{i[1] - first} * BatchGeometry::kStoreVertexFloats,
                  moved + size_t{i[2] - first} * BatchGeometry::kStoreVertexFloats, facing))
        continue;
      index[0] = i[0] + shift;
      index[1] = i[1] + shift;
      index[2] = i[2] + shift;
      index += 3;
    }
  }
  for (; i != end; ++i) *index++ = *i + shift;
  return static_cast<uint32_t>(index - written);
}

// The moved draws, key by key in the order the keys were first held (a
// key's draws in their order): one call a key under the identity, from
// arrays of their own. The draws made so far are handed to the renderer
// first, so that it fills their pixels while the processor moves the
// vertices (a renderer on the processor's other cores would wait idle till
// the swap otherwise).
void drawMoved(Held& h) {
  const GLCalls& gl = glCalls();
  gl.glFlush();
  // Room for the indices at once; the vertices' room grows draw by draw.
  size_t indices = 0;
  size_t vertices = 0;
  for (uint32_t i = 0; i < h.draws.size(); ++i) {
    if (h.moved[i]) indices += h.draws[i].indexCount;
  }
  h.movedCalls.clear();
  roomFor(h.movedIndices, indices);
  // Face culling is as it was when each draw was held; the projection as
  // now, as no call that changes it lets draws stay held.
  bool culling = false;
  for (uint32_t i = 0; i < h.draws.size(); ++i) culling = culling || (h.moved[i] && h.draws[i].culled != 0);
  const int eyeWinding = culling ? eyeVolumeWinding() : 0;
  size_t at = 0;
  for (const auto& [key, matrix] : h.keyMatrix) {
    const uint32_t first = static_cast<uint32_t>(at);
    const HeldDraw* last = nullptr;
    for (uint32_t i = 0; i < h.draws.size(); ++i) {
      const HeldDraw& d = h.draws[i];
      if (!h.moved[i] || d.key() != key) continue;
      last = &d;
      if (d.indexCount == 0) continue;
      const GLuint low = d.spanFirst;
      const uint32_t span = d.spanCount;
      roomFor(h.eyeVertices, (vertices + span) * BatchGeometry::kStoreVertexFloats);
      roomFor(h.eyeColors, (vertices + span) * BatchGeometry::kColorFloats);
      at += moveDraw(h, d, low, span, static_cast<GLuint>(vertices), at, d.culled * eyeWinding);
      vertices += span;
    }
    if (last != nullptr && at > first)
      h.movedCalls.push_back({last->texture, last->alphaTest, first, static_cast<uint32_t>(at) - first});
  }
  useClientArrays();
  bindGLBuffer(GL_ARRAY_BUFFER, 0);
  constexpr GLsizei kStride = BatchGeometry::kStoreVertexFloats * sizeof(float);
  gl.glVertexPointer(BatchGeometry::kPositionFloats, GL_FLOAT, kStride, h.eyeVertices.data());
  gl.glTexCoordPointer(BatchGeometry::kTexFloats, GL_FLOAT, kStride,
                       h.eyeVertices.data() + BatchGeometry::kPositionFloats);
  gl.glColorPointer(BatchGeometry::kColorFloats, GL_FLOAT, 0, h.eyeColors.data());
  gl.glLoadMatrixf(kIdentity);
  for (const Held::MovedCall& call : h.movedCalls) {
    TextureManager::bindTexture(GL_TEXTURE_2D, call.texture);
    setGLCap(GL_ALPHA_TEST, call.alphaTest);
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.count), GL_UNSIGNED_INT, &h.movedIndices[call.first]);
  }
}

void drawHeldNow() {
  Held& h = held();
  if (h.draws.empty()) {
    // A bind that waited is made before what comes next.
    const int texture = TextureManager::getBoundTexture();
    if (texture >= 0) TextureManager::bindTexture(GL_TEXTURE_2D, texture);
    return;
  }
  ++h.group;
  const GLCalls& gl = glCalls();
  const int textureWas = TextureManager::getBoundTexture();
  const bool alphaTestWas = isGLCapEnabled(GL_ALPHA_TEST);
  // Held while a caller was half way through binding buffers (a store
  // upload lets the draws stay held): its bindings are put back.
  const GLuint arrayBufferWas = boundGLBuffer(GL_ARRAY_BUFFER);
  const GLuint elementBufferWas = boundGLBuffer(GL_ELEMENT_ARRAY_BUFFER);
  orderHeld(h);
  // The matrix is put back as it was: loaded again when it is known, else
  // kept on the stack.
  float matrixWas[kMatrixFloats];
  const float* known = hookedModelview();
  if (known != nullptr)
    std::copy_n(known, kMatrixFloats, matrixWas);
  else
    gl.glPushMatrix();
  BatchGeometry::bindStore();
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  uint32_t loaded = UINT32_MAX;
  const HeldDraw* open = nullptr;
  auto drawCall = [&] {
    if (!h.call.empty())
      gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(h.call.size()), GL_UNSIGNED_INT, h.call.data());
    h.call.clear();
  };
  const bool anyMoved = markMoved(h);
  bool movedDrawn = false;
  for (const uint32_t i : h.order) {
    const HeldDraw& d = h.draws[i];
    if (h.moved[i]) continue;
    if (d.afterMeshes && anyMoved && !movedDrawn) {
      // The moved meshes before the draws that come after every mesh;
      // those draw from the store again.
      drawCall();
      open = nullptr;
      drawMoved(h);
      movedDrawn = true;
      loaded = kEyeLoaded;
      BatchGeometry::bindStore();
    }
    if (open != nullptr && (d.key() != open->key() || d.matrix != open->matrix)) drawCall();
    if (h.call.empty()) {
      TextureManager::bindTexture(GL_TEXTURE_2D, d.texture);
      setGLCap(GL_ALPHA_TEST, d.alphaTest);
      if (d.matrix != loaded) {
        gl.glLoadMatrixf(&h.matrices[size_t{d.matrix} * kMatrixFloats]);
        loaded = d.matrix;
      }
    }
    h.call.insert(h.call.end(), d.indices, d.indices + d.indexCount);
    open = &d;
  }
  drawCall();
  if (anyMoved && !movedDrawn) {
    drawMoved(h);
    loaded = kEyeLoaded;
    // The arrays at the store again, as the drawing found them: the call
    // that set the drawing off may be a draw from the store.
    BatchGeometry::bindStore();
  }
  if (known == nullptr)
    gl.glPopMatrix();
  else if (loaded == kEyeLoaded ||
           (loaded != UINT32_MAX && std::memcmp(matrixOf(h, loaded), matrixWas, sizeof matrixWas) != 0))
    gl.glLoadMatrixf(matrixWas);
  TextureManager::bindTexture(GL_TEXTURE_2D, textureWas);
  setGLCap(GL_ALPHA_TEST, alphaTestWas);
  bindGLBuffer(GL_ARRAY_BUFFER, arrayBufferWas);
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferWas);
  h.draws.clear();
  h.matrices.clear();
}

}  // namespace

// The hook stays armed all through the pass, so that it sees the matrices
// loaded between held draws.
void beginHeldDraws() {
  held().on = true;
  armGLHook(&drawHeldNow, true);
}

void endHeldDraws() {
  disarmGLHook();
  held().on = false;
}

void drawHeld() {
  if (isGLHookArmed())
    fireGLHook();
  else
    drawHeldNow();
}

bool isHoldingDraws() { return held().on; }

unsigned heldDrawGroup() { return held().group; }

unsigned holdDraw(const std::vector<GLuint>& placed, GLuint first, uint32_t count, Hold hold) {
  Held& h = held();
  float matrix[kMatrixFloats];
  const float* m = hookedModelview();
  if (m == nullptr) {
    glCalls().glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    m = matrix;
  }
  const size_t floats = h.matrices.size();
  if (floats == 0 || std::memcmp(&h.matrices[floats - kMatrixFloats], m, sizeof matrix) != 0)
    h.matrices.insert(h.matrices.end(), m, m + kMatrixFloats);
  HeldDraw d;
  d.texture = TextureManager::getBoundTexture();
  d.alphaTest = isGLCapEnabled(GL_ALPHA_TEST);
  d.matrix = static_cast<uint32_t>(h.matrices.size() / kMatrixFloats - 1);
  d.indices = placed.data();
  d.indexCount = static_cast<uint32_t>(placed.size());
  d.spanFirst = first;
  d.spanCount = count;
  d.afterMeshes = hold == Hold::AfterMeshes;
  d.culled = static_cast<int8_t>(culledWinding());
  h.draws.push_back(d);
  armGLHook(&drawHeldNow, true);
  return h.group;
}

}  // namespace graphics
