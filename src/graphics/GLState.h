#ifndef QV_GRAPHICS_GLSTATE_H
#define QV_GRAPHICS_GLSTATE_H

// Least form of the engine's GL state set-up: the default state after a
// context is made. The enable-state cache and the matrix-mode cache of the
// 3D engine come with it.
void initGLState();

#endif
