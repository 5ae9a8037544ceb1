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
// shares) and its indices, moved to their place in the store.
struct HeldDraw {
  int texture;
  bool alphaTest;
  uint32_t matrix;
  uint32_t firstIndex;
  uint32_t indexCount;
  bool afterMeshes;
  uint64_t key() const { return (static_cast<uint64_t>(static_cast<uint32_t>(texture)) << 1) | (alphaTest ? 1 : 0); }
};

struct Held {
  bool on = false;
  unsigned group = 1;  // grows with every drawing of what is held
  std::vector<HeldDraw> draws;
  std::vector<float> matrices;  // 16 floats each
  std::vector<GLuint> indices;
  // Scratch of the drawing: the order, the runs under one matrix, the keys.
  std::vector<uint32_t> order;
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  std::vector<std::pair<uint64_t, int>> left;
  std::vector<GLuint> call;
};

Held& held() {
  static Held* const h = new Held;
  return *h;
}

constexpr int kMatrixFloats = 16;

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
  for (const uint32_t i : h.order) {
    const HeldDraw& d = h.draws[i];
    if (open != nullptr && (d.key() != open->key() || d.matrix != open->matrix)) drawCall();
    if (h.call.empty()) {
      TextureManager::bindTexture(GL_TEXTURE_2D, d.texture);
      setGLCap(GL_ALPHA_TEST, d.alphaTest);
      if (d.matrix != loaded) {
        gl.glLoadMatrixf(&h.matrices[size_t{d.matrix} * kMatrixFloats]);
        loaded = d.matrix;
      }
    }
    h.call.insert(h.call.end(), h.indices.begin() + d.firstIndex, h.indices.begin() + d.firstIndex + d.indexCount);
    open = &d;
  }
  drawCall();
  if (known == nullptr)
    gl.glPopMatrix();
  else if (loaded != UINT32_MAX &&
           std::memcmp(&h.matrices[size_t{loaded} * kMatrixFloats], matrixWas, sizeof matrixWas) != 0)
    gl.glLoadMatrixf(matrixWas);
  TextureManager::bindTexture(GL_TEXTURE_2D, textureWas);
  setGLCap(GL_ALPHA_TEST, alphaTestWas);
  bindGLBuffer(GL_ARRAY_BUFFER, arrayBufferWas);
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBufferWas);
  h.draws.clear();
  h.matrices.clear();
  h.indices.clear();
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

unsigned holdDraw(const std::vector<GLuint>& placed, Hold hold) {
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
  d.firstIndex = static_cast<uint32_t>(h.indices.size());
  d.indexCount = static_cast<uint32_t>(placed.size());
  d.afterMeshes = hold == Hold::AfterMeshes;
  h.indices.insert(h.indices.end(), placed.begin(), placed.end());
  h.draws.push_back(d);
  armGLHook(&drawHeldNow, true);
  return h.group;
}

}  // namespace graphics
