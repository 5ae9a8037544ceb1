/*
 * Stands in for OpenGL by pointing the engine's call table at recorders, one Recorder instance per
 * entry of QV_GL_ALL. A call finds the live RecordingGL through sCurrent, notes itself as text,
 * then answers from that object's state or leaves matrices, images and draws there for the test to
 * read. The constructor sets sCurrent and the destructor clears it, so the recorders may only be
 * called between the two.
 */
#include "support/RecordingGL.h"

#include "graphics/GLState.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

RecordingGL* sCurrent = nullptr;

// Numbered in the order of QV_GL_ALL, as kNames is, so k_name finds its own name there. The number
// also keeps apart functions of the same signature, which would otherwise share one Recorder.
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

int componentsOf(GLenum format) {
  switch (format) {
    case GL_RGBA: case GL_BGRA: return 4;
    case GL_RGB: case GL_BGR: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 1;
  }
}

// How many elements an indexed draw needs from its arrays: indices 0, 2 and 5 need six, and no
// indices need none.
unsigned maxIndexPlusOne(const std::vector<unsigned>& indices) {
  unsigned top = 0;
  for (unsigned i : indices) top = std::max(top, i + 1);
  return top;
}

std::vector<unsigned> readIndices(GLsizei count, GLenum type, const void* data) {
  std::vector<unsigned> indices;
  if (data == nullptr) return indices;
  for (GLsizei i = 0; i < count; ++i) {
    switch (type) {
      case GL_UNSIGNED_BYTE: indices.push_back(static_cast<const GLubyte*>(data)[i]); break;
      case GL_UNSIGNED_SHORT: indices.push_back(static_cast<const GLushort*>(data)[i]); break;
      default: indices.push_back(static_cast<const GLuint*>(data)[i]); break;
    }
  }
  return indices;
}

// The elements a draw reads of one pointer, as floats.
RecordingGL::Array readArray(const RecordingGL::Pointer& pointer, unsigned elements) {
  RecordingGL::Array array;
  array.size = pointer.size;
  // Without data or a size there is nothing to read, and the values stay empty.
  if (pointer.data == nullptr || pointer.size <= 0) return array;
  // The 4 covers both the int and the float case below.
  const size_t component = pointer.type == GL_UNSIGNED_BYTE ? 1 : pointer.type == GL_DOUBLE ? 8 : 4;
  // A stride of 0 means tightly packed. Three floats give 12 bytes, so component 1 of element 2
  // lies at 2 * 12 + 4 = 28.
  const size_t stride = pointer.stride != 0 ? static_cast<size_t>(pointer.stride) : component * pointer.size;
  const auto* bytes = static_cast<const uint8_t*>(pointer.data);
  for (unsigned e = 0; e < elements; ++e) {
    for (int c = 0; c < pointer.size; ++c) {
      const uint8_t* at = bytes + e * stride + c * component;
      float value = 0;
      if (pointer.type == GL_UNSIGNED_BYTE) {
        value = *at;
      } else if (pointer.type == GL_DOUBLE) {
        double d;
        // Copied rather than read through a cast pointer, as the address in an interleaved array
        // need not be aligned for the type.
        std::memcpy(&d, at, sizeof d);
        value = static_cast<float>(d);
      } else if (pointer.type == GL_INT) {
        GLint i;
        std::memcpy(&i, at, sizeof i);
        value = static_cast<float>(i);
      } else {
        std::memcpy(&value, at, sizeof value);
      }
      array.values.push_back(value);
    }
  }
  return array;
}

template <int N, class F>
struct Recorder;

