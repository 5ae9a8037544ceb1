/*
 * Owns the process's table of GL entry points and handles replacing it, resetting it and filling
 * its optional buffer-object part. Wrappers may be sitting in the table, so a replacement first
 * disarms the hook and switches counting off, then changes the bare table and puts counting back
 * as it was. A generation number grows on each reset and each buffer-object probe, which tells
 * caches that their buffers belong to an older context.
 */
#include "graphics/GLCalls.h"

#include "graphics/GLCallCounting.h"
#include "graphics/GLHook.h"
#include "util/ErrorLog.h"

#include <cstdio>
#include <string>

namespace graphics {

namespace {

// A broken context can report errors for ever; a check stops after these.
const int kMaxErrorsPerCheck = 16;
constexpr int kBufferObjectsMajor = 1;  // buffer objects are core from GL 1.5
constexpr int kBufferObjectsMinor = 5;
const char kBufferObjectsExtension[] = "GL_ARB_vertex_buffer_object";

#ifdef NDEBUG
bool sErrorChecking = false;
#else
bool sErrorChecking = true;
#endif
unsigned sContextGeneration = 0;

// The stand-in of one entry point: ignores its arguments, returns zero.
template <class F>
struct NoGL;

template <class R, class... A>
struct NoGL<R (*)(A...)> {
  // R() gives zero for numbers, null for pointers, and is also valid when R is void.
  static R call(A...) { return R(); }
};

bool versionAtLeast(const char* version, int wantMajor, int wantMinor) {
  int major = 0;
  int minor = 0;
  // Only the leading two numbers count: "2.1.2" gives 2 and 1 and passes for 1.5, while "1.4"
  // fails because 4 is below 5.
  if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// Whether the extension string names the extension as a whole word.
bool namesExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  // The added spaces let the first and last names match too, and keep a longer name that merely
  // contains this one from matching.
  const std::string all = std::string(" ") + extensions + " ";
  return all.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

GLCalls::GLCalls() {
#define QV_GL_STAND_IN(name) name = &NoGL<decltype(&::name)>::call;
  QV_GL_ALL(QV_GL_STAND_IN)
#undef QV_GL_STAND_IN
#define QV_GL_OPTIONAL_STAND_IN(name, type) name = &NoGL<type>::call;
  QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_STAND_IN)
#undef QV_GL_OPTIONAL_STAND_IN
}

GLCalls& glCalls() {
  static GLCalls calls;
  return calls;
}

GLCalls GLCalls::install(const GLCalls& table) {
  disarmGLHook();
  const bool wasCounting = isGLCallCounting();
  setGLCallCounting(false);
  // Copied after the wrappers are out, so the caller gets bare pointers that can be installed
  // again later.
  GLCalls previous = glCalls();
  glCalls() = table;
  setGLCallCounting(wasCounting);
  return previous;
}

void resetGLCalls() {
  GLCalls::install(GLCalls());
  ++sContextGeneration;
}

int glEntryPointCount() {
  int count = 0;
#define QV_GL_COUNT(name) ++count;
  QV_GL_ALL(QV_GL_COUNT)
#undef QV_GL_COUNT
  return count;
}

bool checkGLErrors(const char* where) {
  if (!sErrorChecking) return true;
  bool clean = true;
  for (int i = 0; i < kMaxErrorsPerCheck; ++i) {
    const GLenum error = glCalls().glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    ErrorLog::printError("GL error in %s: 0x%x\n", where, static_cast<unsigned>(error));
  }
  return clean;
}

void setGLErrorChecking(bool on) { sErrorChecking = on; }
bool isGLErrorChecking() { return sErrorChecking; }

void loadGLBufferObjects(const char* version, const char* extensions, void* (*lookup)(const char* name)) {
  disarmGLHook();
  const bool wasCounting = isGLCallCounting();
  setGLCallCounting(false);
  GLCalls& gl = glCalls();
  const GLCalls none;
#define QV_GL_OPTIONAL_RESET(name, type) gl.name = none.name;
  QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_RESET)
#undef QV_GL_OPTIONAL_RESET
  gl.bufferObjects = false;
  ++sContextGeneration;
  const char* suffix = nullptr;
  if (versionAtLeast(version, kBufferObjectsMajor, kBufferObjectsMinor))
    suffix = "";
  else if (namesExtension(extensions, kBufferObjectsExtension))
    suffix = "ARB";
  if (suffix != nullptr && lookup != nullptr) {
    GLCalls found = gl;
    bool all = true;
#define QV_GL_OPTIONAL_FETCH(name, type)                                    \
  if (void* address = lookup((std::string(#name) + suffix).c_str()))       \
    found.name = reinterpret_cast<type>(address);                          \
  else                                                                      \
    all = false;
    QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_FETCH)
#undef QV_GL_OPTIONAL_FETCH
    if (all) {
      gl = found;
      gl.bufferObjects = true;
    }
  }
  setGLCallCounting(wasCounting);
}

unsigned glContextGeneration() { return sContextGeneration; }

}  // namespace graphics
