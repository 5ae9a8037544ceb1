#ifndef QV_GRAPHICS_GLCALLS_H
#define QV_GRAPHICS_GLCALLS_H

// The OpenGL entry points the engine calls. The GL library is loaded at run
// time by the shell, which owns the entry-point table; it hands the engine
// the addresses of its table's pointers here, so that the engine always
// calls through the current table and never links against GL. Until the
// shell has done so (or while a pointer is null) a call does nothing.
#include <GL/gl.h>

namespace graphics {

struct GLCalls {
  decltype(&::glEnable)* enable = nullptr;
  decltype(&::glDisable)* disable = nullptr;
  decltype(&::glMatrixMode)* matrixMode = nullptr;
  decltype(&::glGenTextures)* genTextures = nullptr;
  decltype(&::glBindTexture)* bindTexture = nullptr;
  decltype(&::glTexParameteri)* texParameteri = nullptr;
  decltype(&::glTexImage2D)* texImage2D = nullptr;
  decltype(&::glDeleteTextures)* deleteTextures = nullptr;

  // Primitive drawing and the model-view stack (the world's draw passes and
  // the debug boxes).
  decltype(&::glBegin)* begin = nullptr;
  decltype(&::glEnd)* end = nullptr;
  decltype(&::glVertex3f)* vertex3f = nullptr;
  decltype(&::glColor4ub)* color4ub = nullptr;
  decltype(&::glPushMatrix)* pushMatrix = nullptr;
  decltype(&::glPopMatrix)* popMatrix = nullptr;
  decltype(&::glLoadMatrixf)* loadMatrixf = nullptr;
  decltype(&::glGetError)* getError = nullptr;
};

// The table of the process.
GLCalls& glCalls();

// Calls the entry point when it is there; otherwise does nothing.
template <class Fn, class... Args>
void callGL(Fn* const* entry, Args... args) {
  if (entry != nullptr && *entry != nullptr) (*entry)(args...);
}

// Reads and logs every pending GL error ("GL error in <where>: <code>");
// true when there was none. Nothing is checked without the entry point.
bool checkGLErrors(const char* where);

}  // namespace graphics

#endif
