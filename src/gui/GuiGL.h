#ifndef QV_GUI_GUIGL_H
#define QV_GUI_GUIGL_H

// The OpenGL entry points the GUI draws with. Each entry holds the address
// of the shell's pointer for that function, so a call always reaches the
// current window's library; an entry not filled in (or a null pointer)
// does nothing and answers zero.
#include <GL/gl.h>

// The entry points the GUI calls.
#define QV_GUI_GL_ALL(X)                                                                            \
  X(glBegin) X(glBlendFunc) X(glColor4ubv) X(glColorPointer) X(glDisableClientState) X(glDrawArrays) \
  X(glEnableClientState) X(glEnd) X(glGetFloatv) X(glLoadIdentity) X(glMultMatrixf) X(glOrtho)      \
  X(glPopMatrix) X(glPushMatrix) X(glRotatef) X(glTexCoord2f) X(glTexCoordPointer) X(glVertex3f)    \
  X(glVertexPointer)

namespace gui {

template <class Fn>
struct GLEntry;

template <class R, class... A>
struct GLEntry<R (*)(A...)> {
  using Fn = R (*)(A...);
  Fn* slot = nullptr;
  R operator()(A... args) const {
    if (slot == nullptr || *slot == nullptr) return R();
    return (*slot)(args...);
  }
};

struct GuiGLTable {
#define QV_GUI_GL_MEMBER(name) GLEntry<decltype(&::name)> name;
  QV_GUI_GL_ALL(QV_GUI_GL_MEMBER)
#undef QV_GUI_GL_MEMBER
};

// The table of the process: gl().glOrtho(...).
GuiGLTable& gl();

}  // namespace gui

#endif
