#include "graphics/GLCalls.h"

#include "util/ErrorLog.h"

namespace graphics {

namespace {

// A broken context can report errors for ever; a check stops after these.
const int kMaxErrorsPerCheck = 16;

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

bool checkGLErrors(const char* where) {
  bool clean = true;
  for (int i = 0; i < kMaxErrorsPerCheck; ++i) {
    const GLenum error = glCalls().glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    ErrorLog::printError("GL error in %s: 0x%x\n", where, static_cast<unsigned>(error));
  }
  return clean;
}

}  // namespace graphics
