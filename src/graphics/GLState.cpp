#include "graphics/GLState.h"

#include "graphics/GLCalls.h"

#include <map>

namespace {

struct GLStateCache {
  std::map<GLenum, bool> enabled;
  GLenum matrixMode = 0;
  bool matrixModeKnown = false;
  math::Matrix4 camera;
  int drawn = 0;
};

GLStateCache& cache() {
  static GLStateCache state;
  return state;
}

bool switchCap(GLenum capability, bool on) {
  auto it = cache().enabled.find(capability);
  const bool known = it != cache().enabled.end();
  const bool was = known && it->second;
  if (known && was == on) return was;
  graphics::GLCalls& gl = graphics::glCalls();
  if (on) {
    graphics::callGL(gl.enable, capability);
  } else {
    graphics::callGL(gl.disable, capability);
  }
  cache().enabled[capability] = on;
  return was;
}

}  // namespace

void initGLState() {
  cache() = GLStateCache();
  // Pictures are drawn textured unless a drawer switches texturing off.
  enableGLCap(GL_TEXTURE_2D);
}

bool enableGLCap(GLenum capability) { return switchCap(capability, true); }
bool disableGLCap(GLenum capability) { return switchCap(capability, false); }

void setMatrixMode(GLenum mode) {
  if (cache().matrixModeKnown && cache().matrixMode == mode) return;
  graphics::callGL(graphics::glCalls().matrixMode, mode);
  cache().matrixMode = mode;
  cache().matrixModeKnown = true;
}

void setCameraMatrix(const math::Matrix4& matrix) { cache().camera = matrix; }
const math::Matrix4& getCameraMatrix() { return cache().camera; }
void resetDrawCounters() { cache().drawn = 0; }
int getDrawCounter() { return cache().drawn; }
void countDraw() { ++cache().drawn; }
