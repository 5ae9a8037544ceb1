#include "graphics/BatchGeometry.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"

#include <cstdint>

namespace graphics {

namespace {

bool sPerFace = false;

// An offset into the bound buffer where GL takes a pointer.
const void* bufferOffset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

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
  mTexCoordsStale = false;
}

void BatchGeometry::release() {
  // Buffers of a context that is gone went with it.
  if (mVertexBuffer != 0 && mGeneration == glContextGeneration() && glCalls().bufferObjects) {
    const GLuint buffers[2] = {mVertexBuffer, mIndexBuffer};
    deleteGLBuffers(2, buffers);
  }
  mVertexBuffer = 0;
  mIndexBuffer = 0;
}

void BatchGeometry::upload() {
  const GLCalls& gl = glCalls();
  if (!gl.bufferObjects) {
    mVertexBuffer = mIndexBuffer = 0;
    return;
  }
  const size_t positionBytes = mPositions.size() * sizeof(float);
  const size_t texBytes = mTexCoords.size() * sizeof(float);
  if (mVertexBuffer != 0 && mGeneration == glContextGeneration()) {
    if (mTexCoordsStale && texBytes > 0) {
      bindGLBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
      gl.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes), static_cast<GLsizeiptr>(texBytes),
                         mTexCoords.data());
    }
    mTexCoordsStale = false;
    return;
  }
  GLuint buffers[2] = {0, 0};
  gl.glGenBuffers(2, buffers);
  mGeneration = glContextGeneration();
  mTexCoordsStale = false;
  if (buffers[0] == 0 || buffers[1] == 0) {
    mVertexBuffer = mIndexBuffer = 0;
    return;
  }
  mVertexBuffer = buffers[0];
  mIndexBuffer = buffers[1];
  bindGLBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positionBytes + texBytes), nullptr, GL_STATIC_DRAW);
  gl.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes), mPositions.data());
  if (texBytes > 0)
    gl.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes), static_cast<GLsizeiptr>(texBytes),
                       mTexCoords.data());
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(GLuint)),
                  mIndices.data(), GL_STATIC_DRAW);
}

void BatchGeometry::bindVertices(bool withTexCoords) {
  const GLCalls& gl = glCalls();
  upload();
  const bool tex = withTexCoords && !mTexCoords.empty();
  if (mVertexBuffer != 0) {
    bindGLBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl.glVertexPointer(kPositionFloats, GL_FLOAT, 0, bufferOffset(0));
    if (tex) gl.glTexCoordPointer(kTexFloats, GL_FLOAT, 0, bufferOffset(mPositions.size() * sizeof(float)));
    return;
  }
  useClientArrays();
  gl.glVertexPointer(kPositionFloats, GL_FLOAT, 0, mPositions.data());
  if (tex) gl.glTexCoordPointer(kTexFloats, GL_FLOAT, 0, mTexCoords.data());
}

void BatchGeometry::drawAll() {
  if (mIndices.empty()) return;
  const GLsizei count = static_cast<GLsizei>(mIndices.size());
  if (mIndexBuffer != 0) {
    bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    glCalls().glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, bufferOffset(0));
    return;
  }
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glCalls().glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, mIndices.data());
}

void BatchGeometry::drawList(const std::vector<GLuint>& list) const {
  if (list.empty()) return;
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glCalls().glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.size()), GL_UNSIGNED_INT, list.data());
}

}  // namespace graphics
