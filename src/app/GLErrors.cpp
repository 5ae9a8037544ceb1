/*
 * Turns OpenGL error codes into log text: glCheckPoint builds a label for a place in the code, and
 * printGLErrors takes one queued error and logs it under that label.
 */
#include "app/GLErrors.h"

#include "app/GLFunctions.h"
#include "util/ErrorLog.h"

std::string glErrorName(unsigned code) {
  switch (code) {
    case GL_NO_ERROR: return "No OpenGL errors";
    case GL_INVALID_ENUM: return "Invalid GLenum passed to OpenGL";
    case GL_INVALID_VALUE: return "Invalid value (numeric argument) passed to OpenGL";
    case GL_INVALID_OPERATION: return "Invalid OpenGL operation executed";
    case GL_STACK_OVERFLOW: return "OpenGL stack overflow (most likely a matrix stack)";
    case GL_STACK_UNDERFLOW: return "OpenGL stack underflow (most likely a matrix stack)";
    case GL_OUT_OF_MEMORY: return "OpenGL is out of memory.  This is rare and probably a sign of something very bad";
    default: return "Unknown OpenGL error";
  }
}

void printGLErrors(const std::string& label) {
  // The function pointer stays null until loadGLFunctions fills it, so it has to be tested before
  // the call below.
  if (qvgl::glGetError == nullptr || !graphics::isGLErrorChecking()) return;
  GLenum code = qvgl::glGetError();
  // The error has left GL's queue by now, so with 'e' disabled it is dropped, not kept for the
  // next check.
  if (code == GL_NO_ERROR || !ErrorLog::isEnabled('e')) return;
  ErrorLog::printString(label + " called printGLErrors().  See error below.\n" + "OpenGL Error State was: " +
                        glErrorName(code) + "\n");
}

std::string glCheckPoint(const char* module, int line) { return module + std::string(" line ") + std::to_string(line); }
