#ifndef QV_TESTS_APP_SHELLRECORDINGGL_H
#define QV_TESTS_APP_SHELLRECORDINGGL_H

#include "app/GLFunctions.h"
#include "graphics/GLState.h"
#include "support/RecordingGL.h"

// The recording GL library loaded by name into the shell's table too, as
// the shell loads a real one; the shell's table is emptied again after.
class ShellRecordingGL : public RecordingGL {
public:
  ShellRecordingGL() {
    qvgl::setProcLookup(&RecordingGL::lookup);
    loadGLFunctions();
    initGLState();
    clear();
  }
  ~ShellRecordingGL() override {
    qvgl::setProcLookup(nullptr);
    qvgl::clearGLFunctions();
  }
};

#endif
