#include "RecordingGL.h"

#include "graphics/GLState.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

RecordingGL* sCurrent = nullptr;

// Expands the same list as kNames, so k_ values index that array correctly.
enum EntryIndex {
#define QV_GL_INDEX(name) k_##name,
  QV_GL_ALL(QV_GL_INDEX)
#undef QV_GL_INDEX
      kEntryCount
};

const char* const kNames[] = {
#define QV_GL_NAME(name) #name,
    QV_GL_ALL(QV_GL_NAME)
#undef QV_GL_NAME
};

// N keeps GL functions of the same type apart, so each gets its own call() and its own name.
template <int N, class F>
struct Recorder;

template <int N, class R, class... A>
struct Recorder<N, R (*)(A...)> {
  static R call(A... args) {
    RecordingGL& gl = RecordingGL::current();
    gl.note(glCall(kNames[N], args...));
    if constexpr (N == k_glGetError) {
      return gl.takeError();
    } else if constexpr (N == k_glGenTextures) {
      // A parameter pack can't be indexed by name, so the tuple unpacks count and the output
      // array.
      auto [count, names] = std::tuple<A...>(args...);
      for (int i = 0; i < count; ++i) names[i] = gl.nextTextureName();
    } else if constexpr (std::is_pointer_v<R>) {
      return nullptr;
    } else if constexpr (!std::is_void_v<R>) {
      return R();
    }
  }
};

std::map<std::string, void*>& entryPoints() {
  static std::map<std::string, void*> table = {
#define QV_GL_ENTRY(name) {#name, reinterpret_cast<void*>(&Recorder<k_##name, decltype(&::name)>::call)},
      QV_GL_ALL(QV_GL_ENTRY)
#undef QV_GL_ENTRY
  };
  return table;
}

void* lookup(const char* name) {
  auto it = entryPoints().find(name);
  return it != entryPoints().end() ? it->second : nullptr;
}

}  // namespace

RecordingGL::RecordingGL() {
  // Has to come first: a recorded call made during the set-up below goes through current(), which
  // dereferences this pointer.
  sCurrent = this;
  qvgl::setProcLookup(&lookup);
  loadGLFunctions();
  initGLState();
  mCalls.clear();
}

RecordingGL::~RecordingGL() {
  qvgl::setProcLookup(nullptr);
  qvgl::clearGLFunctions();
  initGLState();
  sCurrent = nullptr;
}

RecordingGL& RecordingGL::current() { return *sCurrent; }

GLenum RecordingGL::takeError() {
  if (mErrors.empty()) return GL_NO_ERROR;
  GLenum code = mErrors.front();
  mErrors.pop_front();
  return code;
}

std::vector<std::string> RecordingGL::callsNamed(const std::vector<std::string>& names) const {
  std::vector<std::string> picked;
  for (const std::string& call : mCalls) {
    const std::string name = call.substr(0, call.find('('));
    if (std::find(names.begin(), names.end(), name) != names.end()) picked.push_back(call);
  }
  return picked;
}

int RecordingGL::count(const std::string& name) const {
  // The "(" ends the name, so counting glEnable does not pick up glEnableClientState.
  return static_cast<int>(
      std::count_if(mCalls.begin(), mCalls.end(), [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; }));
}
