#ifndef QV_APP_GLFUNCTIONS_H
#define QV_APP_GLFUNCTIONS_H

// The program's only way to OpenGL. The GL library is loaded at run time, so
// every GL function the program calls is a pointer in namespace qvgl that
// loadGLFunctions fills by name after each window with a GL context has been
// created. gl.h is included for its types and constants only; calling a GL
// function without the qvgl:: prefix fails to link, which is intended.
#include <GL/gl.h>

// The entry points, group by group, in the order they are fetched.
#define QV_GL_VERTEX_ARRAYS(X) X(glColorPointer) X(glTexCoordPointer) X(glVertexPointer)
#define QV_GL_IMMEDIATE_AND_STATE(X)                                                                   \
  X(glBegin) X(glBitmap) X(glBlendFunc) X(glCallList) X(glCallLists) X(glClear) X(glColor4fv)          \
  X(glCullFace) X(glDepthFunc) X(glDepthRange) X(glDisableClientState) X(glEnableClientState) X(glEnd) \
  X(glEndList) X(glGenLists) X(glHint) X(glLightfv) X(glLightModelfv) X(glListBase) X(glMaterialfv)    \
  X(glNewList) X(glNormalPointer) X(glNormal3fv) X(glOrtho) X(glPixelStorei) X(glRasterPos2f)          \
  X(glScalef) X(glShadeModel) X(glTexCoord2f) X(glTexEnvf) X(glTexGeni) X(glTexParameteri)            \
  X(glVertex3f) X(glVertex3fv) X(glAlphaFunc) X(glClipPlane) X(glColor3fv) X(glColor4f)               \
  X(glDrawArrays) X(glGetIntegerv) X(glInitNames) X(glLoadName) X(glPointSize) X(glPolygonMode)       \
  X(glPopAttrib) X(glPushAttrib) X(glPushName) X(glReadPixels) X(glRecti) X(glRenderMode)             \
  X(glRotatef) X(glSelectBuffer) X(glTexEnvi) X(glVertex2i)
#define QV_GL_STRINGS_AND_ERRORS(X) X(glGetString) X(glGetError)
#define QV_GL_MATRICES(X)                                                                  \
  X(glGetFloatv) X(glLoadIdentity) X(glLoadMatrixf) X(glMatrixMode) X(glMultMatrixf)       \
  X(glPopMatrix) X(glPushMatrix) X(glTranslatef)
#define QV_GL_DRAWING_AND_COLOUR(X)                                                        \
  X(glDrawElements) X(glFinish) X(glLineWidth) X(glColor3f) X(glClearColor) X(glColor3ub)  \
  X(glColor3ubv) X(glViewport)
#define QV_GL_TEXTURES_AND_CAPS(X) \
  X(glBindTexture) X(glDeleteTextures) X(glDisable) X(glEnable) X(glGenTextures) X(glTexImage2D)
#define QV_GL_STENCIL_DEPTH_EXTRAS(X)                                                       \
  X(glStencilOp) X(glStencilFunc) X(glClearStencil) X(glIsEnabled) X(glDepthMask)           \
  X(glColor4ubv) X(glColor4ub) X(glScissor) X(glFrustum)

#define QV_GL_ALL(X)                                                                       \
  QV_GL_VERTEX_ARRAYS(X) QV_GL_IMMEDIATE_AND_STATE(X) QV_GL_STRINGS_AND_ERRORS(X)          \
  QV_GL_MATRICES(X) QV_GL_DRAWING_AND_COLOUR(X) QV_GL_TEXTURES_AND_CAPS(X)                 \
  QV_GL_STENCIL_DEPTH_EXTRAS(X)

namespace qvgl {

#define QV_GL_DECLARE(name) extern decltype(&::name) name;
QV_GL_ALL(QV_GL_DECLARE)
#undef QV_GL_DECLARE

// How an entry point's address is found by name; null when the library has
// none. The game uses SDL_GL_GetProcAddress on the loaded library.
using ProcLookup = void* (*)(const char* name);

// Replaces the lookup (tests give a table of their own); null restores SDL's.
void setProcLookup(ProcLookup lookup);

// The number of entry points in the table.
int entryPointCount();

// Null every pointer, so nothing from a library that is gone is reached.
void clearGLFunctions();

}  // namespace qvgl

// The address of the named entry point, or null.
void* getGLProcAddress(const char* name);
// The address of the named entry point; a missing one ends the program
// ("GetProcAddress(\"name\") failed!") with the pointers before it filled.
void* requireGLProc(const char* name);
// Fills the whole table group by group; always true (a gap is fatal).
bool loadGLFunctions();

#endif