// Splits the function pointer type into result and parameters, so that call has the very signature
// of the GL function it replaces. The branch is chosen by N at compile time, so each std::get
// index only has to fit the parameters of its own function.
template <int N, class R, class... A>
struct Recorder<N, R (*)(A...)> {
  static R call(A... args) {
    RecordingGL& gl = RecordingGL::current();
    gl.note(glCall(kNames[N], args...));
    [[maybe_unused]] std::tuple<A...> a(args...);
    if constexpr (N == k_glGetError) {
      return gl.takeError();
    } else if constexpr (N == k_glGenTextures) {
      for (GLsizei i = 0; i < std::get<0>(a); ++i) std::get<1>(a)[i] = gl.nextTextureName();
    } else if constexpr (N == k_glGetString) {
      return gl.getString(std::get<0>(a));
    } else if constexpr (N == k_glIsEnabled) {
      return gl.isEnabled(std::get<0>(a)) ? GL_TRUE : GL_FALSE;
    } else if constexpr (N == k_glGetIntegerv) {
      *std::get<1>(a) = gl.getInteger(std::get<0>(a));
    } else if constexpr (N == k_glGetFloatv) {
      // Only these two matrices are answered; for another name the caller's buffer is left as it
      // was.
      GLenum pname = std::get<0>(a);
      if (pname == GL_MODELVIEW_MATRIX) {
        for (int i = 0; i < 16; ++i) std::get<1>(a)[i] = gl.getModelview()[static_cast<size_t>(i)];
      } else if (pname == GL_PROJECTION_MATRIX) {
        for (int i = 0; i < 16; ++i) std::get<1>(a)[i] = gl.getProjection()[static_cast<size_t>(i)];
      }
    } else if constexpr (N == k_glLoadMatrixf || N == k_glMultMatrixf) {
      gl.keepMatrix(kNames[N], std::get<0>(a));
    } else if constexpr (N == k_glTexImage2D) {
      // The target (argument 0) and the border (argument 5) are not kept.
      gl.keepTexImage(std::get<1>(a), std::get<2>(a), std::get<3>(a), std::get<4>(a), std::get<6>(a), std::get<7>(a),
                      std::get<8>(a));
    } else if constexpr (N == k_glVertexPointer) {
      // Only the address is kept here. The elements are read when a draw comes, so the caller's
      // memory must still be there then.
      gl.keepPointer(gl.mVertexPointer, std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a));
    } else if constexpr (N == k_glTexCoordPointer) {
      gl.keepPointer(gl.mTexCoordPointer, std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a));
    } else if constexpr (N == k_glColorPointer) {
      gl.keepPointer(gl.mColorPointer, std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a));
    } else if constexpr (N == k_glColor4ubv) {
      for (size_t c = 0; c < 4; ++c) gl.mCurrentColor[c] = std::get<0>(a)[c];
    } else if constexpr (N == k_glDrawArrays) {
      // Elements are read from 0, not from the first one drawn: first 2 and count 3 keep five, so
      // a vertex's number is also its place in the kept array.
      gl.keepDraw(kNames[N], std::get<0>(a), {}, static_cast<unsigned>(std::get<1>(a) + std::get<2>(a)));
    } else if constexpr (N == k_glDrawElements) {
      std::vector<unsigned> indices = readIndices(std::get<1>(a), std::get<2>(a), std::get<3>(a));
      // Has to be worked out before the indices are moved into the call below.
      const unsigned elements = maxIndexPlusOne(indices);
      gl.keepDraw(kNames[N], std::get<0>(a), std::move(indices), elements);
    } else if constexpr (N == k_glReadPixels) {
      const GLenum format = std::get<4>(a);
      const int components = componentsOf(format);
      auto* out = static_cast<uint8_t*>(std::get<6>(a));
      const auto& colour = gl.getReadColor();
      const size_t pixels = static_cast<size_t>(std::get<2>(a)) * std::get<3>(a);
      // Paints the same colour into each pixel with no padding between rows: 2 by 2 pixels of
      // GL_RGB fill 12 bytes.
      for (size_t p = 0; out != nullptr && p < pixels; ++p) {
        for (int c = 0; c < components; ++c) out[p * components + c] = colour[static_cast<size_t>(c)];
      }
    }
    // Entries that have a result but no answer above give null or zero.
    if constexpr (std::is_pointer_v<R>) {
      return nullptr;
    } else if constexpr (!std::is_void_v<R>) {
      return R();
    }
  }
};

void fillEngineTable() {
  graphics::GLCalls calls;
// The type comes from the global GL declaration, so the recorder's signature follows it.
#define QV_GL_FILL(name) calls.name = &Recorder<k_##name, decltype(&::name)>::call;
  QV_GL_ALL(QV_GL_FILL)
#undef QV_GL_FILL
  graphics::GLCalls::install(calls);
}

}  // namespace

