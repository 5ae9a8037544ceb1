#include "graphics/GLCalls.h"

namespace graphics {

namespace {

// The stand-in of one entry point: ignores its arguments, returns zero.
template <class F>
struct NoGL;

template <class R, class... A>
struct NoGL<R (*)(A...)> {
  static R call(A...) { return R(); }
};

}  // namespace

GLCalls::GLCalls() {
#define QV_GL_STAND_IN(name) name = &NoGL<decltype(&::name)>::call;
  QV_GL_ALL(QV_GL_STAND_IN)
#undef QV_GL_STAND_IN
}

GLCalls& glCalls() {
  static GLCalls calls;
  return calls;
}

void resetGLCalls() { glCalls() = GLCalls(); }

int glEntryPointCount() {
  int count = 0;
#define QV_GL_COUNT(name) ++count;
  QV_GL_ALL(QV_GL_COUNT)
#undef QV_GL_COUNT
  return count;
}

}  // namespace graphics
