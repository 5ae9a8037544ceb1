#ifndef QV_TESTS_SUPPORT_RECORDINGGL_H
#define QV_TESTS_SUPPORT_RECORDINGGL_H

#include "graphics/GLCalls.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// A GL library whose every entry point writes its call into one list, as
// "glEnable(2884)" (numbers as the GL function received them, floats with
// six significant digits, pointers as "ptr"). While it lives the engine's
// entry-point table points at it and the engine's GL state cache starts
// over (initGLState runs, then the list is cleared); the shell's table is
// filled by name through lookup (tests/app's ShellRecordingGL does that).
// GL error checking is on while it lives, whatever the build type (release
// builds start with it off), and back as it was after.
//
// What lies behind a pointer is kept where a test must see it: the sixteen
// floats of glLoadMatrixf and glMultMatrixf, the pixels of each
// glTexImage2D, the index lists of glDrawElements and the arrays named by
// the pointer calls at the moment of each draw. glGetError hands out the
// queued error codes, then 0; glGenTextures names textures 1, 2, ...;
// glGetString, glIsEnabled, glGetIntegerv, glGetFloatv (the two matrices) and
// glReadPixels answer what the test set (null, GL_FALSE, 0, the identity and
// black until then).
class RecordingGL {
public:
  RecordingGL();
  virtual ~RecordingGL();
  RecordingGL(const RecordingGL&) = delete;
  RecordingGL& operator=(const RecordingGL&) = delete;

  static RecordingGL& current();
  // The recording entry point of that name, or null (a shell's lookup).
  static void* lookup(const char* name);

  // Adds a line that is not a GL call (a buffer swap, a marker).
  void note(const std::string& line) { mCalls.push_back(line); }
  void queueError(GLenum code) { mErrors.push_back(code); }
  GLenum takeError();
  GLuint nextTextureName() { return ++mTextures; }

  const std::vector<std::string>& calls() const { return mCalls; }
  // The calls whose name is one of the given ones, in order.
  std::vector<std::string> callsNamed(const std::vector<std::string>& names) const;
  int count(const std::string& name) const;
  // Forgets the calls and everything kept with them.
  void clear();

  // Answers.
  void setString(GLenum name, const char* text);
  const GLubyte* getString(GLenum name) const;
  void setEnabled(GLenum capability, bool on) { mEnabled[capability] = on; }
  bool isEnabled(GLenum capability) const;
  void setInteger(GLenum pname, GLint value) { mIntegers[pname] = value; }
  GLint getInteger(GLenum pname) const;
  // The colour glReadPixels gives every pixel (red, green, blue, alpha).
  void setReadColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255);
  const std::array<uint8_t, 4>& getReadColor() const { return mReadColor; }
  // The matrices glGetFloatv gives for GL_MODELVIEW_MATRIX and
  // GL_PROJECTION_MATRIX (the identity until set).
  void setModelview(const std::array<float, 16>& m) { mModelview = m; }
  const std::array<float, 16>& getModelview() const { return mModelview; }
  void setProjection(const std::array<float, 16>& m) { mProjection = m; }
  const std::array<float, 16>& getProjection() const { return mProjection; }

  // Kept behind the pointers.
  struct Matrix {
    std::string call;  // "glLoadMatrixf" or "glMultMatrixf"
    std::array<float, 16> m;
  };
  struct TexImage {
    int level;
    int internalFormat;
    int width;
    int height;
    GLenum format;
    std::vector<uint8_t> pixels;  // width x height x the format's components
  };
  struct Array {
    int size = 0;              // components per element
    std::vector<float> values; // the elements a draw reads, in element order
  };
  struct Draw {
    std::string call;               // "glDrawArrays" or "glDrawElements"
    GLenum mode;
    std::vector<unsigned> indices;  // glDrawElements only
    Array vertices;
    Array texCoords;
    Array colors;
    // The colour of the last glColor4ubv before the draw (white until one).
    std::array<uint8_t, 4> color = {255, 255, 255, 255};
  };
  const std::vector<Matrix>& matrices() const { return mMatrices; }
  const std::vector<TexImage>& texImages() const { return mTexImages; }
  const std::vector<Draw>& draws() const { return mDraws; }

  // Used by the recording entry points.
  struct Pointer {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* data = nullptr;
  };
  void keepMatrix(const char* call, const GLfloat* m);
  void keepTexImage(GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    const void* pixels);
  void keepPointer(Pointer& which, GLint size, GLenum type, GLsizei stride, const void* data);
  void keepDraw(const char* call, GLenum mode, std::vector<unsigned> indices, unsigned elements);
  Pointer mVertexPointer;
  Pointer mTexCoordPointer;
  Pointer mColorPointer;
  std::array<uint8_t, 4> mCurrentColor = {255, 255, 255, 255};

private:
  bool mErrorCheckingWas = false;
  std::vector<std::string> mCalls;
  std::deque<GLenum> mErrors;
  GLuint mTextures = 0;
  std::map<GLenum, std::string> mStrings;
  std::map<GLenum, bool> mEnabled;
  std::map<GLenum, GLint> mIntegers;
  std::array<uint8_t, 4> mReadColor = {0, 0, 0, 255};
  std::array<float, 16> mModelview = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::array<float, 16> mProjection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<Matrix> mMatrices;
  std::vector<TexImage> mTexImages;
  std::vector<Draw> mDraws;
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
