/*
 * Keeps one record of what GL was last told and forwards a request when it differs from that
 * record, or when the record has no entry for it. The setters update the record as they call GL,
 * and later queries and setters rely on it without asking GL again. Two values are read back from
 * GL and then kept: the winding under the projection matrix and the depth used for marks. A new
 * context must go through initGLState before the other functions are used, because it brings
 * record and context to the same starting point and then probes the extensions.
 */
#include "graphics/GLState.h"

#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

#include <cstdio>
#include <string>

namespace {

const char kClearColorR[] = "user/rodevedod/world/clearColorR";
const char kClearColorG[] = "user/rodevedod/world/clearColorG";
const char kClearColorB[] = "user/rodevedod/world/clearColorB";
const char kClearColorA[] = "user/rodevedod/world/clearColorA";
const char kRule[] = "================================================================================";
const char kCompiledVertexArray[] = "GL_EXT_compiled_vertex_array";
const char kClampToEdge[] = "GL_EXT_clamp_to_edge";
// Other names drivers give the same wrap mode.
const char* const kOtherEdgeClamps[] = {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"};
constexpr int kClampToEdgeMajor = 1;  // clamp-to-edge is core from GL 1.2
constexpr int kClampToEdgeMinor = 2;

// Planes 0 to 4 have a cache entry. GL_CLIP_PLANE0 + 5 gets null from capEntry, so its requests
// reach GL every time.
constexpr int kClipPlanes = 5;
// A mark lies this many steps of the depth buffer nearer than the clear
// depth (steps of a 24-bit buffer at most, so that a wider one still keeps
// everything nearer than a hair before the far plane unmarked).
constexpr double kMarkSteps = 4.0;
constexpr int kMarkBitsAtMost = 24;

// The defaults have to agree with the state after initGLState: texturing and the alpha test are
// true because it enables both, the rest are GL's own defaults for a fresh context. A default that
// disagreed would make the first matching request be dropped.
struct Capabilities {
  bool cullFace = false;
  bool blend = false;
  bool texture2D = true;
  bool alphaTest = true;
  bool clipPlane[kClipPlanes] = {};
  GLenum culledFace = GL_BACK;
};

struct ClientArrays {
  bool vertex = false;
  bool normal = false;
  bool color = false;
  bool texCoord = false;
};

struct RenderState {
  Capabilities caps;
  ClientArrays arrays;
  GLenum matrixMode = GL_MODELVIEW;
  // The eye volume's winding under GL's projection, and whether it was
  // read since the projection last became the matrix mode.
  int eyeVolumeWinding = 0;
  // Cleared when the projection becomes the matrix mode and by initGLState. Until eyeVolumeWinding
  // sets it again, eyeVolumeWinding above is stale.
  bool projectionRead = false;
  math::Matrix4 camera;
  math::Matrix4 view;
  bool compiledVertexArrays = false;
  bool clampToEdge = false;
  GLuint arrayBuffer = 0;
  GLuint elementBuffer = 0;
  // Not set back to 0 for a new context but counted up, so a value saved under the old context
  // does not match by chance.
  unsigned clientArrayEpoch = 0;
  // Depth marks: on or off, their depth (0 before the buffer's bits are
  // known, negative without a depth buffer), what a mark changes.
  bool marking = false;
  double markDepth = 0;
  bool markTextureWas = false;
  // In a pass of meshes that set the alpha test each for itself.
  bool meshAlphaTests = false;
  LockArraysFn lockArrays = nullptr;
  UnlockArraysFn unlockArrays = nullptr;
};

RenderState& state() {
  // Built at the first call, so code that runs during static initialisation also finds the
  // defaults in place.
  static RenderState s;
  return s;
}

// The cache entry of a capability, or null when it is not cached.
bool* capEntry(GLenum capability) {
  Capabilities& caps = state().caps;
  switch (capability) {
    case GL_CULL_FACE: return &caps.cullFace;
    case GL_BLEND: return &caps.blend;
    case GL_TEXTURE_2D: return &caps.texture2D;
    case GL_ALPHA_TEST: return &caps.alphaTest;
    default: break;
  }
  // The clip plane names are consecutive numbers, so the difference is the index: GL_CLIP_PLANE0 +
  // 3 gives clipPlane[3].
  if (capability >= GL_CLIP_PLANE0 && capability < GL_CLIP_PLANE0 + kClipPlanes) {
    return &caps.clipPlane[capability - GL_CLIP_PLANE0];
  }
  return nullptr;
}

bool* arrayEntry(GLenum array) {
  ClientArrays& arrays = state().arrays;
  switch (array) {
    case GL_VERTEX_ARRAY: return &arrays.vertex;
    case GL_NORMAL_ARRAY: return &arrays.normal;
    case GL_COLOR_ARRAY: return &arrays.color;
    case GL_TEXTURE_COORD_ARRAY: return &arrays.texCoord;
    default: return nullptr;
  }
}

// Stores the new state in the entry and tells whether GL must hear of it.
bool changes(bool* entry, bool on) {
  // No entry means nothing is known of the state, so the call must go through. With an entry
  // holding false, a first request for true stores it and returns true, and a second one returns
  // false.
  if (entry == nullptr) return true;
  const bool old = *entry;
  *entry = on;
  return old != on;
}

std::string glText(GLenum name) {
  const GLubyte* text = graphics::glCalls().glGetString(name);
  // glGetString gives null on an error, and a std::string must not be built from null.
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool versionHasClampToEdge(const std::string& version) {
  int major = 0;
  int minor = 0;
  // Reads the leading numbers and ignores what follows: "1.2.1 text" gives 1 and 2 and passes,
  // "1.1.0" fails, "2.0" passes by its major number alone. A text that does not start with two
  // numbers counts as too old.
  if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return false;
  return major > kClampToEdgeMajor || (major == kClampToEdgeMajor && minor >= kClampToEdgeMinor);
}

void reportDriver() {
  // Either flag prints the three short lines; the extension list, which can be very long, needs
  // 'g'.
  const bool brief = ErrorLog::isEnabled('g') || ErrorLog::isEnabled('e');
  if (!brief) return;
  ErrorLog::printString(kRule);
  ErrorLog::printString("OpenGL Vendor:     " + glText(GL_VENDOR));
  ErrorLog::printString("OpenGL Renderer:   " + glText(GL_RENDERER));
  ErrorLog::printString("OpenGL Version:    " + glText(GL_VERSION));
  if (ErrorLog::isEnabled('g')) ErrorLog::printString("OpenGL Extensions: " + glText(GL_EXTENSIONS));
  ErrorLog::printString(kRule);
}

}  // namespace

void setGLCap(GLenum capability, bool on) {
  if (!changes(capEntry(capability), on)) return;
  if (on) {
    graphics::glCalls().glEnable(capability);
  } else {
    graphics::glCalls().glDisable(capability);
  }
}

void enableGLCap(GLenum capability) { setGLCap(capability, true); }
void disableGLCap(GLenum capability) { setGLCap(capability, false); }

bool isGLCapEnabled(GLenum capability) {
  if (capability != GL_CULL_FACE) {
    const bool* entry = capEntry(capability);
    if (entry != nullptr) return *entry;
  }
  return graphics::glCalls().glIsEnabled(capability) == GL_TRUE;
}

void setGLCullFace(GLenum face) {
  GLenum& cached = state().caps.culledFace;
  // The face is recorded even while culling is off, since GL keeps the two settings apart and uses
  // the face once culling is enabled.
  if (cached == face) return;
  cached = face;
  graphics::glCalls().glCullFace(face);
}

int culledWinding() {
  const Capabilities& caps = state().caps;
  if (!caps.cullFace || caps.culledFace == GL_FRONT_AND_BACK) return 0;
  // With back faces culled, the triangles dropped are the clockwise ones, hence -1; culling front
  // faces drops the counter-clockwise ones.
  return caps.culledFace == GL_FRONT ? 1 : -1;
}

int eyeVolumeWinding() {
  RenderState& s = state();
  if (s.matrixMode == GL_PROJECTION) return 0;
  if (!s.projectionRead) {
    float m[16];
    graphics::glCalls().glGetFloatv(GL_PROJECTION_MATRIX, m);
    // Stays 0 when the test below fails, as with an orthographic matrix, whose m[15] is 1. That
    // answer is kept like any other and not read again.
    s.eyeVolumeWinding = 0;
    // Clip x, y and w (rows 0, 1 and 3, column-major) without a constant
    // term: a triangle's window winding is the sign of the determinant of
    // their eye-space parts times that of p0 . (p1 x p2).
    if (m[12] == 0.0f && m[13] == 0.0f && m[15] == 0.0f) {
      // Example: a usual perspective matrix has positive m[0] and m[5], m[11] = -1 and zeros
      // elsewhere in these rows, so the determinant is -m[0] * m[5] and the result is -1. The
      // depth row, m[14] included, has no part in the winding.
      const float det = m[0] * (m[5] * m[11] - m[9] * m[7]) - m[4] * (m[1] * m[11] - m[9] * m[3]) +
                        m[8] * (m[1] * m[7] - m[5] * m[3]);
      s.eyeVolumeWinding = det > 0.0f ? 1 : det < 0.0f ? -1 : 0;
    }
    s.projectionRead = true;
  }
  return s.eyeVolumeWinding;
}

void setGLClientState(GLenum array, bool on) {
  if (!changes(arrayEntry(array), on)) return;
  if (on) {
    graphics::glCalls().glEnableClientState(array);
  } else {
    graphics::glCalls().glDisableClientState(array);
  }
}

void enableGLClientState(GLenum array) { setGLClientState(array, true); }
void disableGLClientState(GLenum array) { setGLClientState(array, false); }

void setMatrixMode(GLenum mode) {
  RenderState& s = state();
  if (s.matrixMode == mode) return;
  graphics::glCalls().glMatrixMode(mode);
  s.matrixMode = mode;
  // Clearing the flag on entry is enough: while the mode is the projection eyeVolumeWinding
  // returns 0, so the next read happens after the mode has moved on and the matrix is finished.
  if (mode == GL_PROJECTION) s.projectionRead = false;
}

GLenum getMatrixMode() { return state().matrixMode; }

void bindGLBuffer(GLenum target, GLuint buffer) {
  RenderState& s = state();
  // Any target but the element buffer is recorded as the array buffer, so callers must pass one of
  // these two.
  GLuint& bound = target == GL_ELEMENT_ARRAY_BUFFER ? s.elementBuffer : s.arrayBuffer;
  if (bound == buffer) return;
  graphics::glCalls().glBindBuffer(target, buffer);
  bound = buffer;
}

GLuint boundGLBuffer(GLenum target) {
  const RenderState& s = state();
  return target == GL_ELEMENT_ARRAY_BUFFER ? s.elementBuffer : s.arrayBuffer;
}

void useClientArrays() {
  // With a buffer bound, GL takes an array pointer as an offset into that buffer, so both bindings
  // must be 0 before a memory address is handed over. The count grows even when nothing was bound,
  // because the caller is about to replace the array pointers. If both are already 0, glBindBuffer
  // is not called.
  ++state().clientArrayEpoch;
  bindGLBuffer(GL_ARRAY_BUFFER, 0);
  bindGLBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

unsigned clientArrayEpoch() { return state().clientArrayEpoch; }

// GL may give a deleted name out again. If the record still held it, binding the new buffer of
// that name would be skipped while GL has none bound.
void deleteGLBuffers(GLsizei count, const GLuint* buffers) {
  RenderState& s = state();
  for (GLsizei i = 0; i < count; ++i) {
    // GL unbinds a buffer it deletes.
    if (buffers[i] == s.arrayBuffer) s.arrayBuffer = 0;
    if (buffers[i] == s.elementBuffer) s.elementBuffer = 0;
  }
  graphics::glCalls().glDeleteBuffers(count, buffers);
}

double flatMarkDepth() {
  RenderState& s = state();
  if (s.markDepth == 0) {
    GLint bits = 0;
    graphics::glCalls().glGetIntegerv(GL_DEPTH_BITS, &bits);
    if (bits <= 0) {
      s.markDepth = -1;
    } else {
      // With 16 bits the depth is 1 - 4/65535, about 0.99994; with 24 bits or more it is 1 -
      // 4/16777215. A buffer of one or two bits gives a negative value, which beginFlatDepthMarks
      // refuses like a missing buffer.
      const int used = bits < kMarkBitsAtMost ? bits : kMarkBitsAtMost;
      s.markDepth = 1.0 - kMarkSteps / static_cast<double>((1u << used) - 1u);
    }
  }
  return s.markDepth;
}

bool beginFlatDepthMarks() {
  RenderState& s = state();
  s.marking = false;
  // This call also fills markDepth, which beginDepthMark uses without a check, so marks may be
  // drawn only after this function returned true.
  if (flatMarkDepth() <= 0) return false;
  s.marking = true;
  return true;
}

void endFlatDepthMarks() { state().marking = false; }

bool isMarkingFlatDepth() { return state().marking; }

void beginDepthMark(bool keepTexture) {
  RenderState& s = state();
  const graphics::GLCalls& gl = graphics::glCalls();
  // Must be read before the texture is turned off, which changes the cached value. There is one
  // such field, so marks cannot be nested.
  s.markTextureWas = s.caps.texture2D;
  if (!keepTexture) disableGLCap(GL_TEXTURE_2D);
  gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  gl.glDepthMask(GL_TRUE);
  // With near and far equal, every fragment lands on the same depth whatever its distance.
  gl.glDepthRange(s.markDepth, s.markDepth);
}

void endDepthMark() {
  RenderState& s = state();
  const graphics::GLCalls& gl = graphics::glCalls();
  gl.glDepthRange(0.0, 1.0);
  gl.glDepthMask(GL_FALSE);
  gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // When the texture was kept on, or was off to begin with, the cache already agrees and GL is not
  // called.
  setGLCap(GL_TEXTURE_2D, s.markTextureWas);
}

void beginMeshAlphaTests() { state().meshAlphaTests = true; }

void setMeshAlphaTest(bool canDropFragments) {
  if (state().meshAlphaTests) setGLCap(GL_ALPHA_TEST, canDropFragments);
}

void endMeshAlphaTests() {
  state().meshAlphaTests = false;
  enableGLCap(GL_ALPHA_TEST);
}

void setCameraMatrix(const math::Matrix4& matrix) { state().camera = matrix; }
math::Matrix4 getCameraMatrix() { return state().camera; }

void setViewMatrix(const float* m, float x, float y, float z) {
  math::Matrix4 view;
  view.translate(x, y, z);
  math::Matrix4 rotation;
  rotation.set(m);
  view.multiply(rotation);
  state().view = view;
}

math::Matrix4 getViewMatrix() { return state().view; }

void initGLState() {
  // A new context knows nothing of the last one's state.
  RenderState& s = state();
  s.caps = Capabilities();
  s.arrays = ClientArrays();
  s.matrixMode = GL_MODELVIEW;
  s.projectionRead = false;
  s.arrayBuffer = 0;
  s.elementBuffer = 0;
  s.marking = false;
  s.markDepth = 0;
  s.meshAlphaTests = false;
  // The texture binding is recorded outside RenderState, so it has to be reset separately.
  TextureManager::forgetBoundTexture();

  float r = 0, g = 0, b = 0, a = 0;
  // The red entry decides for all four: without it the clear colour stays 0, 0, 0, 0.
  if (util::RegistryMap::lookup(kClearColorR).exists()) {
    r = util::RegistryMap::lookup(kClearColorR).getFloat();
    g = util::RegistryMap::lookup(kClearColorG).getFloat();
    b = util::RegistryMap::lookup(kClearColorB).getFloat();
    a = util::RegistryMap::lookup(kClearColorA).getFloat();
  }
  // From here GL is called directly and not through the cached setters. The record already says
  // that texturing and the alpha test are on, so enableGLCap would send nothing and the context
  // would stay as it was.
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glClearColor(r, g, b, a);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDisable(GL_LIGHTING);
  gl.glEnable(GL_DITHER);
  gl.glDisable(GL_COLOR_MATERIAL);
  gl.glShadeModel(GL_SMOOTH);
  gl.glEnable(GL_ALPHA_TEST);
  // Drops fragments whose alpha is exactly 0 and keeps the rest, so a mesh without such fragments
  // looks the same with the test off.
  gl.glAlphaFunc(GL_GREATER, 0.0f);
  gl.glEnable(GL_TEXTURE_2D);
  gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // Rows are packed without padding: an RGB image 3 pixels wide has rows of 9 bytes, where GL's
  // default alignment of 4 would step 12.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The array caches say off: make it so, in case the context is an old one
  // that still has arrays on.
  for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
    gl.glDisableClientState(array);
  checkGLExtensions();
  reportDriver();
}

void checkGLExtensions() {
  const std::string extensions = glText(GL_EXTENSIONS);
  RenderState& s = state();
  if (extensions.find(kCompiledVertexArray) != std::string::npos) {
    ErrorLog::printInfo("Using EXT_compiled_vertex_array\n");
    graphics::EngineHost& host = graphics::EngineHost::current();
    s.lockArrays = reinterpret_cast<LockArraysFn>(host.getProcAddress("glLockArraysEXT"));
    s.unlockArrays = reinterpret_cast<UnlockArraysFn>(host.getProcAddress("glUnlockArraysEXT"));
    s.compiledVertexArrays = true;
  }
  if (extensions.find(kClampToEdge) != std::string::npos) {
    ErrorLog::printInfo("Using EXT_clamp_to_edge\n");
    s.clampToEdge = true;
  }
  for (const char* other : kOtherEdgeClamps) {
    if (extensions.find(other) != std::string::npos) s.clampToEdge = true;
  }
  if (versionHasClampToEdge(glText(GL_VERSION))) s.clampToEdge = true;
  graphics::loadGLBufferObjects(glText(GL_VERSION).c_str(), extensions.c_str(),
                                [](const char* name) { return graphics::EngineHost::current().getProcAddress(name); });
  // The binding caches start at none: make it so, in case the context is
  // an old one that still has buffers bound.
  const graphics::GLCalls& gl = graphics::glCalls();
  if (gl.bufferObjects) {
    // Called directly because bindGLBuffer would skip the call when the record already says 0.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  s.arrayBuffer = 0;
  s.elementBuffer = 0;
  // Array pointers set up before the probe count as lost, so code that compares the count sets
  // them again.
  ++s.clientArrayEpoch;
}

bool hasCompiledVertexArrays() { return state().compiledVertexArrays; }
bool hasClampToEdge() { return state().clampToEdge; }
LockArraysFn getLockArraysEXT() { return state().lockArrays; }
UnlockArraysFn getUnlockArraysEXT() { return state().unlockArrays; }

