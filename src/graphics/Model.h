#ifndef QV_GRAPHICS_MODEL_H
#define QV_GRAPHICS_MODEL_H

#include "graphics/BatchGeometry.h"
#include "graphics/CollisionHelper.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "util/Box.h"
#include "util/Point.h"
#include "util/Vector.h"

#include <iosfwd>
#include <string>
#include <vector>

class Footprint;
class Material;

namespace graphics {

// One polygon mesh of a loaded model: a node of the scene hierarchy that
// owns its vertex arrays and its triangle, quad and polygon faces, shares
// one registered Material and may be animated by its keyframe helper.
// Copies are deep for the arrays and share the material and the helper.
//
// The per-vertex arrays hold getNumVertices() entries (the mesh fits them to
// the vertices before it uses them): positions,
// colours (four floats, written by lighting), normals, texture coordinates
// as read (two floats) and as drawn (after the material's repeat and
// offset). The packed index lists are what smooth drawing hands to GL; the
// culling rebuilds them and sets their counts.
class Model : public CollisionHelper {
public:
  static constexpr int kColorChannels = 4;
  static constexpr int kTexChannels = 2;
  // Vertices farther than this from z = 0 make a mesh non-flat.
  static constexpr float kFlatTolerance = 0.005f;
  // The angle step of the minimized box.
  static constexpr float kMinimizeStep = 0.1f;

  Model();
  explicit Model(const std::string& name);
  Model(const Model& other);
  Model& operator=(const Model& other);
  ~Model() override = default;

  // Each replaces its arrays by n fresh entries (the count becomes n).
  void allocateVertices(unsigned n);
  void allocateTriangles(unsigned n);
  void allocateQuads(unsigned n);
  void allocatePolys(unsigned n);

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  int getNumVertices() const { return static_cast<int>(mVertices.size()); }
  std::vector<math::Point>& getVertices() { return mVertices; }
  const std::vector<math::Point>& getVertices() const { return mVertices; }
  std::vector<math::Vector>& getNormals() { return mNormals; }
  const std::vector<math::Vector>& getNormals() const { return mNormals; }
  float* getVertexColors() { return mVertexColors.data(); }
  float* getTexCoords() { return mTexCoords.data(); }
  const float* getTexCoords() const { return mTexCoords.data(); }
  const float* getDrawTexCoords() const { return mDrawTexCoords.data(); }

  int getNumTriangles() const { return static_cast<int>(mTriangles.size()); }
  std::vector<TriStruct>& getTriangles() { return mTriangles; }
  const std::vector<TriStruct>& getTriangles() const { return mTriangles; }
  int* getTriangleIndices() { return mTriangleIndices.data(); }
  int getNumTriangleIndices() const { return mNumTriangleIndices; }
  void setNumTriangleIndices(int n) { mNumTriangleIndices = n; }
  // Room in the index lists (3 per allocated triangle, 4 per quad).
  int getTriangleIndexCapacity() const { return static_cast<int>(mTriangleIndices.size()); }
  int getQuadIndexCapacity() const { return static_cast<int>(mQuadIndices.size()); }
  int getNumQuads() const { return static_cast<int>(mQuads.size()); }
  std::vector<QuadStruct>& getQuads() { return mQuads; }
  const std::vector<QuadStruct>& getQuads() const { return mQuads; }
  int* getQuadIndices() { return mQuadIndices.data(); }
  int getNumQuadIndices() const { return mNumQuadIndices; }
  void setNumQuadIndices(int n) { mNumQuadIndices = n; }
  int getNumPolys() const { return static_cast<int>(mPolys.size()); }
  std::vector<PolyStruct>& getPolys() { return mPolys; }
  const std::vector<PolyStruct>& getPolys() const { return mPolys; }
  int getNumFaces() const { return getNumTriangles() + getNumQuads() + getNumPolys(); }

  bool isNonFlat() const { return mNonFlat; }
  bool isFlat() const { return mFlat; }
  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }
  void setAlpha(float alpha) { mAlpha = alpha; }
  float getAlpha() const { return mAlpha; }
  bool isTransparent() const { return mTransparent; }
  KeyframeHelper* getKeyframeHelper() const { return mKeyframes; }
  void setKeyframeHelper(KeyframeHelper* helper) { mKeyframes = helper; }
  bool operator<(const Model& other) const { return material < other.material; }
  bool operator==(const Model& other) const { return material == other.material; }

  // The registered material of the index (none outside the registry).
  void setMaterial(int index);
  Material* getMaterial() const { return material; }
  // Redraws the texture coordinates when the material's repeat or offset
  // changed, and asks the material whether the mesh is transparent.
  void updateMaterial();

