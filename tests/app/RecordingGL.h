#ifndef QV_TESTS_APP_RECORDINGGL_H
#define QV_TESTS_APP_RECORDINGGL_H

#include "app/GLFunctions.h"

#include <deque>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// A GL library whose every entry point writes its call into a list, as
// "glEnable(2884)" (numbers as the GL function received them, floats with
// six significant digits, pointers as "ptr"). glGetError hands out the
// queued error codes, then 0; glGenTextures names textures 1, 2, ... While
// it lives the entry-point table points at it and the engine's GL state
// cache starts over.
class RecordingGL {
public:
  RecordingGL();
  ~RecordingGL();
  RecordingGL(const RecordingGL&) = delete;
  RecordingGL& operator=(const RecordingGL&) = delete;

  static RecordingGL& current();

  // Adds a line that is not a GL call (a buffer swap, a marker).
  void note(const std::string& line) { mCalls.push_back(line); }
  void queueError(GLenum code) { mErrors.push_back(code); }
  GLenum takeError();
  GLuint nextTextureName() { return ++mTextures; }

  const std::vector<std::string>& calls() const { return mCalls; }
  // The calls whose name is one of the given ones, in order.
  std::vector<std::string> callsNamed(const std::vector<std::string>& names) const;
  int count(const std::string& name) const;
  void clear() { mCalls.clear(); }

private:
  std::vector<std::string> mCalls;
  std::deque<GLenum> mErrors;
  GLuint mTextures = 0;
};

namespace glrec {

template <class T>
void put(std::ostringstream& out, T value) {
  if constexpr (std::is_pointer_v<T>) {
    out << "ptr";
  } else if constexpr (std::is_floating_point_v<T>) {
    out << static_cast<double>(value);
  } else {
    out << static_cast<long long>(value);
  }
}

}  // namespace glrec

// The line a call with these arguments leaves: glCall("glEnable", GL_CULL_FACE).
template <class... Args>
std::string glCall(const char* name, Args... args) {
  std::ostringstream out;
  out << name << '(';
  bool first = true;
  ((out << (first ? "" : ","), glrec::put(out, args), first = false), ...);
  out << ')';
  return out.str();
}

#endif
