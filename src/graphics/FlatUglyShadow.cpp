#include "graphics/FlatUglyShadow.h"

#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Group.h"
#include "graphics/LightManager.h"
#include "graphics/TextureManager.h"
#include "util/Matrix4.h"
#include "util/Vector.h"

#include <algorithm>
#include <cstdint>

namespace {

// How far the shadow is stretched: its sheared top lies this share of the
// group's height along the light.
constexpr float kStretch = 0.4f;
// A colour channel's byte as GL reads it: 255 is full.
constexpr float kChannelMax = 255.0f;

template <class Faces>
void drawFaces(const Faces& faces) {
  for (const auto& face : faces) face.draw();
}

// Walks the meshes that cast a shadow, in drawing order: animated groups and
// meshes cast none.
template <class Visit>
void forEachShadowModel(const graphics::Group& group, Visit visit) {
  if (group.hasKeyframes()) return;
  for (const graphics::Model& model : group.getSubModels()) {
    if (!model.hasKeyframes()) visit(model);
  }
  for (const graphics::Group& sub : group.getSubGroups()) forEachShadowModel(sub, visit);
}

// What the batch of a hierarchy is made from: the number of meshes, their
// vertices and faces.
uint64_t shadowKey(const graphics::Group& group) {
  uint64_t key = 1469598103934665603ULL;  // FNV-1a over the counts
  auto mix = [&key](uint64_t value) {
    key ^= value;
    key *= 1099511628211ULL;
  };
  forEachShadowModel(group, [&](const graphics::Model& model) {
    mix(static_cast<uint64_t>(model.getNumVertices()));
    mix(static_cast<uint64_t>(model.getNumTriangles()));
    mix(static_cast<uint64_t>(model.getNumQuads()));
    mix(static_cast<uint64_t>(model.getNumPolys()));
  });
  return key;
}

// The direction the shadow falls along, in the frame of the last
// prepareLightsForModel; false when the room has no light.
bool shadowDirection(math::Vector& s) {
  int numPositional = 0, numDirectional = 0;
  const LightRecord* positional = nullptr;
  const LightRecord* directional = nullptr;
  LightManager::getCurrentRoomLights(numPositional, numDirectional, positional, directional);
  if (numPositional > 0) {
    const float* p = positional[0].objectPosition;
    s = math::Vector(-p[0], -p[1], -p[2]);
    return true;
  }
  if (numDirectional > 0) {
    const float* d = directional[0].objectDirection;
    s = math::Vector(d[0], d[1], d[2]);
    return true;
  }
  return false;
}

}  // namespace

void FlatUglyShadow::draw(std::vector<graphics::Group*> groups) {
  if (!isEnabled()) return;
  const graphics::GLCalls& gl = graphics::glCalls();
  setMatrixMode(GL_MODELVIEW);
  for (graphics::Group* group : groups) {
    math::Matrix4 m = group->getMatrix();
    const float* t = m.getData();
    m.setTranslation(t[12], t[13], 0.0f);  // dropped to the ground, keeping its turn and place
    LightManager::prepareLightsForModel(m);
    math::Vector along;
    const float h = 2.0f * group->getBox().halfExtent[2];
    // Without a light, with light running level or without height there is
    // no shadow to shear (and nothing to divide by).
    if (!shadowDirection(along) || along.z == 0.0f || h <= 0.0f) continue;
    along *= -h / along.z;
    along *= kStretch;
    // Sheared along the light, flattened, then placed: one matrix.
    float values[math::Matrix4::kSize];
    const math::Matrix4 identity;
    std::copy_n(identity.getData(), math::Matrix4::kSize, values);
    values[8] = along.x / h;  // row 2 (the z axis), column 0
    values[9] = along.y / h;  // row 2, column 1
    math::Matrix4 placed;
    placed.set(values);
    math::Matrix4 flatten;
    flatten.scale(math::XyzSet(1.0f, 1.0f, 0.0f));
    placed.multiply(flatten);
    placed.multiply(m);
    placed.multiply(getViewMatrix());
    // Onto the camera's matrix, which the modelview holds here, and loaded
    // whole: a matrix a held draw can take as it is.
    placed.multiply(getCameraMatrix());
    // The shadow is its colour alone: whatever texture the last mesh left
    // bound would show through, and the alpha test would drop the shadow
    // where that texel is clear. No texture is bound, as for a mesh whose
    // material names none.
    TextureManager::bindTexture(GL_TEXTURE_2D, 0);
    setMeshAlphaTest(mColor.getAlpha() == 0);
    gl.glPushMatrix();
    gl.glLoadMatrixf(placed.getData());
    drawGroup(*group);
    gl.glPopMatrix();
  }
}

void FlatUglyShadow::drawGroup(const graphics::Group& group) const {
  if (group.hasKeyframes()) return;
  if (!graphics::isPerFaceDrawing()) {
    drawBatch(group);
    return;
  }
  const graphics::GLCalls& gl = graphics::glCalls();
  useClientArrays();
  for (const graphics::Model& model : group.getSubModels()) {
    if (model.hasKeyframes()) continue;
    gl.glColor4ubv(mColor.getData());
    enableGLClientState(GL_VERTEX_ARRAY);
    disableGLClientState(GL_COLOR_ARRAY);
    disableGLClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, model.getVertices().data());
    drawFaces(model.getTriangles());
    drawFaces(model.getQuads());
    drawFaces(model.getPolys());
  }
  for (const graphics::Group& sub : group.getSubGroups()) drawGroup(sub);
}

void FlatUglyShadow::drawBatch(const graphics::Group& group) const {
  graphics::Group::ShadowCache& cache = group.getShadowCache();
  const uint64_t key = shadowKey(group);
  if (cache.key != key || cache.geometry.isEmpty()) {
    cache.geometry.clear();
    std::vector<float>& positions = cache.geometry.positions();
    std::vector<GLuint>& indices = cache.geometry.indices();
    forEachShadowModel(group, [&](const graphics::Model& model) {
      const GLuint base = static_cast<GLuint>(positions.size() / graphics::BatchGeometry::kPositionFloats);
      const float* p = reinterpret_cast<const float*>(model.getVertices().data());
      positions.insert(positions.end(), p, p + model.getVertices().size() * graphics::BatchGeometry::kPositionFloats);
      model.appendTriangles(indices, base);
    });
    cache.key = key;
  }
  if (cache.geometry.isEmpty()) return;
  // The colour goes to every corner through the colour array the meshes
  // draw with, so the arrays stay as they are between meshes and shadows.
  enableGLClientState(GL_VERTEX_ARRAY);
  enableGLClientState(GL_COLOR_ARRAY);
  const bool placed = cache.geometry.bindVertices();
  const uint32_t color = static_cast<uint32_t>(mColor.getRed()) | (static_cast<uint32_t>(mColor.getGreen()) << 8) |
                         (static_cast<uint32_t>(mColor.getBlue()) << 16) |
                         (static_cast<uint32_t>(mColor.getAlpha()) << 24);
  if (placed || !cache.colored || cache.color != color) {
    constexpr int kChannels = graphics::BatchGeometry::kColorFloats;
    const float rgba[kChannels] = {mColor.getRed() / kChannelMax, mColor.getGreen() / kChannelMax,
                                   mColor.getBlue() / kChannelMax, mColor.getAlpha() / kChannelMax};
    float* out = cache.geometry.colors();
    for (int v = 0; v < cache.geometry.getNumVertices(); ++v, out += kChannels) std::copy(rgba, rgba + kChannels, out);
    cache.color = color;
    cache.colored = true;
  }
  cache.geometry.drawAll(graphics::Hold::AfterMeshes);
}