  // Vertex colours white, face normals, smooth vertex normals and the packed
  // index lists of every face.
  void computeVertexNormals();
  void computeFaceNormals();
  // The normal most corners agree on; (1, 0, 0) when there is none.
  math::Vector computeFaceNormal(int len, const int* indices) const;
  // The local box from the vertices (minimized: the smallest box turned
  // about +Z), extending the running bounds. A mesh without vertices keeps
  // its box and extends nothing.
  void computeBounds(bool minimized, math::Point& runningMin, math::Point& runningMax);
  void computeMinimizedBounds(float step, math::Point& min, math::Point& max);
  bool checkNonFlat();
  void scale(float x, float y, float z);
  bool containsPoint2D(float x, float y) const;
  bool collideWith(Footprint& footprint) const;

  void updateMatrix(const math::Matrix4& parent) override;
  const math::Box& getLocalBox() const override { return mLocalBox; }
  math::Box& getLocalBox() override { return mLocalBox; }
  void updateBox(bool minimize) override;

  bool playAnimation(const std::string& name);
  bool playAnimation(int index);
  void setPlaybackMode(int mode);
  bool animationJustFinished(const std::string& name) const;
  void setUpdateWhilePaused();
  void activateAnimations(const std::string& parentPath);
  bool setSubModelRotation() const { return false; }
  void clearSubModelRotation() const {}

  // Draws the mesh now, or queues it for the deferred pass when it is
  // blended; only meshes with a textured material are drawn. The faces
  // culling left go to GL in one call (a faceted mesh with its faces' lit
  // colours at their corners), or one call a face where per-face drawing
  // is on.
  void draw();
  // Every face as triangles (fans from each face's first corner), in the
  // order the mesh draws them, offset by base: what a shadow of the mesh
  // draws. Faces naming a vertex the mesh lacks are left out.
  void appendTriangles(std::vector<GLuint>& out, GLuint base) const;
  // The world box as a wire box: green, or thick yellow for a flat mesh.
  void drawDebug() const;

  std::ostream& print(std::ostream& out) const;
  void printInfo(int indent) const;

private:
  void copyFrom(const Model& other);
  // The per-vertex and index arrays sized to the vertices and faces, for
  // meshes filled through the vector accessors rather than allocate*.
  void fitArrays();
  const math::Point& vertex(int index) const;
  void drawFaceted();
  void drawSmooth();
  // True when it drew the list of the faces culling left (mVisibleIndices).
  bool drawBatched(bool faceted);
  // The flat mesh just drawn again as a depth mark (see GLState).
  void drawDepthMark(bool faceted, bool listed);
  // The batch made afresh when the mesh's vertices, faces or shading
  // changed since it was made; its texture coordinates afresh when the
  // material moved them.
  void prepareBatch(bool faceted);
  void fillBatchTexCoords();
  template <class Visit>
  void forEachFace(Visit visit) const;

  // Where one face's triangles and (faceted) corners lie in the batch.
  struct FaceSpan {
    GLuint firstIndex;
    GLuint indexCount;
    GLuint cornerCount;
  };
  struct BatchKey {
    bool faceted = false;
    size_t vertices = 0, triangles = 0, quads = 0, polys = 0;
    bool operator==(const BatchKey& other) const {
      return faceted == other.faceted && vertices == other.vertices && triangles == other.triangles &&
             quads == other.quads && polys == other.polys;
    }
  };

  std::string mName;
  math::Box mLocalBox;
  std::vector<math::Point> mVertices;
  std::vector<float> mVertexColors;
  std::vector<math::Vector> mNormals;
  std::vector<float> mTexCoords;
  std::vector<float> mDrawTexCoords;
  std::vector<TriStruct> mTriangles;
  std::vector<QuadStruct> mQuads;
  std::vector<PolyStruct> mPolys;
  std::vector<int> mTriangleIndices;
  std::vector<int> mQuadIndices;
  int mNumTriangleIndices = 0;
  int mNumQuadIndices = 0;
  float mUsedRepeatU = 0.0f, mUsedRepeatV = 0.0f, mUsedOffsetU = 0.0f, mUsedOffsetV = 0.0f;
  bool mNonFlat = true;
  bool mFlat = false;
  bool mVisible = true;
  Material* material = nullptr;
  bool mTransparent = false;
  float mAlpha = 1.0f;
  // The batched drawing's static geometry (its colours, one a corner for a
  // faceted mesh, go to the shared store every frame) and the list of the
  // faces culling left.
  BatchGeometry mBatch;
  BatchKey mBatchKey;
  bool mBatchBuilt = false;
  bool mBatchTexStale = false;
  std::vector<FaceSpan> mFaceSpans;
  std::vector<GLuint> mVisibleIndices;
};

}  // namespace graphics

#endif
