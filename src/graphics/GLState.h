#ifndef QV_GRAPHICS_GLSTATE_H
#define QV_GRAPHICS_GLSTATE_H

// The engine's GL state helpers: capabilities switched through a cache of
// their enable state, the matrix mode set only when it changes, the camera
// matrix of the frame and the per-frame drawing counters.
#include "util/Matrix4.h"

#include <GL/gl.h>

// Sets the default state after a context is made (texturing on); the
// caches start over, as a new context knows nothing of the old one's state.
void initGLState();

// glEnable / glDisable unless the cache says the capability already is in
// that state; each returns the state before the call.
bool enableGLCap(GLenum capability);
bool disableGLCap(GLenum capability);
// glMatrixMode, skipped when the mode is already current.
void setMatrixMode(GLenum mode);
// The camera matrix of the frame being drawn.
void setCameraMatrix(const math::Matrix4& matrix);
const math::Matrix4& getCameraMatrix();
// Clears the per-frame drawing counters.
void resetDrawCounters();
// The objects drawn since the counters were last reset.
int getDrawCounter();
void countDraw();

#endif
