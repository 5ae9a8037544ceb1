#include "graphics/GLCalls.h"

#include "util/ErrorLog.h"

namespace graphics {

namespace {
// A broken context can report errors for ever; the check stops after these.
const int kMaxErrorsPerCheck = 16;
}  // namespace

GLCalls& glCalls() {
  static GLCalls calls;
  return calls;
}

bool checkGLErrors(const char* where) {
  const GLCalls& calls = glCalls();
  if (calls.getError == nullptr || *calls.getError == nullptr) return true;
  bool clean = true;
  for (int i = 0; i < kMaxErrorsPerCheck; ++i) {
    const GLenum error = (*calls.getError)();
    if (error == GL_NO_ERROR) break;
    clean = false;
    ErrorLog::printError("GL error in %s: 0x%x\n", where, static_cast<unsigned>(error));
  }
  return clean;
}

}  // namespace graphics
