#ifndef QV_GRAPHICS_GLSTATE_H
#define QV_GRAPHICS_GLSTATE_H

// The engine's thin layer over OpenGL state: a cache of the enable state of
// the capabilities GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D, GL_ALPHA_TEST and
// the clip planes 0 to 4 and of the four client arrays, so that a request that would not
// change GL does not reach it; the cached matrix mode; the camera and view
// matrices through which the code that sets up a view hands it on; the GL
// start-up state with the driver report; and the probe of the extensions
// the engine knows. The caches are trusted and never compared with GL, so
// every change of a cached state goes through these functions.
#include "util/Matrix4.h"

#include <GL/gl.h>

// Capabilities. A cached capability reaches GL only when its state changes;
// any other reaches GL every time.
void setGLCap(GLenum capability, bool on);
void enableGLCap(GLenum capability);
void disableGLCap(GLenum capability);
// The cached state of GL_BLEND, GL_TEXTURE_2D, GL_ALPHA_TEST and the clip
// planes; every other capability (GL_CULL_FACE too) is asked of glIsEnabled.
bool isGLCapEnabled(GLenum capability);

// Face culling: glCullFace, cached (back faces till set), and which
// triangles culling drops now as the caches say, by their winding in
// window coordinates: +1 counter-clockwise, -1 clockwise, 0 none (culling
// off, or both faces culled). Front faces are counter-clockwise, GL's
// default: the engine never changes that (glFrontFace is not in its table).
void setGLCullFace(GLenum face);
int culledWinding();

// The winding in window coordinates, +1 counter-clockwise or -1 clockwise,
// of every triangle whose eye-space corners p0, p1, p2 have
// p0 . (p1 x p2) > 0, under GL's projection matrix; 0 where that is not
// one sign for every triangle (a projection whose clip x, y or w has a
// constant term, as an orthographic one has) or not known (the projection
// is the current matrix mode, so it may be changing). GL's matrix is read
// once after each time the projection becomes the matrix mode, and after a
// new context.
int eyeVolumeWinding();

// Client arrays (vertex, normal, colour and texture coordinates cached).
void setGLClientState(GLenum array, bool on);
void enableGLClientState(GLenum array);
void disableGLClientState(GLenum array);

// Buffer bindings (GL_ARRAY_BUFFER and GL_ELEMENT_ARRAY_BUFFER cached):
// meshes leave their buffers bound for the next mesh, so code that hands GL
// pointers into its own memory calls useClientArrays first.
void bindGLBuffer(GLenum target, GLuint buffer);
GLuint boundGLBuffer(GLenum target);
void useClientArrays();
// Grows on every useClientArrays and every new context: code that leaves
// GL's array pointers set for later draws checks that they are still its.
unsigned clientArrayEpoch();
// glDeleteBuffers, forgetting the bindings of the buffers it deletes.
void deleteGLBuffers(GLsizei count, const GLuint* buffers);

// Depth marks of flat meshes. A flat mesh draws without depth writes (what
// lies on it must not fight its depth), so a pass that has to know where
// anything was drawn (the sky box drawn behind the world) turns marking on:
// then a flat mesh drawn opaque is drawn a second time with colour writes
// off and the depth range squeezed to one depth just nearer than the
// cleared depth and farther than anything in view, so it leaves a mark
// where the depth was clear and changes no depth test of what is drawn
// after it. beginFlatDepthMarks is false (and marks nothing) where the
// context has no depth buffer.
bool beginFlatDepthMarks();
void endFlatDepthMarks();
bool isMarkingFlatDepth();
// Around the second draw of a mark: colour writes off, depth writes and the
// squeezed range on, the texture off unless keepTexture (a texture whose
// clear texels the alpha test drops must mark only where it drew); the end
// puts back the depth range, colour writes and the texture, and leaves
// depth writes off, as a flat mesh draws.
void beginDepthMark(bool keepTexture);
void endDepthMark();
// The depth of the marks: clear depth less a few steps of the buffer.
double flatMarkDepth();

// The alpha test, on from start-up. A mesh none of whose fragments it could
// drop draws faster without it (the renderer can then test depth before it
// shades), so a pass of meshes opens with beginMeshAlphaTests: in it each
// mesh turns the test on or off for itself with setMeshAlphaTest (a GL call
// only when the state changes), and endMeshAlphaTests turns it on again for
// what is drawn after. Outside such a pass setMeshAlphaTest leaves it on.
void beginMeshAlphaTests();
void setMeshAlphaTest(bool canDropFragments);
void endMeshAlphaTests();
// A pass of meshes for the scope's life, however it ends.
class MeshAlphaTestPass {
public:
  MeshAlphaTestPass() { beginMeshAlphaTests(); }
  ~MeshAlphaTestPass() { endMeshAlphaTests(); }
  MeshAlphaTestPass(const MeshAlphaTestPass&) = delete;
  MeshAlphaTestPass& operator=(const MeshAlphaTestPass&) = delete;
};

// glMatrixMode, skipped when the mode is already current.
void setMatrixMode(GLenum mode);
GLenum getMatrixMode();

// The camera matrix of the frame being drawn.
void setCameraMatrix(const math::Matrix4& matrix);
math::Matrix4 getCameraMatrix();
// The view matrix: a move by (x, y, z), then the GL-layout matrix m; the
// camera passes its rotation and its negated eye, so the view matrix maps
// world coordinates to eye coordinates.
void setViewMatrix(const float* m, float x, float y, float z);
math::Matrix4 getViewMatrix();

// The GL start-up state of a new context: the clear colour from the
// settings, the fixed state, the extension probe and the driver report.
// The caches start over to match the new context: everything off but
// GL_TEXTURE_2D and GL_ALPHA_TEST, the matrix mode GL_MODELVIEW.
void initGLState();
// Looks for the known extensions; can only set the flags, never clear them.
// The buffer-object entry points are fetched afresh (or left out) each time.
void checkGLExtensions();
bool hasCompiledVertexArrays();
// Clamp-to-edge wrapping is there: GL 1.2 or later, or an extension naming it.
bool hasClampToEdge();

// The compiled-vertex-array entry points, null until found.
using LockArraysFn = void (*)(GLint first, GLsizei count);
using UnlockArraysFn = void (*)();
LockArraysFn getLockArraysEXT();
UnlockArraysFn getUnlockArraysEXT();


#endif
