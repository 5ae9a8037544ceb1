/*
 * Draws a particle system as camera-facing textured squares in one GL call. The texture and blend
 * factors come from the constructor or from a text line, which buildFromString checks word by
 * word. draw derives two half-length axes from the camera, writes four corners and colours a
 * particle into arrays shared by all drawers, and sets the depth mask, culling and modelview
 * matrix back at the end.
 */
#include "graphics/OpenGLDrawer.h"

#include "graphics/Camera.h"
#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/WorldLink.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct BlendName {
  const char* name;
  GLenum factor;
};

constexpr BlendName kBlendNames[] = {
    {"GL_ZERO", GL_ZERO},
    {"GL_ONE", GL_ONE},
    {"GL_DST_COLOR", GL_DST_COLOR},
    {"GL_ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
    {"GL_SRC_COLOR", GL_SRC_COLOR},
    {"GL_ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {"GL_SRC_ALPHA", GL_SRC_ALPHA},
    {"GL_ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"GL_DST_ALPHA", GL_DST_ALPHA},
    {"GL_ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
    {"GL_SRC_ALPHA_SATURATE", GL_SRC_ALPHA_SATURATE},
};

// The pairs OpenGL 1.1 does not take.
bool refusedPair(GLenum src, GLenum dst) {
  // The source colour is refused as a source factor and the destination colour as a destination
  // factor: (GL_SRC_COLOR, GL_ZERO) is refused, while (GL_ZERO, GL_SRC_COLOR) passes.
  return src == GL_SRC_COLOR || src == GL_ONE_MINUS_SRC_COLOR || dst == GL_DST_COLOR ||
         dst == GL_ONE_MINUS_DST_COLOR || dst == GL_SRC_ALPHA_SATURATE;
}

graphics::Texture* textureNamed(const std::string& name) {
  return TextureManager::getTexture(TextureManager::getHandle(name));
}

// Where a square's corners lie: upper left, upper right, lower right, lower
// left as the camera sees them.
constexpr int kCorners = 4;
constexpr int kColorBytes = 4;  // a colour as red, green, blue and alpha bytes
constexpr GLfloat kTexCoords[kCorners * 2] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};

// The squares of the system being drawn, kept between draws so that a frame
// allocates nothing once they are as long as the largest system.
struct Squares {
  // A square takes 12 floats of corners, 8 floats of texture coordinates and 16 colour bytes.
  std::vector<GLfloat> corners;
  std::vector<GLfloat> texCoords;
  std::vector<GLubyte> colors;
};
// One store serves every drawer, so its contents hold only until the next draw.
Squares sSquares;
constexpr int kCheckBefore = 43;
constexpr int kCheckAfter = 144;

}  // namespace

// The factors are kept as given; the check of names and pairs belongs to buildFromString.
OpenGLDrawer::OpenGLDrawer(const std::string& textureName, GLenum srcBlend, GLenum dstBlend)
    : mTexture(textureNamed(textureName)), mSrcBlend(srcBlend), mDstBlend(dstBlend) {}

GLenum OpenGLDrawer::blendFactorFromName(const std::string& name) {
  for (const BlendName& entry : kBlendNames) {
    if (name == entry.name) return entry.factor;
  }
  // An error code rather than a blend factor, so it cannot be mistaken for an entry of the table.
  return GL_INVALID_VALUE;
}

void OpenGLDrawer::buildFromString(const std::string& text) {
  // Buffers as long as the text hold any word it has; longer words than
  // kMaxWord are refused below.
  std::vector<char> words[3];
  for (std::vector<char>& word : words) word.assign(text.size() + 1, '\0');
  // The leading word must match literally, or nothing is read and the count stays below 3.
  // "OpenGLDrawer spark GL_SRC_ALPHA GL_ONE" gives 3; text after the third word is ignored.
  const int read = std::sscanf(text.c_str(), "OpenGLDrawer %s %s %s", words[0].data(), words[1].data(),
                               words[2].data());
  bool tooLong = false;
  for (const std::vector<char>& word : words) tooLong = tooLong || std::strlen(word.data()) > kMaxWord;
  if (read < 3 || tooLong) {
    ErrorLog::printError("OpenGLDrawer::buildFromString(%s): particle drawer got invalid string.\n", text.c_str());
    // Texture and factors stay as they were before the call.
    return;
  }
  mTexture = textureNamed(words[0].data());
  mSrcBlend = blendFactorFromName(words[1].data());
  mDstBlend = blendFactorFromName(words[2].data());
  if (mSrcBlend == GL_INVALID_VALUE || mDstBlend == GL_INVALID_VALUE) {
    ErrorLog::printError("OpenGLDrawer::buildFromString(%s): particle drawer read invalid blend enum.\n",
                         text.c_str());
    // One bad name replaces both factors, but the new texture is kept.
    mSrcBlend = mDstBlend = GL_ONE;
  } else if (refusedPair(mSrcBlend, mDstBlend)) {
    ErrorLog::printError("OpenGLDrawer::buildFromString(%s): invalid blend mode (%s,%s) specified.\n", text.c_str(),
                         words[1].data(), words[2].data());
    mSrcBlend = mDstBlend = GL_ONE;
  }
}

void OpenGLDrawer::draw(ParticleSystem& system) {
  graphics::checkGLErrors("OpenGLDrawer", kCheckBefore);
  // Leaves before any GL state is changed, so there is nothing to restore.
  if (mTexture == nullptr) return;
  if (mTexture->isNotCached()) mTexture->cache();

  math::Position camera;
  if (graphics::WorldLink* world = graphics::WorldLink::installed()) camera = world->getCamera();
  const math::Vector& forward = camera.forward();
  math::Vector left = math::cross(camera.up(), forward);
  // The up axis is made again from forward and left, so the square stays at right angles to the
  // view even if the camera's own up is not.
  math::Vector up = math::cross(forward, left);
  // Half-length axes make the square's side equal the particle size: for size 2, rise is one unit
  // up plus one unit left of the centre, and the opposite corner lies two units away on each axis.
  left.setLength(0.5f);
  up.setLength(0.5f);

  graphics::GLCalls& gl = graphics::glCalls();
  // The corners run clockwise as the camera sees them, which GL's default front-face rule takes
  // for back faces.
  disableGLCap(GL_CULL_FACE);
  mTexture->bind();
  gl.glDepthMask(GL_FALSE);
  enableGLCap(GL_BLEND);
  gl.glBlendFunc(mSrcBlend, mDstBlend);
  setMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  // The view matrix replaces the current one, so particle positions are taken as world
  // coordinates.
  gl.glLoadMatrixf(getViewMatrix().getData());
  // Every particle's square in one call, each corner with its particle's
  // colour: GL draws the squares in the order listed, as one call a
  // particle would.
  int count = 0;
  const Particle* particles = getParticles(system, count);
  std::vector<GLfloat>& corners = sSquares.corners;
  std::vector<GLfloat>& texCoords = sSquares.texCoords;
  std::vector<GLubyte>& colors = sSquares.colors;
  const size_t squares = count > 0 ? static_cast<size_t>(count) : 0;
  corners.resize(squares * kCorners * 3);
  colors.resize(squares * kCorners * kColorBytes);
  // Texture coordinates are the same for each square, so this array only grows and just the new
  // part is filled: going from 10 squares to 25 writes squares 10 to 24.
  if (texCoords.size() < squares * kCorners * 2) {
    const size_t had = texCoords.size() / (kCorners * 2);
    texCoords.resize(squares * kCorners * 2);
    for (size_t i = had; i < squares; ++i) std::copy(kTexCoords, kTexCoords + kCorners * 2, &texCoords[i * kCorners * 2]);
  }
  for (size_t i = 0; i < squares; ++i) {
    const Particle& particle = particles[i];
    const math::Vector rise = (up + left) * particle.size;
    const math::Vector across = (up - left) * particle.size;
    const math::Point cornerPoints[kCorners] = {particle.position + rise, particle.position + across,
                                                particle.position - rise, particle.position - across};
    for (int c = 0; c < kCorners; ++c) {
      GLfloat* corner = &corners[(i * kCorners + static_cast<size_t>(c)) * 3];
      corner[0] = cornerPoints[c].x;
      corner[1] = cornerPoints[c].y;
      corner[2] = cornerPoints[c].z;
      std::copy(particle.color.getData(), particle.color.getData() + kColorBytes,
                &colors[(i * kCorners + static_cast<size_t>(c)) * kColorBytes]);
    }
  }
  enableGLClientState(GL_VERTEX_ARRAY);
  enableGLClientState(GL_COLOR_ARRAY);
  enableGLClientState(GL_TEXTURE_COORD_ARRAY);
  useClientArrays();
  gl.glVertexPointer(3, GL_FLOAT, 0, corners.data());
  gl.glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
  gl.glColorPointer(kColorBytes, GL_UNSIGNED_BYTE, 0, colors.data());
  if (squares > 0) gl.glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(squares * kCorners));

  gl.glDepthMask(GL_TRUE);
  enableGLCap(GL_CULL_FACE);
  graphics::checkGLErrors("OpenGLDrawer", kCheckAfter);
  gl.glPopMatrix();
}
