/*
 * Holds one mesh as triangles, quads and polygons over common vertex arrays, works out its
 * normals, bounds and texture coordinates, and draws it lit through OpenGL. The allocate methods
 * size the arrays; computeVertexNormals then derives the normals and also fills the index lists
 * that face-by-face smooth drawing needs. updateMaterial carries the shared material's repeat and
 * offset into the coordinates used for drawing. draw either queues a see-through mesh for later or
 * lights it and sends it face by face or as a batch. The batch is a copy of the geometry, so
 * methods here that replace or move vertices clear mBatchBuilt.
 */
#include "graphics/Model.h"

#include "graphics/AlphaGeometry.h"
#include "graphics/AnimationBinding.h"
#include "graphics/BoxFitting.h"
#include "graphics/DebugDrawing.h"
#include "graphics/DrawCounters.h"
#include "graphics/Footprint.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightManager.h"
#include "graphics/Material.h"
#include "graphics/MaterialRegistry.h"
#include "graphics/R3Polygon.h"
#include "graphics/Texture.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <ostream>

static_assert(sizeof(math::Point) == 3 * sizeof(float), "vertices go to GL as packed float triples");
static_assert(sizeof(math::Vector) == 3 * sizeof(float), "normals go to lighting as packed float triples");

namespace graphics {

namespace {

const char kSource[] = "Model";
constexpr float kOpaqueAlpha = 0.999f;
// computeFaceNormal's corner limit and the squared length below which a
// corner's normal counts as none.
constexpr int kMaxNormalCorners = 24;
constexpr float kNoNormal = 0.000001f;
// Two corner normals agree when each component differs by less than this.
constexpr float kAgreement = 0.001f;
// Applied to both edges, so it grows the cross product by 10,000. Edges of 0.001 at a right angle
// give 0.000001 unscaled, whose square would fall below kNoNormal; scaled they give 0.01, squared
// 0.0001, and the corner still counts.
constexpr float kNormalScale = 100.0f;
constexpr float kFlatLineWidth = 5.0f;
const Color kNonFlatBoxColor(0, 255, 0);
const Color kFlatBoxColor(255, 255, 0);

// The scratch of computeFaceNormal, kept between calls (not re-entrant).
math::Vector sCornerNormals[kMaxNormalCorners + 1];
bool sCornerUsed[kMaxNormalCorners + 1];
// For each corner, how many other corners agree with it; the corner itself is not counted.
int sCornerCount[kMaxNormalCorners + 1];

// Has static lifetime, so vertex() can return a reference to it in place of a missing vertex.
const math::Point kOrigin(0.0f, 0.0f, 0.0f);

template <class Faces>
bool anyContains(const Faces& faces, float x, float y, const math::Point* vertices) {
  for (const auto& face : faces) {
    if (face.containsPoint2D(x, y, vertices)) return true;
  }
  return false;
}

// Offers the footprint only faces whose normal points down in the mesh's own space. The walk goes
// on after a hit, so that every such face is tested against the footprint.
template <class Faces>
bool collideDownward(const Faces& faces, Footprint& footprint, const math::Point* vertices) {
  bool any = false;
  for (const auto& face : faces) {
    if (face.mNormal[2] < 0.0f && R3Polygon::collideWith(footprint, face, vertices)) any = true;
  }
  return any;
}

// Adds to sum the normal of each face that has a corner at vertex v's position. Faces are matched
// by place rather than by index, so vertices doubled at one spot gather the same faces.
template <class Face>
bool sharesAny(const std::vector<Face>& faces, int v, const math::Point* vertices, math::Vector& sum) {
  bool any = false;
  for (const Face& face : faces) {
    if (face.sharesPosition(v, vertices)) {
      sum += math::Vector(face.mNormal[0], face.mNormal[1], face.mNormal[2]);
      any = true;
    }
  }
  return any;
}

// The face's triangles as a fan from its first corner, offset by base;
// nothing for a face naming a vertex outside the mesh.
void appendFan(std::vector<GLuint>& out, GLuint base, const int* corners, int n, int vertices) {
  // All corners are checked before anything is added, so a bad face never leaves part of its fan
  // behind.
  for (int k = 0; k < n; ++k) {
    if (corners[k] < 0 || corners[k] >= vertices) return;
  }
  // A face of n corners gives n - 2 triangles: five corners give (0,1,2), (0,2,3) and (0,3,4).
  for (int k = 1; k + 1 < n; ++k) {
    out.insert(out.end(), {base + static_cast<GLuint>(corners[0]), base + static_cast<GLuint>(corners[k]),
                           base + static_cast<GLuint>(corners[k + 1])});
  }
}

// Draws the faces one at a time and skips culled ones, which still count as considered. With
// coloured set, each face's own colour is made current first, which needs the colour array to be
// off.
template <class Face>
void drawFaces(const std::vector<Face>& faces, bool coloured, int& drawn, int& considered) {
  const GLCalls& gl = glCalls();
  for (const Face& face : faces) {
    ++considered;
    if (face.mCulled) continue;
    if (coloured) gl.glColor4fv(face.mColor);
    face.draw();
    ++drawn;
  }
}

}  // namespace

// Starts with a box reaching one unit either way from its centre; the radius is derived from the
// half extents and so comes after them.
Model::Model() {
  for (float& half : mLocalBox.halfExtent) half = 1.0f;
  mLocalBox.radius = mLocalBox.computeRadius();
}

Model::Model(const std::string& name) : Model() { mName = name; }

Model::Model(const Model& other) : CollisionHelper(other) { copyFrom(other); }

Model& Model::operator=(const Model& other) {
  if (this != &other) {
    CollisionHelper::operator=(other);
    copyFrom(other);
  }
  return *this;
}

// Copies the geometry but shares the material by pointer. The batch is marked unbuilt and the
// remembered repeat and offset are zeroed, so that updateMaterial recomputes the drawing
// coordinates for a material with other values.
void Model::copyFrom(const Model& other) {
  mName = other.mName;
  mLocalBox = other.mLocalBox;
  material = other.material;
  mVertices = other.mVertices;
  mVertexColors = other.mVertexColors;
  mNormals = other.mNormals;
  mTexCoords = other.mTexCoords;
  mDrawTexCoords = other.mDrawTexCoords;
  mTriangles = other.mTriangles;
  mQuads = other.mQuads;
  mPolys = other.mPolys;
  mTriangleIndices = other.mTriangleIndices;
  mQuadIndices = other.mQuadIndices;
  mNumTriangleIndices = other.mNumTriangleIndices;
  mNumQuadIndices = other.mNumQuadIndices;
  mNonFlat = other.mNonFlat;
  mFlat = other.mFlat;
  mVisible = other.mVisible;
  mTransparent = other.mTransparent;
  mAlpha = other.mAlpha;
  mBatch = other.mBatch;  // empty: this mesh makes its own
  mBatchBuilt = false;
  mUsedRepeatU = mUsedRepeatV = mUsedOffsetU = mUsedOffsetV = 0.0f;
  updateMaterial();
}

// Sets every vertex to the origin, every colour to white and the coordinates to zero. Zeroed
// drawing coordinates are just what repeat 0 and offset 0 would give, so the remembered values
// match the arrays.
void Model::allocateVertices(unsigned n) {
  mVertices.assign(n, kOrigin);
  mVertexColors.assign(size_t{n} * kColorChannels, 1.0f);
  mNormals.assign(n, math::Vector(0.0f, 0.0f, 0.0f));
  mTexCoords.assign(size_t{n} * kTexChannels, 0.0f);
  mDrawTexCoords.assign(size_t{n} * kTexChannels, 0.0f);
  mUsedRepeatU = mUsedRepeatV = mUsedOffsetU = mUsedOffsetV = 0.0f;
  mBatchBuilt = false;
}

// The index count stays 0 until the list is filled, so face-by-face smooth drawing shows no
// triangles before computeVertexNormals or another filler has run.
void Model::allocateTriangles(unsigned n) {
  mTriangles.assign(n, TriStruct());
  mTriangleIndices.assign(size_t{n} * TriStruct::kCorners, 0);
  mNumTriangleIndices = 0;
  mBatchBuilt = false;
}

void Model::allocateQuads(unsigned n) {
  mQuads.assign(n, QuadStruct());
  mQuadIndices.assign(size_t{n} * QuadStruct::kCorners, 0);
  mNumQuadIndices = 0;
  mBatchBuilt = false;
}

void Model::allocatePolys(unsigned n) {
  mPolys.assign(n, PolyStruct());
  mBatchBuilt = false;
}

// Brings the arrays that run beside mVertices and the face lists to matching sizes, since those
// vectors can be changed from outside. Later loops index them by vertex or face without checks of
// their own. Entries that remain keep their values; added ones get neutral defaults.
void Model::fitArrays() {
  const size_t n = mVertices.size();
  if (mNormals.size() != n) mNormals.resize(n, math::Vector(0.0f, 0.0f, 0.0f));
  if (mVertexColors.size() != n * kColorChannels) mVertexColors.resize(n * kColorChannels, 1.0f);
  if (mTexCoords.size() != n * kTexChannels) mTexCoords.resize(n * kTexChannels, 0.0f);
  if (mDrawTexCoords.size() != n * kTexChannels) {
    mDrawTexCoords.resize(n * kTexChannels, 0.0f);
    mUsedRepeatU = mUsedRepeatV = mUsedOffsetU = mUsedOffsetV = 0.0f;  // computed afresh
  }
  if (mTriangleIndices.size() != mTriangles.size() * TriStruct::kCorners) {
    mTriangleIndices.resize(mTriangles.size() * TriStruct::kCorners, 0);
    // A shrunken list must not leave the count pointing past its end, because glDrawElements reads
    // that many indices.
    mNumTriangleIndices = std::min(mNumTriangleIndices, static_cast<int>(mTriangleIndices.size()));
  }
  if (mQuadIndices.size() != mQuads.size() * QuadStruct::kCorners) {
    mQuadIndices.resize(mQuads.size() * QuadStruct::kCorners, 0);
    mNumQuadIndices = std::min(mNumQuadIndices, static_cast<int>(mQuadIndices.size()));
  }
}

// An index outside the registry leaves the mesh without a material; updateMaterial then does
// nothing and draw skips the mesh.
void Model::setMaterial(int index) {
  material = MaterialRegistry::getMaterial(index);
  updateMaterial();
}

// Recomputes the drawing coordinates only along the axis whose repeat or offset changed since the
// last call. They are derived from the untouched mTexCoords, so repeated changes do not add up:
// 0.5 with repeat 2 and offset 0.25 gives 1.25 however often the material changes.
void Model::updateMaterial() {
  if (material == nullptr) return;
  fitArrays();
  const size_t n = mVertices.size();
  if (material->mTexRepeatU != mUsedRepeatU || material->mTexOffsetU != mUsedOffsetU) {
    mUsedRepeatU = material->mTexRepeatU;
    mUsedOffsetU = material->mTexOffsetU;
    for (size_t i = 0; i < n; ++i)
      mDrawTexCoords[i * kTexChannels] = mTexCoords[i * kTexChannels] * mUsedRepeatU + mUsedOffsetU;
    // Only the batch's texture coordinates are out of date; prepareBatch refills those without
    // rebuilding positions and indices.
    mBatchTexStale = true;
  }
  if (material->mTexRepeatV != mUsedRepeatV || material->mTexOffsetV != mUsedOffsetV) {
    mUsedRepeatV = material->mTexRepeatV;
    mUsedOffsetV = material->mTexOffsetV;
    for (size_t i = 0; i < n; ++i)
      mDrawTexCoords[i * kTexChannels + 1] = mTexCoords[i * kTexChannels + 1] * mUsedRepeatV + mUsedOffsetV;
    mBatchTexStale = true;
  }
  // Decides whether draw queues the mesh for the alpha pass, even when its own alpha is 1.
  mTransparent = material->prepare();
}

const math::Point& Model::vertex(int index) const {
  // A face naming a vertex the mesh lacks reads the origin rather than
  // memory outside the array.
  if (index < 0 || static_cast<size_t>(index) >= mVertices.size()) return kOrigin;
  return mVertices[static_cast<size_t>(index)];
}

// Takes a normal at each corner from its two edges and lets the corners vote, so that a few
// collinear or bent corners do not spoil the result. Faces with under three corners, or with no
// usable corner, get the x axis. Only the first 24 corners of a longer face take part.
math::Vector Model::computeFaceNormal(int len, const int* indices) const {
  if (len < 3) return math::Vector(1.0f, 0.0f, 0.0f);
  len = std::min(len, kMaxNormalCorners);
  for (int i = 0; i < len; ++i) {
    const math::Point& a = vertex(indices[i]);
    const math::Point& b = vertex(indices[(i + 1) % len]);
    const math::Point& c = vertex(indices[(i + 2) % len]);
    math::Vector cb(b, c), ab(b, a);
    cb *= kNormalScale;
    ab *= kNormalScale;
    math::Vector n = math::cross(cb, ab);
    // A near-zero normal is left unnormalised, so the length tests below can still reject it.
    if (n.lengthSquared() >= kNoNormal) n.normalize();
    sCornerNormals[i] = n;
    sCornerUsed[i] = false;
    sCornerCount[i] = 0;
  }
  // Counts other corners, so a triangle or a quad needs 2 and a face of five corners needs 3. On a
  // flat quad, corner 0 agrees with corners 1 and 2 and its normal is returned at once.
  const int needed = (len + 1) / 2;  // ceil(len * 0.5)
  for (int i = 0; i < len; ++i) {
    // A corner that already agreed with an earlier one has cast its vote and need not start a
    // group of its own.
    if (sCornerUsed[i]) continue;
    const math::Vector& ni = sCornerNormals[i];
    for (int j = 0; j < len; ++j) {
      if (j == i || sCornerUsed[j]) continue;
      const math::Vector& nj = sCornerNormals[j];
      if (std::fabs(ni.x - nj.x) < kAgreement && std::fabs(ni.y - nj.y) < kAgreement &&
          std::fabs(ni.z - nj.z) < kAgreement) {
        sCornerUsed[j] = true;
        ++sCornerCount[i];
      }
      if (sCornerCount[i] >= needed && ni.lengthSquared() >= kNoNormal) return ni;
    }
  }
  // No group was large enough: take the last corner that had any agreement and a usable normal, or
  // else corner 0.
  int k = 0;
  for (int i = 0; i < len; ++i) {
    if (sCornerCount[i] > 0 && sCornerNormals[i].lengthSquared() >= kNoNormal) k = i;
  }
  if (sCornerNormals[k].lengthSquared() >= kNoNormal) return sCornerNormals[k];
  return math::Vector(1.0f, 0.0f, 0.0f);
}

// Copies each face's indices into a small array first, so one routine serves all three face types
// whatever way they store their corners.
void Model::computeFaceNormals() {
  auto store = [this](auto& face) {
    int corners[kMaxNormalCorners];
    const int len = std::min(face.getNumIndices(), kMaxNormalCorners);
    for (int i = 0; i < len; ++i) corners[i] = face.getIndex(i);
    const math::Vector n = computeFaceNormal(len, corners);
    face.mNormal[0] = n.x;
    face.mNormal[1] = n.y;
    face.mNormal[2] = n.z;
  };
  for (TriStruct& face : mTriangles) store(face);
  for (QuadStruct& face : mQuads) store(face);
  for (PolyStruct& face : mPolys) store(face);
}

// Gives each vertex the normalised sum of the normals of the faces touching its position. Each
// face counts once, whatever its size. The cost is vertices times faces, so this suits loading or
// editing better than every frame.
void Model::computeVertexNormals() {
  fitArrays();
  std::fill(mVertexColors.begin(), mVertexColors.end(), 1.0f);
  // Must come before the sums, which read the stored face normals.
  computeFaceNormals();
  const math::Point* vertices = mVertices.data();
  for (size_t v = 0; v < mVertices.size(); ++v) {
    math::Vector sum(0.0f, 0.0f, 0.0f);
    const int index = static_cast<int>(v);
    sharesAny(mTriangles, index, vertices, sum);
    sharesAny(mQuads, index, vertices, sum);
    sharesAny(mPolys, index, vertices, sum);
    sum.normalizeSafe();  // untouched or cancelling: the zero normal, lit by the ambient only
    mNormals[v] = sum;
  }
  // Rebuilds both index lists from all the faces, culled or not; fitArrays above made room for
  // them.
  mNumTriangleIndices = 0;
  for (const TriStruct& face : mTriangles) {
    for (int c = 0; c < TriStruct::kCorners; ++c) mTriangleIndices[size_t(mNumTriangleIndices++)] = face.mIndices[c];
  }
  mNumQuadIndices = 0;
  for (const QuadStruct& face : mQuads) {
    for (int c = 0; c < QuadStruct::kCorners; ++c) mQuadIndices[size_t(mNumQuadIndices++)] = face.mIndices[c];
  }
  mBatchBuilt = false;
}

// Fits the local box and widens the caller's running bounds by it. A mesh without vertices changes
// neither, so the running bounds are not pulled towards the origin.
void Model::computeBounds(bool minimized, math::Point& runningMin, math::Point& runningMax) {
  if (mVertices.empty()) return;
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh that
  // lies away from it.
  math::Point min = mVertices.front(), max = mVertices.front();
  if (minimized) {
    computeMinimizedBounds(kMinimizeStep, min, max);
  } else {
    for (const math::Point& p : mVertices) extendBounds(p, p, min, max);
    // With x running from 2 to 6 the centre is 4 and the half extent 2.
    mLocalBox.center = math::Point((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    mLocalBox.halfExtent[0] = (max.x - min.x) * 0.5f;
    mLocalBox.halfExtent[1] = (max.y - min.y) * 0.5f;
    mLocalBox.halfExtent[2] = (max.z - min.z) * 0.5f;
    mLocalBox.radius = mLocalBox.computeRadius();
  }
  extendBounds(min, max, runningMin, runningMax);
}

void Model::computeMinimizedBounds(float step, math::Point& min, math::Point& max) {
  minimizeBox(mVertices.data(), mVertices.size(), mLocalBox, step, kSource);
  boxExtent(mLocalBox, min, max);
}

// Flat means lying in the mesh's own z = 0 plane within the tolerance. A level plate raised beyond
// it is not flat, and a mesh without vertices is.
bool Model::checkNonFlat() {
  mNonFlat = false;
  mFlat = true;
  for (const math::Point& p : mVertices) {
    if (p.z > kFlatTolerance || p.z < -kFlatTolerance) {
      mNonFlat = true;
      mFlat = false;
      break;
    }
  }
  return mNonFlat;
}

// Moves the vertices only; the local box and the normals keep their values until they are computed
// again. The batch key compares counts, not positions, so the batch has to be marked unbuilt here.
void Model::scale(float x, float y, float z) {
  for (math::Point& p : mVertices) p = math::Point(p.x * x, p.y * y, p.z * z);
  mBatchBuilt = false;
}

bool Model::containsPoint2D(float x, float y) const {
  const math::Point* vertices = mVertices.data();
  return anyContains(mTriangles, x, y, vertices) || anyContains(mQuads, x, y, vertices) ||
         anyContains(mPolys, x, y, vertices);
}

bool Model::collideWith(Footprint& footprint) const {
  const math::Point* vertices = mVertices.data();
  // Each result is stored before they are combined, since an || between the calls would stop at
  // the first hit and keep the later faces from the footprint.
  const bool triangles = collideDownward(mTriangles, footprint, vertices);
  const bool quads = collideDownward(mQuads, footprint, vertices);
  const bool polys = collideDownward(mPolys, footprint, vertices);
  return triangles || quads || polys;
}

void Model::updateMatrix(const math::Matrix4& parent) { composeMatrix(parent); }

// Starts from the local box each time, so transforms do not pile up. mMatrix must already be
// composed by updateMatrix.
void Model::updateBox(bool) {
  mBox = mLocalBox;
  mMatrix.transformBox(mBox);
  stampBox(false);
}

// Both the mesh's helper and the material's are asked before the results are combined, so a
// success in the first does not stop the second from playing.
bool Model::playAnimation(const std::string& name) {
  const bool own = mKeyframes != nullptr && mKeyframes->playAnimation(name);
  const bool material_ = material != nullptr && material->playAnimation(name);
  return own || material_;
}

bool Model::playAnimation(int index) {
  bool own = false;
  if (mKeyframes != nullptr) {
    ErrorLog::printInfo("Model '%s' found animation %d named '%s'\n", mName.c_str(), index,
                        mKeyframes->getAnimName(index).c_str());
    own = mKeyframes->playAnimation(index);
  }
  const bool material_ = material != nullptr && material->playAnimation(index);
  return own || material_;
}

void Model::setPlaybackMode(int mode) {
  if (mKeyframes != nullptr) mKeyframes->setPlaybackMode(mode);
  if (material != nullptr) material->setPlaybackMode(mode);
}

bool Model::animationJustFinished(const std::string& name) const {
  return (mKeyframes != nullptr && mKeyframes->animationJustFinished(name)) ||
         (material != nullptr && material->animationJustFinished(name));
}

void Model::setUpdateWhilePaused() {
  if (mKeyframes != nullptr) mKeyframes->setUpdateWhilePaused();
}

// Extends the parent's path by this mesh's name in lower case: "Car/Body" and "Wheel" give
// "car/body/wheel". The mesh's own helper is bound before the material is checked, so it works
// without one.
void Model::activateAnimations(const std::string& parentPath) {
  std::string path = parentPath + "/" + mName;
  toLowerCase(path);
  if (mKeyframes != nullptr) bindNodeAnimations(*mKeyframes, path);
  if (material == nullptr) {
    // A mesh without faces may come without a material; it is never drawn.
    if (getNumFaces() > 0) ErrorLog::suspend(kSource, __LINE__, "material != NULL");
    return;
  }
  material->activateAnimations(path);
}

// Draws the mesh, or queues it when it is see-through and drawAlphaImmediately is off. Meshes that
// are hidden, untextured or without a material are skipped before any GL state changes.
void Model::draw() {
  if (material == nullptr || !material->textured || !mVisible) return;
  fitArrays();  // allocates only after the vectors were changed from outside
  const GLCalls& gl = glCalls();
  const bool pushed = pushTransform(false);
  if ((mTransparent || mAlpha < kOpaqueAlpha) && !drawAlphaImmediately) {
    if (Texture* texture = material->getTexture()) texture->unbind();
    // This path leaves mAlpha as it is, so the value is still there when the queued mesh is drawn.
    queueAlphaModel(this);
    if (pushed) gl.glPopMatrix();
    return;
  }
  // Comes before the lighting, which works with the colour set here, and before the alpha test is
  // chosen from the state apply leaves.
  material->apply(mAlpha);
  setMeshAlphaTest(material->canDropFragments(mAlpha));
  // Flat meshes draw without writing depth; writing is turned on again below, once the depth mark
  // is done.
  if (mFlat) gl.glDepthMask(GL_FALSE);
  const bool faceted = material->smoothing == Material::kFaceted;
  const float* positions = reinterpret_cast<const float*>(mVertices.data());
  if (faceted) {
    LightManager::lightFaces(positions, mTriangles.data(), mQuads.data(), mPolys.data(), getNumTriangles(),
                             getNumQuads(), getNumPolys());
  } else {
    LightManager::lightVertices(positions, reinterpret_cast<const float*>(mNormals.data()), mVertexColors.data(), getNumVertices());
  }
  enableGLClientState(GL_TEXTURE_COORD_ARRAY);
  enableGLClientState(GL_VERTEX_ARRAY);
  bool listed = false;
  if (isPerFaceDrawing()) {
    // An enabled colour array would override the colour set for each face, so it is on only for
    // smooth drawing.
    setGLClientState(GL_COLOR_ARRAY, !faceted);
    useClientArrays();
    gl.glVertexPointer(3, GL_FLOAT, 0, positions);
    gl.glTexCoordPointer(kTexChannels, GL_FLOAT, 0, mDrawTexCoords.data());
    if (faceted)
      drawFaceted();
    else
      drawSmooth();
  } else {
    enableGLClientState(GL_COLOR_ARRAY);
    listed = drawBatched(faceted);
  }
  // Runs while the transform is still pushed, so the repeated faces land where the first pass drew
  // them.
  if (mFlat && isMarkingFlatDepth()) drawDepthMark(faceted, listed);
  if (pushed) gl.glPopMatrix();
  if (mFlat) gl.glDepthMask(GL_TRUE);
  // The alpha holds for one drawing; a fading mesh needs it set again before the next.
  mAlpha = 1.0f;
}

// Sends the same faces a second time between beginDepthMark and endDepthMark. listed must be the
// result of the drawBatched call just before, because mVisibleIndices is filled only when a face
// was culled.
void Model::drawDepthMark(bool faceted, bool listed) {
  const Texture* texture = material->getTexture();
  beginDepthMark(texture != nullptr && !texture->isOpaque());
  if (isPerFaceDrawing()) {
    // The same faces again; the counters count them once.
    const DrawCounters counted = drawCounters();
    if (faceted)
      drawFaceted();
    else
      drawSmooth();
    drawCounters() = counted;
  } else if (listed) {
    mBatch.drawList(mVisibleIndices);
  } else {
    mBatch.drawAll();
  }
  endDepthMark();
}

void Model::drawFaceted() {
  DrawCounters& counters = drawCounters();
  drawFaces(mTriangles, true, counters.trianglesDrawn, counters.trianglesConsidered);
  drawFaces(mQuads, true, counters.quadsDrawn, counters.quadsConsidered);
  drawFaces(mPolys, true, counters.polysDrawn, counters.polysConsidered);
}

// Triangles go out in one call from the index list, while quads and polygons are sent one by one.
// Colours come from the vertex colour array.
void Model::drawSmooth() {
  const GLCalls& gl = glCalls();
  DrawCounters& counters = drawCounters();
  gl.glColorPointer(kColorChannels, GL_FLOAT, 0, mVertexColors.data());
  if (mNumTriangleIndices > 0) {
    gl.glDrawElements(GL_TRIANGLES, mNumTriangleIndices, GL_UNSIGNED_INT, mTriangleIndices.data());
    // Three indices make a triangle, so 12 indices count as 4.
    counters.trianglesDrawn += mNumTriangleIndices / TriStruct::kCorners;
    counters.trianglesConsidered += mNumTriangleIndices / TriStruct::kCorners;
  }
  drawFaces(mQuads, false, counters.quadsDrawn, counters.quadsConsidered);
  drawFaces(mPolys, false, counters.polysDrawn, counters.polysConsidered);
}

// Visits triangles, then quads, then polygons. The batch's corners, texture coordinates and face
// spans all follow this order, and drawBatched walks the faces in the same one; a change here must
// be made there too.
template <class Visit>
void Model::forEachFace(Visit visit) const {
  for (const TriStruct& face : mTriangles) visit(face, face.mIndices, TriStruct::kCorners);
  for (const QuadStruct& face : mQuads) visit(face, face.mIndices, QuadStruct::kCorners);
  for (const PolyStruct& face : mPolys) visit(face, face.mIndices.data(), face.getNumIndices());
}

// base shifts the indices for a list shared by several meshes: with base 100, corners 0, 1, 2
// become 100, 101, 102.
void Model::appendTriangles(std::vector<GLuint>& out, GLuint base) const {
  const int vertices = getNumVertices();
  forEachFace([&](const BasePoly&, const int* corners, int n) { appendFan(out, base, corners, n, vertices); });
}

// Rebuilds the batch when it is marked unbuilt or when the facet mode or a count changed;
// otherwise at most the texture coordinates are refilled. A change that keeps the counts, such as
// moved vertices, is noticed only through mBatchBuilt.
void Model::prepareBatch(bool faceted) {
  BatchKey key;
  key.faceted = faceted;
  key.vertices = mVertices.size();
  key.triangles = mTriangles.size();
  key.quads = mQuads.size();
  key.polys = mPolys.size();
  if (mBatchBuilt && key == mBatchKey) {
    if (mBatchTexStale) fillBatchTexCoords();
    return;
  }
  mBatch.clear();
  mFaceSpans.clear();
  std::vector<float>& positions = mBatch.positions();
  std::vector<GLuint>& indices = mBatch.indices();
  const int vertices = getNumVertices();
  if (faceted) {
    // Each face its own corners, so that each can carry the face's colour.
    forEachFace([&](const BasePoly&, const int* corners, int n) {
      // With two quads, the first takes vertices 0 to 3 and indices 0 to 5; the second starts at
      // vertex 4 and index 6.
      const GLuint first = static_cast<GLuint>(positions.size() / BatchGeometry::kPositionFloats);
      const GLuint firstIndex = static_cast<GLuint>(indices.size());
      for (int k = 0; k < n; ++k) {
        // A missing vertex becomes the origin instead of being left out, so the corner count stays
        // in step with the colours and texture coordinates.
        const math::Point& p = vertex(corners[k]);
        positions.insert(positions.end(), {p.x, p.y, p.z});
      }
      for (int k = 1; k + 1 < n; ++k) {
        indices.insert(indices.end(), {first, first + static_cast<GLuint>(k), first + static_cast<GLuint>(k + 1)});
      }
      mFaceSpans.push_back({firstIndex, static_cast<GLuint>(indices.size()) - firstIndex, static_cast<GLuint>(n)});
    });
  } else {
    const float* p = reinterpret_cast<const float*>(mVertices.data());
    positions.assign(p, p + mVertices.size() * BatchGeometry::kPositionFloats);
    forEachFace([&](const BasePoly&, const int* corners, int n) {
      const GLuint firstIndex = static_cast<GLuint>(indices.size());
      appendFan(indices, 0, corners, n, vertices);
      // A face whose fan was refused still gets a span, of no indices, so that spans and faces
      // stay paired. The last figure is 0 because the vertices are shared and the face has no
      // corners of its own.
      mFaceSpans.push_back({firstIndex, static_cast<GLuint>(indices.size()) - firstIndex, 0});
    });
  }
  mBatchKey = key;
  mBatchBuilt = true;
  // Reads mBatchKey.faceted for the layout, so the key must be stored first.
  fillBatchTexCoords();
}

// Lays the drawing coordinates out as the positions are: one pair per face corner when faceted,
// one per vertex otherwise.
void Model::fillBatchTexCoords() {
  std::vector<float>& tex = mBatch.texCoords();
  if (mBatchKey.faceted) {
    tex.clear();
    forEachFace([&](const BasePoly&, const int* corners, int n) {
      for (int k = 0; k < n; ++k) {
        const size_t v = static_cast<size_t>(corners[k]);
        if (corners[k] < 0 || v >= mVertices.size()) {
          // A corner without a vertex still takes a pair, to keep later corners aligned with their
          // positions.
          tex.insert(tex.end(), {0.0f, 0.0f});
        } else {
          tex.insert(tex.end(), {mDrawTexCoords[v * kTexChannels], mDrawTexCoords[v * kTexChannels + 1]});
        }
      }
    });
  } else {
    tex = mDrawTexCoords;
  }
  mBatch.texCoordsChanged();
  mBatchTexStale = false;
}

// Brings the batch up to date, fills in this frame's colours, draws the faces not culled and
// returns whether any was culled, which tells drawDepthMark what to send again.
bool Model::drawBatched(bool faceted) {
  prepareBatch(faceted);
  DrawCounters& counters = drawCounters();
  mBatch.bindVertices();
  // One walk over the faces: each face's colour into its corners (faceted),
  // the faces drawn counted and, once a face is culled, the indices of the
  // faces drawn listed (those before it are the batch's first indices).
  float* out = mBatch.colors();
  const std::vector<GLuint>& all = mBatch.indices();
  const FaceSpan* span = mFaceSpans.data();
  bool anyCulled = false;
  int drawn[3] = {0, 0, 0};
  const auto visit = [&](const BasePoly& face, int corners, int& count, auto colored) {
    if (colored) {
      // Four floats a corner, written in line (a copy call per corner costs
      // more than the copy).
      const float* color = face.mColor;
      // Culled faces are coloured too, since out must move past their corners for the next face to
      // write in its own place.
      for (int k = 0; k < corners; ++k, out += kColorChannels) {
        out[0] = color[0];
        out[1] = color[1];
        out[2] = color[2];
        out[3] = color[3];
      }
    }
    if (face.mCulled) {
      // At the first culled face, the indices before it are taken over in one go. With three quads
      // and the second culled, indices 0 to 5 are copied here and 12 to 17 are added later.
      if (!anyCulled) mVisibleIndices.assign(all.begin(), all.begin() + span->firstIndex);
      anyCulled = true;
    } else {
      ++count;
      if (anyCulled)
        mVisibleIndices.insert(mVisibleIndices.end(), all.begin() + span->firstIndex,
                               all.begin() + span->firstIndex + span->indexCount);
    }
    // Advances for every face, culled or not, to keep span and face paired.
    ++span;
  };
  // The flag is passed as a type, so the colour test is settled at compile time instead of for
  // each face.
  const auto walk = [&](auto colored) {
    for (const TriStruct& face : mTriangles) visit(face, TriStruct::kCorners, drawn[0], colored);
    for (const QuadStruct& face : mQuads) visit(face, QuadStruct::kCorners, drawn[1], colored);
    for (const PolyStruct& face : mPolys) visit(face, face.getNumIndices(), drawn[2], colored);
  };
  if (faceted)
    walk(std::true_type());
  else
    walk(std::false_type());
  // The walk did not move out in this mode, so it still points at the start of the colours.
  if (!faceted) std::copy(mVertexColors.begin(), mVertexColors.end(), out);
  // A flat mesh is drawn where it is in the order: it writes no depth.
  const Hold hold = mFlat ? Hold::No : Hold::WithMeshes;
  if (anyCulled)
    mBatch.drawList(mVisibleIndices, hold);
  else
    mBatch.drawAll(hold);
  counters.trianglesDrawn += drawn[0];
  counters.quadsDrawn += drawn[1];
  counters.polysDrawn += drawn[2];
  // The face-by-face drawing looks at every quad and polygon but only at
  // the triangles culling listed.
  counters.trianglesConsidered += faceted ? static_cast<int>(mTriangles.size()) : drawn[0];
  counters.quadsConsidered += static_cast<int>(mQuads.size());
  counters.polysConsidered += static_cast<int>(mPolys.size());
  return anyCulled;
}

// Outlines the mesh's box, in green for an ordinary mesh and in thick yellow lines for a flat one.
// The line width then goes back to 1, GL's default, so later lines are unaffected.
void Model::drawDebug() const {
  if (!mFlat) {
    drawBoundingBox(mBox, kNonFlatBoxColor);
    return;
  }
  const GLCalls& gl = glCalls();
  gl.glLineWidth(kFlatLineWidth);
  drawBoundingBox(mBox, kFlatBoxColor);
  gl.glLineWidth(1.0f);
}

// Texture coordinates are kept as one pair per vertex, so both figures come from the vertex count.
std::ostream& Model::print(std::ostream& out) const {
  out << "Model object, name: " << mName << "\n"
      << "[Vertices: [" << getNumVertices() << "]] "
      << "[TexVertices: [" << getNumVertices() << "]] "
      << "[Faces: [" << getNumFaces() << "]] ";
  return out;
}

// Writes two lines to the log, each led by one tab per level of indent.
void Model::printInfo(int indent) const {
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  ErrorLog::printInfo("Model: Name: '%s'\n", mName.c_str());
  for (int i = 0; i < indent; ++i) ErrorLog::printInfo("\t");
  ErrorLog::printInfo("Model (cont'd): Vertices: %d, Triangles: %d, Quads: %d, Polygons: %d.\n", getNumVertices(),
                      getNumTriangles(), getNumQuads(), getNumPolys());
}

}  // namespace graphics
