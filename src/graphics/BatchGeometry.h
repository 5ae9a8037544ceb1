#ifndef QV_GRAPHICS_BATCHGEOMETRY_H
#define QV_GRAPHICS_BATCHGEOMETRY_H

#include "graphics/HeldDraws.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace graphics {

// Whether meshes and shadows are drawn face by face, one GL call a face (the
// reference the batched drawing is held to), rather than in batches.
void setPerFaceDrawing(bool on);
bool isPerFaceDrawing();

// The static part of one batch: vertex positions, texture coordinates where
// the batch has them, and the triangles as an index list over its own
// vertices. Once filled, the first draw places it in the vertex store all
// batches share: one buffer object of positions and texture coordinates
// (client memory where the context has no buffer objects) beside one client
// colour array, so that GL's array pointers are set once for any number of
// batches, and each batch draws in one call with its indices moved to its
// place in the store. Copies start empty: a place in the store has one owner.
class BatchGeometry {
public:
  static constexpr int kPositionFloats = 3;
  static constexpr int kTexFloats = 2;
  static constexpr int kColorFloats = 4;

  BatchGeometry() = default;
  BatchGeometry(const BatchGeometry&) {}
  BatchGeometry& operator=(const BatchGeometry& other);
  ~BatchGeometry();

  // Drops the arrays and the place in the store: the owner fills them again.
  void clear();
  bool isEmpty() const { return mIndices.empty(); }

  std::vector<float>& positions() { return mPositions; }
  std::vector<float>& texCoords() { return mTexCoords; }
  std::vector<GLuint>& indices() { return mIndices; }
  const std::vector<GLuint>& indices() const { return mIndices; }
  int getNumVertices() const { return static_cast<int>(mPositions.size() / kPositionFloats); }
  // The texture coordinates were changed in place: the store takes them
  // again before the next draw.
  void texCoordsChanged() { mTexCoordsStale = true; }

  // Places the batch in the store when it is not there yet, brings the
  // store's buffer up to date and points GL's vertex, texture-coordinate and
  // colour arrays at the store (only when they point elsewhere). The caller
  // enables the arrays it draws with. True when the batch was placed just
  // now: its colours are then to be written.
  bool bindVertices();
  // After bindVertices: the batch's vertex colours (kColorFloats each) in
  // the store's colour array, for the next draw. The next bindVertices of
  // any batch may move them.
  float* colors();
  // After bindVertices: every triangle, or the triangles of the list (which
  // indexes the batch's own vertices, as indices() does), in one call,
  // held as `hold` says in a pass of held draws.
  void drawAll(Hold hold = Hold::No);
  void drawList(const std::vector<GLuint>& list, Hold hold = Hold::No);

  // The store's size in vertices (the places given out and the gaps
  // between them), for tests.
  static uint32_t storeVertices();
  // The store's buffer up to date and GL's array pointers at it, as for a
  // batch's draw: held draws are drawn from the store.
  static void bindStore();
  // The store's own copy in client memory, for a draw that moves vertices
  // itself: kStoreVertexFloats floats a vertex (position, then texture
  // coordinates), and kColorFloats of colour a vertex. Valid till the next
  // batch is placed.
  static constexpr int kStoreVertexFloats = kPositionFloats + kTexFloats;
  static const float* storeVertexData(uint32_t first);
  static const float* storeColorData(uint32_t first);

private:
  void release();
  void draw(const std::vector<GLuint>& placed, Hold hold);

  std::vector<float> mPositions;
  std::vector<float> mTexCoords;
  std::vector<GLuint> mIndices;
  // The indices moved to the batch's place in the store, and a list drawn
  // last.
  std::vector<GLuint> mPlacedIndices;
  std::vector<GLuint> mPlacedList;
  uint32_t mFirst = 0;  // the batch's first vertex in the store
  uint32_t mPlacedCount = 0;
  bool mPlaced = false;
  bool mTexCoordsStale = false;
  unsigned mHeldIn = 0;  // the held group it was last held in
};

}  // namespace graphics

#endif
