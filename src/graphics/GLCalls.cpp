#include "graphics/GLCalls.h"

#include "util/ErrorLog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>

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
  static R call(A...) { return R(); }
};

// Every entry point's place in the counters.
enum EntryIndex {
#define QV_GL_INDEX(name) k_##name,
#define QV_GL_OPTIONAL_INDEX(name, type) k_##name,
  QV_GL_ALL(QV_GL_INDEX) QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_INDEX)
#undef QV_GL_INDEX
#undef QV_GL_OPTIONAL_INDEX
  kEntryCount
};

const char* const kEntryNames[kEntryCount] = {
#define QV_GL_NAME(name) #name,
#define QV_GL_OPTIONAL_NAME(name, type) #name,
    QV_GL_ALL(QV_GL_NAME) QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_NAME)
#undef QV_GL_NAME
#undef QV_GL_OPTIONAL_NAME
};

struct Counting {
  bool on = false;
  GLCalls beneath;  // the table the counters call through
  long long counts[kEntryCount] = {};
};

Counting& counting() {
  static Counting c;
  return c;
}

// The counting stand-in of one entry point: counts, then calls the real one.
template <class F, F GLCalls::*Member, int Index>
struct Counted;

template <class R, class... A, R (*GLCalls::*Member)(A...), int Index>
struct Counted<R (*)(A...), Member, Index> {
  static R call(A... args) {
    Counting& c = counting();
    ++c.counts[Index];
    return (c.beneath.*Member)(args...);
  }
};

struct Hook {
  bool armed = false;
  bool staying = false;  // armed again after each call that fires it
  void (*run)() = nullptr;
  GLCalls beneath;  // the table the guards call through
  float loaded[16] = {};
  bool known = false;
  // Pushes made while armed are kept here, not in GL, with the matrix
  // loaded into each (innermost last), until a pop takes them back or a
  // call that needs GL's stack as the caller sees it makes them.
  struct Deferred {
    bool loaded = false;  // else the matrix below it
    float m[16];
  };
  std::vector<Deferred> deferred;
};

Hook& hook() {
  static Hook h;
  return h;
}

bool passesHeld(int index) {
  switch (index) {
    case k_glBindTexture:
    case k_glPushMatrix:
    case k_glPopMatrix:
    case k_glLoadMatrixf:
    case k_glMultMatrixf:
    case k_glGetFloatv:
    case k_glGetError:
    case k_glBindBuffer:
    case k_glBufferData:
    case k_glBufferSubData:
    case k_glGenBuffers:
      return true;
    default:
      return false;
  }
}

template <class... A>
bool passesHeld(int index, A...) {
  return passesHeld(index);
}

// The only capability a held draw may switch is the alpha test.
bool passesHeld(int index, GLenum capability) {
  if (index == k_glEnable || index == k_glDisable) return capability == GL_ALPHA_TEST;
  return passesHeld(index);
}

template <class... A>
void noteMatrix(int index, A...) {
  if (index == k_glPopMatrix) hook().known = false;
}

void noteMatrix(int index, const GLfloat* m) {
  Hook& h = hook();
  if (index == k_glLoadMatrixf && m != nullptr) {
    std::copy_n(m, 16, h.loaded);
    h.known = true;
  } else if (index == k_glMultMatrixf) {
    h.known = false;
  }
}

// The pushes kept back made in GL, each with the matrix loaded into it.
void makeDeferred() {
  Hook& h = hook();
  for (const Hook::Deferred& d : h.deferred) {
    h.beneath.glPushMatrix();
    if (!d.loaded) continue;
    h.beneath.glLoadMatrixf(d.m);
    std::copy_n(d.m, 16, h.loaded);
    h.known = true;
  }
  h.deferred.clear();
}

// A matrix push, pop or load while armed: kept back where it can be (true).
template <class... A>
bool deferMatrix(int, A...) {
  return false;
}

bool deferMatrix(int index) {
  Hook& h = hook();
  if (index == k_glPushMatrix) {
    h.deferred.emplace_back();
    return true;
  }
  if (index == k_glPopMatrix && !h.deferred.empty()) {
    h.deferred.pop_back();
    return true;
  }
  return false;
}

bool deferMatrix(int index, const GLfloat* m) {
  Hook& h = hook();
  if (index == k_glLoadMatrixf && m != nullptr && !h.deferred.empty()) {
    Hook::Deferred& top = h.deferred.back();
    std::copy_n(m, 16, top.m);
    top.loaded = true;
    return true;
  }
  // A product needs the stack as the caller sees it.
  if (index == k_glMultMatrixf) makeDeferred();
  return false;
}

// So does a read.
bool deferMatrix(int index, GLenum, GLfloat*) {
  if (index == k_glGetFloatv) makeDeferred();
  return false;
}

void install(void (*run)());

