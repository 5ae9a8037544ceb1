#ifndef QV_GRAPHICS_GLCALLS_H
#define QV_GRAPHICS_GLCALLS_H

// The OpenGL entry points of the program. The GL library is loaded at run
// time: the shell fetches every entry point of this list by name after a
// window with its GL context exists and hands the addresses to the
// engine's table here, so nothing links against GL. gl.h is included for
// its types and constants only.
//
// Until the table is filled (and after it is reset, when the library is
// gone) every entry point is a stand-in that does nothing and returns zero
// (a null string for glGetString), so code may run without a context.
// Counting the calls (GLCallCounting.h) and holding draws back behind a
// hook (GLHook.h) put wrappers of their own into this table.
#include <GL/gl.h>

// The entry points, group by group, in the order the shell fetches them.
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
  X(glColor4ubv) X(glColor4ub) X(glScissor) X(glFrustum) X(glReadBuffer) X(glColorMask)       \
  X(glFlush)

// Buffer objects, fetched only where the context has them (GL 1.5, or the
// ARB extension under the same names with "ARB" appended); the engine draws
// from client arrays where they are missing. Each entry: name, pointer type.
#define QV_GL_BUFFER_OBJECTS(X)                                                             \
  X(glBindBuffer, PFNGLBINDBUFFERPROC) X(glBufferData, PFNGLBUFFERDATAPROC)                 \
  X(glBufferSubData, PFNGLBUFFERSUBDATAPROC) X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)     \
  X(glGenBuffers, PFNGLGENBUFFERSPROC)

#define QV_GL_ALL(X)                                                                       \
  QV_GL_VERTEX_ARRAYS(X) QV_GL_IMMEDIATE_AND_STATE(X) QV_GL_STRINGS_AND_ERRORS(X)          \
  QV_GL_MATRICES(X) QV_GL_DRAWING_AND_COLOUR(X) QV_GL_TEXTURES_AND_CAPS(X)                 \
  QV_GL_STENCIL_DEPTH_EXTRAS(X)

namespace graphics {

// One pointer per entry point, named as the GL function:
// graphics::glCalls().glEnable(GL_BLEND).
struct GLCalls {
#define QV_GL_MEMBER(name) decltype(&::name) name;
  QV_GL_ALL(QV_GL_MEMBER)
#undef QV_GL_MEMBER
#define QV_GL_OPTIONAL_MEMBER(name, type) type name;
  QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_MEMBER)
#undef QV_GL_OPTIONAL_MEMBER
  // Whether the buffer-object entry points above reach a real context.
  bool bufferObjects = false;

  // Every entry point a stand-in that does nothing.
  GLCalls();

  // Puts the table in place of the process's (the shell's once the GL
  // library is loaded, or a test's recording one): call counting, when on,
  // goes on counting over it, and a held-draw hook is disarmed first.
  // Answers the table it replaces.
  // Kept by value, not in a util::HostSlot: every GL call reads its entry point straight from the table.
  static GLCalls install(const GLCalls& table);
};

// The table of the process.
GLCalls& glCalls();
// Back to the stand-ins (the library that filled the table is gone).
void resetGLCalls();
// The number of entry points in the table.
int glEntryPointCount();

// Reads and logs every pending GL error ("GL error in <where>: <code>");
// true when there was none. Does nothing (true) while GL error checking is
// off: every glGetError waits for the renderer to catch up.
bool checkGLErrors(const char* where);

// GL error checking: on in builds with assertions, off in release builds,
// where no check point asks GL for its error state.
void setGLErrorChecking(bool on);
bool isGLErrorChecking();

// The buffer-object entry points of the current context by name (the core
// names from GL 1.5 on, else the ARB extension's); without either the
// table keeps its stand-ins and bufferObjects stays false. Counts as a new
// context: buffers of an older one are never used again.
void loadGLBufferObjects(const char* version, const char* extensions, void* (*lookup)(const char* name));
// Grows with every context the buffer objects were probed for, so that a
// drawing cache can tell its buffers are from a context that is gone.
unsigned glContextGeneration();

}  // namespace graphics

#endif
