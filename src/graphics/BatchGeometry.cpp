#include "graphics/BatchGeometry.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"

#include <algorithm>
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
  const float* vertices(uint32_t first) const { return mVertices.data() + size_t{first} * kVertexFloats; }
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

}  // namespace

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
  if (mHeldIn == heldDrawGroup()) drawHeld();
  if (mPlaced) store().release(mFirst, mPlacedCount);
  mPlaced = false;
}

uint32_t BatchGeometry::storeVertices() { return store().used(); }

void BatchGeometry::bindStore() { store().bind(); }

const float* BatchGeometry::storeVertexData(uint32_t first) { return store().vertices(first); }

const float* BatchGeometry::storeColorData(uint32_t first) { return store().colors(first); }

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
  // A held draw of the list reads it when it is drawn.
  if (mHeldIn == heldDrawGroup()) drawHeld();
  mPlacedList.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) mPlacedList[i] = list[i] + mFirst;
  draw(mPlacedList, hold);
}

void BatchGeometry::draw(const std::vector<GLuint>& placed, Hold hold) {
  if (placed.empty()) return;
  if (hold == Hold::No || !isHoldingDraws() || getMatrixMode() != GL_MODELVIEW) {
    glCalls().glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(placed.size()), GL_UNSIGNED_INT, placed.data());
    return;
  }
  // Held twice, the batch's colours of the first draw would be gone.
  if (mHeldIn == heldDrawGroup()) drawHeld();
  mHeldIn = holdDraw(placed, mFirst, mPlacedCount, hold);
}

}  // namespace graphics