// A hook armed to stay armed is armed again after a call that fired it;
// what it knew of the matrix stays known unless the call changed it.
void rearm(void (*run)(), bool keepsMatrix) {
  Hook& h = hook();
  if (!h.staying || h.armed) return;
  const bool known = h.known && keepsMatrix;
  install(run);
  h.known = known;
}

// The guarding stand-in of one entry point while the hook is armed.
template <class F, F GLCalls::*Member, int Index>
struct Guarded;

template <class R, class... A, R (*GLCalls::*Member)(A...), int Index>
struct Guarded<R (*)(A...), Member, Index> {
  static R call(A... args) {
    if (!passesHeld(Index, args...)) {
      void (*const run)() = hook().run;
      fireGLHook();
      // Matrix calls that do not pass leave the matrix unknown.
      const bool keepsMatrix = Index != k_glLoadIdentity && Index != k_glMatrixMode && Index != k_glTranslatef;
      if constexpr (std::is_void_v<R>) {
        (glCalls().*Member)(args...);
        rearm(run, keepsMatrix);
        return;
      } else {
        const R result = (glCalls().*Member)(args...);
        rearm(run, keepsMatrix);
        return result;
      }
    }
    if constexpr (std::is_void_v<R>) {
      if (deferMatrix(Index, args...)) return;
    }
    noteMatrix(Index, args...);
    return (hook().beneath.*Member)(args...);
  }
};

bool versionAtLeast(const char* version, int wantMajor, int wantMinor) {
  int major = 0;
  int minor = 0;
  if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// Whether the extension string names the extension as a whole word.
bool namesExtension(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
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

void resetGLCalls() {
  disarmGLHook();
  const bool wasCounting = isGLCallCounting();
  setGLCallCounting(false);
  glCalls() = GLCalls();
  ++sContextGeneration;
  setGLCallCounting(wasCounting);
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

void setGLCallCounting(bool on) {
  disarmGLHook();
  Counting& c = counting();
  if (on == c.on) return;
  GLCalls& gl = glCalls();
  if (on) {
    c.beneath = gl;
#define QV_GL_COUNTED(name) gl.name = &Counted<decltype(&::name), &GLCalls::name, k_##name>::call;
#define QV_GL_OPTIONAL_COUNTED(name, type) gl.name = &Counted<type, &GLCalls::name, k_##name>::call;
    QV_GL_ALL(QV_GL_COUNTED)
    QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_COUNTED)
#undef QV_GL_COUNTED
#undef QV_GL_OPTIONAL_COUNTED
  } else {
    const bool bufferObjects = gl.bufferObjects;
    gl = c.beneath;
    gl.bufferObjects = bufferObjects;
  }
  c.on = on;
}

bool isGLCallCounting() { return counting().on; }

void resetGLCallCounts() { std::fill(std::begin(counting().counts), std::end(counting().counts), 0LL); }

long long glCallCount() {
  long long total = 0;
  for (long long n : counting().counts) total += n;
  return total;
}

std::vector<GLCallTally> glCallTallies() {
  std::vector<GLCallTally> tallies;
  for (int i = 0; i < kEntryCount; ++i) {
    if (counting().counts[i] > 0) tallies.push_back({kEntryNames[i], counting().counts[i]});
  }
  std::stable_sort(tallies.begin(), tallies.end(),
                   [](const GLCallTally& a, const GLCallTally& b) { return a.calls > b.calls; });
  return tallies;
}

void armGLHook(void (*run)(), bool staying) {
  Hook& h = hook();
  h.staying = staying;
  if (h.armed) return;
  install(run);
}

namespace {

void install(void (*run)()) {
  Hook& h = hook();
  GLCalls& gl = glCalls();
  h.beneath = gl;
  h.run = run;
  h.known = false;
#define QV_GL_GUARDED(name) gl.name = &Guarded<decltype(&::name), &GLCalls::name, k_##name>::call;
#define QV_GL_OPTIONAL_GUARDED(name, type) gl.name = &Guarded<type, &GLCalls::name, k_##name>::call;
  QV_GL_ALL(QV_GL_GUARDED)
  QV_GL_BUFFER_OBJECTS(QV_GL_OPTIONAL_GUARDED)
#undef QV_GL_GUARDED
#undef QV_GL_OPTIONAL_GUARDED
  h.armed = true;
}

}  // namespace

bool isGLHookArmed() { return hook().armed; }

void fireGLHook() {
  Hook& h = hook();
  if (!h.armed) return;
  GLCalls& gl = glCalls();
  const bool bufferObjects = gl.bufferObjects;
  gl = h.beneath;
  gl.bufferObjects = bufferObjects;
  h.armed = false;
  makeDeferred();
  if (h.run != nullptr) h.run();
  h.known = false;
}

void disarmGLHook() {
  hook().staying = false;
  fireGLHook();
}

const float* hookedModelview() {
  const Hook& h = hook();
  for (auto d = h.deferred.rbegin(); d != h.deferred.rend(); ++d) {
    if (d->loaded) return d->m;
  }
  return h.known ? h.loaded : nullptr;
}

}  // namespace graphics
