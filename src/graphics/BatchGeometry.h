#ifndef QV_GRAPHICS_BATCHGEOMETRY_H
#define QV_GRAPHICS_BATCHGEOMETRY_H

#include <GL/gl.h>

#include <vector>

namespace graphics {

// Whether meshes and shadows are drawn face by face, one GL call a face (the
// reference the batched drawing is held to), rather than in batches.
void setPerFaceDrawing(bool on);
bool isPerFaceDrawing();

// The static part of one batch: vertex positions, texture coordinates where
// the batch has them, and the triangles as an index list. Once filled it is
// handed to buffer objects the first time it is drawn in a context that has
// them, and drawn from these arrays where the context has none. Copies start
// empty: buffers belong to one owner.
class BatchGeometry {
public:
  static constexpr int kPositionFloats = 3;
  static constexpr int kTexFloats = 2;

  BatchGeometry() = default;
  BatchGeometry(const BatchGeometry&) {}
  BatchGeometry& operator=(const BatchGeometry& other);
  ~BatchGeometry();

  // Drops the arrays and the buffers: the owner fills them again.
  void clear();
  bool isEmpty() const { return mIndices.empty(); }

  std::vector<float>& positions() { return mPositions; }
  std::vector<float>& texCoords() { return mTexCoords; }
  std::vector<GLuint>& indices() { return mIndices; }
  const std::vector<GLuint>& indices() const { return mIndices; }
  int getNumVertices() const { return static_cast<int>(mPositions.size() / kPositionFloats); }
  // The texture coordinates were changed in place: the buffer takes them
  // again before the next draw.
  void texCoordsChanged() { mTexCoordsStale = true; }

  // Points GL's vertex array (and texture-coordinate array, when asked and
  // there are coordinates) at the batch. The caller enables the arrays.
  void bindVertices(bool withTexCoords);
  // After bindVertices: every triangle, or the triangles of the list (which
  // indexes the same vertices), in one call.
  void drawAll();
  void drawList(const std::vector<GLuint>& list) const;

private:
  // Puts the arrays into buffer objects when the context has them and they
  // are not there yet (or are from a context that is gone).
  void upload();
  void release();

  std::vector<float> mPositions;
  std::vector<float> mTexCoords;
  std::vector<GLuint> mIndices;
  GLuint mVertexBuffer = 0;
  GLuint mIndexBuffer = 0;
  unsigned mGeneration = 0;
  bool mTexCoordsStale = false;
};

}  // namespace graphics

#endif
