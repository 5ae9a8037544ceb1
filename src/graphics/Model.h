#ifndef QV_GRAPHICS_MODEL_H
#define QV_GRAPHICS_MODEL_H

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
  // blended; only meshes with a textured material are drawn.
  void draw();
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
};

}  // namespace graphics

#endif