RecordingGL::RecordingGL() : mErrorCheckingWas(graphics::isGLErrorChecking()) {
  // Comes before the table is filled, because a recorder called without a current object would
  // dereference null.
  sCurrent = this;
  graphics::setGLErrorChecking(true);
  fillEngineTable();
  initGLState();
  // Drops whatever the set-up above recorded, so a test starts from an empty record.
  clear();
}

RecordingGL::~RecordingGL() {
  // The engine's table is reset before sCurrent is cleared, so the engine does not reach a
  // recorder that has no object.
  graphics::resetGLCalls();
  graphics::setGLErrorChecking(mErrorCheckingWas);
  sCurrent = nullptr;
}

RecordingGL& RecordingGL::current() { return *sCurrent; }

// Gives the same recorders by name, for code that looks up its entry points at run time; a name
// outside QV_GL_ALL gives null.
void* RecordingGL::lookup(const char* name) {
  static const std::map<std::string, void*> table = {
#define QV_GL_ENTRY(name) {#name, reinterpret_cast<void*>(&Recorder<k_##name, decltype(&::name)>::call)},
      QV_GL_ALL(QV_GL_ENTRY)
#undef QV_GL_ENTRY
  };
  auto it = table.find(name);
  return it != table.end() ? it->second : nullptr;
}

// Hands out the queued errors one per call, oldest first, then GL_NO_ERROR, so a loop that reads
// until there is no error comes to an end.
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
  // The bracket is part of the match, so counting "glColor4ub" leaves out "glColor4ubv(...)".
  return static_cast<int>(
      std::count_if(mCalls.begin(), mCalls.end(), [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; }));
}

// Forgets the record only: queued errors, strings, array pointers and the current and read colours
// stay as they were.
void RecordingGL::clear() {
  mCalls.clear();
  mMatrices.clear();
  mTexImages.clear();
  mDraws.clear();
}

void RecordingGL::setString(GLenum name, const char* text) {
  if (text == nullptr) {
    mStrings.erase(name);
  } else {
    mStrings[name] = text;
  }
}

// The result points into the kept string, so it holds only until setString changes or removes that
// name.
const GLubyte* RecordingGL::getString(GLenum name) const {
  auto it = mStrings.find(name);
  return it != mStrings.end() ? reinterpret_cast<const GLubyte*>(it->second.c_str()) : nullptr;
}

bool RecordingGL::isEnabled(GLenum capability) const {
  auto it = mEnabled.find(capability);
  return it != mEnabled.end() && it->second;
}

// A value that was not set reads as 0.
GLint RecordingGL::getInteger(GLenum pname) const {
  auto it = mIntegers.find(pname);
  return it != mIntegers.end() ? it->second : 0;
}

void RecordingGL::setReadColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  mReadColor = {red, green, blue, alpha};
}

void RecordingGL::keepMatrix(const char* call, const GLfloat* m) {
  Matrix kept{call, {}};
  // For a null matrix the call is still kept, with zeros.
  if (m != nullptr) std::copy(m, m + 16, kept.m.begin());
  mMatrices.push_back(kept);
}

void RecordingGL::keepTexImage(GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                               GLenum type, const void* pixels) {
  TexImage image{level, internalFormat, width, height, format, {}};
  // The pixels are copied, since the caller may free them after the call. The rows are taken as
  // unpadded: 4 by 2 in GL_RGB copies 24 bytes. Null pixels or another type keep the image with
  // its pixels empty.
  if (pixels != nullptr && type == GL_UNSIGNED_BYTE && width > 0 && height > 0) {
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    image.pixels.assign(bytes, bytes + static_cast<size_t>(width) * height * componentsOf(format));
  }
  mTexImages.push_back(std::move(image));
}

void RecordingGL::keepPointer(Pointer& which, GLint size, GLenum type, GLsizei stride, const void* data) {
  which = Pointer{size, type, stride, data};
}

// Copies the array contents at the moment of the draw, so later changes to the caller's memory or
// to the pointers do not alter a kept draw.
void RecordingGL::keepDraw(const char* call, GLenum mode, std::vector<unsigned> indices, unsigned elements) {
  Draw draw{call, mode, std::move(indices), {}, {}, {}};
  draw.vertices = readArray(mVertexPointer, elements);
  draw.texCoords = readArray(mTexCoordPointer, elements);
  draw.colors = readArray(mColorPointer, elements);
  draw.color = mCurrentColor;
  mDraws.push_back(std::move(draw));
}
