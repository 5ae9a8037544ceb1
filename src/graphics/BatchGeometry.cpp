#include "graphics/BatchGeometry.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace graphics {

namespace {

bool sPerFace = false;

// An offset into the bound buffer where GL takes a pointer.
const void* bufferOffset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

// The vertex store every batch is placed in: positions and texture
// coordinates interleaved (five floats a vertex), in one buffer object
// where the context has them, and a colour array in client memory beside
// it. Places are given out first fit from the gaps that released batches
// left, else at the end; the arrays double when they run out.
class VertexStore {
public:
  static constexpr int kVertexFloats = BatchGeometry::kPositionFloats + BatchGeometry::kTexFloats;
  static constexpr GLsizei kStride = kVertexFloats * sizeof(float);
  static constexpr uint32_t kFirstCapacity = 4096;

  uint32_t place(const std::vector<float>& positions, const std::vector<float>& texCoords) {
    const uint32_t count = static_cast<uint32_t>(positions.size() / BatchGeometry::kPositionFloats);
    const uint32_t first = take(count);
    for (uint32_t v = 0; v < count; ++v) {
      float* out = &mVertices[(size_t{first} + v) * kVertexFloats];
      std::copy_n(&positions[size_t{v} * BatchGeometry::kPositionFloats], BatchGeometry::kPositionFloats, out);
    }
    writeTexCoords(first, count, texCoords);
    return first;
  }

  void writeTexCoords(uint32_t first, uint32_t count, const std::vector<float>& texCoords) {
    const bool has = texCoords.size() >= size_t{count} * BatchGeometry::kTexFloats;
    for (uint32_t v = 0; v < count; ++v) {
      float* out = &mVertices[(size_t{first} + v) * kVertexFloats + BatchGeometry::kPositionFloats];
      out[0] = has ? texCoords[size_t{v} * BatchGeometry::kTexFloats] : 0.0f;
      out[1] = has ? texCoords[size_t{v} * BatchGeometry::kTexFloats + 1] : 0.0f;
    }
    touch(first, count);
  }

  void release(uint32_t first, uint32_t count) {
    if (count == 0) return;
    auto next = mGaps.emplace(first, count).first;
    // Joined with the gaps on either side.
    if (next != mGaps.begin()) {
      auto before = std::prev(next);
      if (before->first + before->second == first) {
        before->second += next->second;
        mGaps.erase(next);
        next = before;
      }
    }
    auto after = std::next(next);
    if (after != mGaps.end() && next->first + next->second == after->first) {
      next->second += after->second;
      mGaps.erase(after);
    }
    // A gap at the end gives the store back its end.
    if (next->first + next->second == mUsed) {
      mUsed = next->first;
      mGaps.erase(next);
    }
  }

  float* colors(uint32_t first) { return mColors.data() + size_t{first} * BatchGeometry::kColorFloats; }
  uint32_t used() const { return mUsed; }

  // The buffer up to date with the arrays, and GL's array pointers at the
  // store unless they still are.
  void bind() {
    const GLCalls& gl = glCalls();
    const unsigned generation = glContextGeneration();
    if (gl.bufferObjects && !(mNoBuffer && mGeneration == generation)) {
      if (mBuffer == 0 || mGeneration != generation || mBufferCapacity != capacity()) {
        upload(gl, generation);
      } else if (mDirtyEnd > mDirtyBegin) {
        bindGLBuffer(GL_ARRAY_BUFFER, mBuffer);
        const size_t bytes = size_t{kVertexFloats} * sizeof(float);
        gl.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(mDirtyBegin * bytes),
                           static_cast<GLsizeiptr>((mDirtyEnd - mDirtyBegin) * bytes),
                           &mVertices[size_t{mDirtyBegin} * kVertexFloats]);
      }
    } else {
      mBuffer = 0;
    }
    mDirtyBegin = mDirtyEnd = 0;
    const Pointers wanted{clientArrayEpoch(), generation, mBuffer, mVertices.data(), mColors.data()};
    if (wanted == mPointers) return;
    if (mBuffer != 0) {
      bindGLBuffer(GL_ARRAY_BUFFER, mBuffer);
      gl.glVertexPointer(BatchGeometry::kPositionFloats, GL_FLOAT, kStride, bufferOffset(0));
      gl.glTexCoordPointer(BatchGeometry::kTexFloats, GL_FLOAT, kStride,
                           bufferOffset(BatchGeometry::kPositionFloats * sizeof(float)));
    } else {
      bindGLBuffer(GL_ARRAY_BUFFER, 0);
      gl.glVertexPointer(BatchGeometry::kPositionFloats, GL_FLOAT, kStride, mVertices.data());
      gl.glTexCoordPointer(BatchGeometry::kTexFloats, GL_FLOAT, kStride,
                           mVertices.data() + BatchGeometry::kPositionFloats);
    }
    bindGLBuffer(GL_ARRAY_BUFFER, 0);
    gl.glColorPointer(BatchGeometry::kColorFloats, GL_FLOAT, 0, mColors.data());
    mPointers = wanted;
  }

private:
  struct Pointers {
    unsigned epoch = 0;
    unsigned generation = 0;
    GLuint buffer = 0;
    const float* vertices = nullptr;
    const float* colors = nullptr;
    bool operator==(const Pointers& o) const {
      return epoch == o.epoch && generation == o.generation && buffer == o.buffer && vertices == o.vertices &&
             colors == o.colors;
    }
  };

