#include "graphics/GLHook.h"

#include "graphics/GLCalls.h"
#include "graphics/GLEntryIndex.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace graphics {

namespace {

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

}  // namespace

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