  uint32_t capacity() const { return static_cast<uint32_t>(mVertices.size() / kVertexFloats); }

  uint32_t take(uint32_t count) {
    for (auto gap = mGaps.begin(); gap != mGaps.end(); ++gap) {
      if (gap->second < count) continue;
      const uint32_t first = gap->first;
      const uint32_t left = gap->second - count;
      mGaps.erase(gap);
      if (left > 0) mGaps.emplace(first + count, left);
      return first;
    }
    const uint32_t first = mUsed;
    mUsed += count;
    if (mUsed > capacity()) {
      uint32_t grown = std::max(capacity(), kFirstCapacity);
      while (grown < mUsed) grown *= 2;
      mVertices.resize(size_t{grown} * kVertexFloats, 0.0f);
      mColors.resize(size_t{grown} * BatchGeometry::kColorFloats, 1.0f);
    }
    return first;
  }

  void touch(uint32_t first, uint32_t count) {
    if (mDirtyEnd <= mDirtyBegin) {
      mDirtyBegin = first;
      mDirtyEnd = first + count;
    } else {
      mDirtyBegin = std::min(mDirtyBegin, first);
      mDirtyEnd = std::max(mDirtyEnd, first + count);
    }
  }

  // The whole store into a buffer of its capacity; a buffer of a context
  // that is gone went with it and is made anew.
  void upload(const GLCalls& gl, unsigned generation) {
    if (mBuffer == 0 || mGeneration != generation) {
      GLuint buffer = 0;
      gl.glGenBuffers(1, &buffer);
      mBuffer = buffer;
      mGeneration = generation;
      // Without a buffer the store is drawn from client memory until the
      // next context.
      mNoBuffer = buffer == 0;
    }
    mBufferCapacity = capacity();
    if (mBuffer == 0) return;
    bindGLBuffer(GL_ARRAY_BUFFER, mBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(float)), mVertices.data(),
                    GL_STATIC_DRAW);
  }

  std::vector<float> mVertices;
  std::vector<float> mColors;
  std::map<uint32_t, uint32_t> mGaps;  // first vertex -> vertices
  uint32_t mUsed = 0;
  uint32_t mDirtyBegin = 0;
  uint32_t mDirtyEnd = 0;
  GLuint mBuffer = 0;
  bool mNoBuffer = false;
  unsigned mGeneration = 0;
  uint32_t mBufferCapacity = 0;
  Pointers mPointers;
};

// Made once and kept to the end of the process: batches in static objects
// give their places back after any other static would be gone.
VertexStore& store() {
  static VertexStore* const s = new VertexStore;
  return *s;
}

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
  store().bind();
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

void setPerFaceDrawing(bool on) { sPerFace = on; }
bool isPerFaceDrawing() { return sPerFace; }

BatchGeometry& BatchGeometry::operator=(const BatchGeometry& other) {
  if (this != &other) clear();
  return *this;
}

BatchGeometry::~BatchGeometry() { release(); }

void BatchGeometry::clear() {
  release();
  mPositions.clear();
  mTexCoords.clear();
  mIndices.clear();
  mPlacedIndices.clear();
  mPlacedList.clear();
  mTexCoordsStale = false;
}

void BatchGeometry::release() {
  // A held draw of the batch is drawn before its place can be given out.
  if (mHeldIn == held().group) drawHeld();
  if (mPlaced) store().release(mFirst, mPlacedCount);
  mPlaced = false;
}

uint32_t BatchGeometry::storeVertices() { return store().used(); }

bool BatchGeometry::bindVertices() {
  VertexStore& s = store();
  const bool placing = !mPlaced;
  if (placing) {
    mFirst = s.place(mPositions, mTexCoords);
    mPlacedCount = static_cast<uint32_t>(getNumVertices());
    mPlaced = true;
    mPlacedIndices.resize(mIndices.size());
    for (size_t i = 0; i < mIndices.size(); ++i) mPlacedIndices[i] = mIndices[i] + mFirst;
  } else if (mTexCoordsStale) {
    s.writeTexCoords(mFirst, mPlacedCount, mTexCoords);
  }
  mTexCoordsStale = false;
  s.bind();
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  return placing;
}

float* BatchGeometry::colors() { return store().colors(mFirst); }

void BatchGeometry::drawAll(Hold hold) { draw(mPlacedIndices, hold); }

void BatchGeometry::drawList(const std::vector<GLuint>& list, Hold hold) {
  if (list.empty()) return;
  mPlacedList.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) mPlacedList[i] = list[i] + mFirst;
  draw(mPlacedList, hold);
}

void BatchGeometry::draw(const std::vector<GLuint>& placed, Hold hold) {
  if (placed.empty()) return;
  Held& h = held();
  if (hold == Hold::No || !h.on || getMatrixMode() != GL_MODELVIEW) {
    glCalls().glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(placed.size()), GL_UNSIGNED_INT, placed.data());
    return;
  }
  // Held twice, the batch's colours of the first draw would be gone.
  if (mHeldIn == h.group) drawHeld();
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
  mHeldIn = h.group;
  armGLHook(&drawHeldNow, true);
}

}  // namespace graphics
