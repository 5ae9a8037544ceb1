/*
 * Turns file names into handles of shared texture objects and tracks GL texture state so that
 * repeated binds and environment changes can be skipped. getHandle reduces a name to one path; the
 * registry then finds an equal texture or appends a clone, whose index is the handle. One
 * ManagerState holds the registry, the ideal values, the values last sent to GL and the bind
 * statistics. Call init before the first getHandle, since a texture takes its ideal values when it
 * is made.
 */
#include "graphics/TextureManager.h"

#include "graphics/AnimTexture.h"
#include "graphics/GLCalls.h"
#include "graphics/GLHook.h"
#include "graphics/StaticTexture.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace TextureManager {

namespace {

const char kTextureFolder[] = "textures/";
const char kMagFilterKey[] = "user/graphics/demos/magfilter";
const char kMinFilterKey[] = "user/graphics/demos/minfilter";
const char kDefaultMagFilter[] = "GL_LINEAR";
const char kDefaultMinFilter[] = "GL_LINEAR_MIPMAP_NEAREST";
constexpr int kFramesPerSecond = 30;
// Frame numbers are written with two digits.
constexpr int kMaxFrameNumber = 99;

struct FilterName {
  const char* name;
  GLenum magnification;
  GLenum minification;
};

// GL magnifies with nearest or linear alone, so a mipmap name keeps just its within-level half
// there: GL_LINEAR_MIPMAP_NEAREST magnifies with GL_LINEAR.
const FilterName kFilters[] = {
    {"GL_NEAREST", GL_NEAREST, GL_NEAREST},
    {"GL_LINEAR", GL_LINEAR, GL_LINEAR},
    {"GL_NEAREST_MIPMAP_NEAREST", GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
    {"GL_LINEAR_MIPMAP_NEAREST", GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
    {"GL_NEAREST_MIPMAP_LINEAR", GL_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
    {"GL_LINEAR_MIPMAP_LINEAR", GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
};

struct TexParameters {
  GLint wrapS;
  GLint wrapT;
  GLint magFilter;
  GLint minFilter;

  // Returns the field's address so that getters and setters share one mapping; null marks a name
  // outside these four.
  GLint* find(GLenum pname) {
    switch (pname) {
      case GL_TEXTURE_WRAP_S: return &wrapS;
      case GL_TEXTURE_WRAP_T: return &wrapT;
      case GL_TEXTURE_MAG_FILTER: return &magFilter;
      case GL_TEXTURE_MIN_FILTER: return &minFilter;
      default: return nullptr;
    }
  }
};

struct ManagerState {
  std::vector<std::unique_ptr<graphics::Texture>> registry;
  TexParameters ideal = {GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST};
  GLenum idealEnvMode = GL_MODULATE;
  // GL's own defaults.
  TexParameters actual = {GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR};
  GLenum envMode = GL_MODULATE;
  int bound = 0;    // the texture asked for last
  int glBound = 0;  // the texture GL has bound: another while a bind waits
  std::multiset<int> binds;
  std::set<int> distinct;
  int boundBytes = 0;
  int distinctBytes = 0;
};

ManagerState& state() {
  static ManagerState s;
  return s;
}

// The filter of a setting's name; a name that is none of the six keeps the
// default name's filter, with a warning naming the setting.
const FilterName& filterNamed(const char* key, const char* fallback) {
  std::string name = fallback;
  util::RegEntry& entry = util::RegistryMap::lookup(key);
  if (entry.exists()) name = entry.getString();
  for (const FilterName& filter : kFilters) {
    if (name == filter.name) return filter;
  }
  ErrorLog::printWarning("TextureManager::init: unknown filter '%s' in %s, using %s.\n", name.c_str(), key, fallback);
  for (const FilterName& filter : kFilters) {
    if (std::string(fallback) == filter.name) return filter;
  }
  return kFilters[1];
}

// The file part of a name: what follows the last "/", or without one the
// last "\".
std::string filePart(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) slash = name.rfind('\\');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The vector index is the handle, so entries must not be removed or reordered. The search is
// linear, and the argument is cloned only when no entry equals it.
int findOrAppend(const graphics::Texture& texture) {
  auto& registry = state().registry;
  for (size_t i = 0; i < registry.size(); ++i) {
    if (*registry[i] == texture) return static_cast<int>(i);
  }
  registry.push_back(texture.clone());
  return static_cast<int>(registry.size() - 1);
}

// The frames of an animation path: the two digits at L-6 and L-5 counted
// from 00 to the last frame's number.
std::vector<std::string> frameNames(const std::string& path) {
  // The caller guarantees at least 8 characters, which keeps length - 6 from wrapping around. For
  // textures/fire_a07.tga the loop reads 0 and 7, stops at the dot with last = 7, and eight names
  // from fire_a00.tga to fire_a07.tga follow.
  const size_t length = path.size();
  int last = 0;
  for (size_t i = length - 6; i < length && path[i] >= '0' && path[i] <= '9'; ++i) {
    last = last * 10 + (path[i] - '0');
    if (last > kMaxFrameNumber) last = kMaxFrameNumber;
  }
  std::vector<std::string> names;
  for (int i = 0; i <= last; ++i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.2i", i);
    std::string frame = path;
    frame[length - 6] = digits[0];
    frame[length - 5] = digits[1];
    frame[length - 4] = '.';
    names.push_back(frame);
  }
  return names;
}

}  // namespace

void init() {
  const FilterName& mag = filterNamed(kMagFilterKey, kDefaultMagFilter);
  const FilterName& min = filterNamed(kMinFilterKey, kDefaultMinFilter);
  namedGLParams().set("userMinFilter", static_cast<int32_t>(min.minification));
  namedGLParams().set("userMagFilter", static_cast<int32_t>(mag.magnification));
  setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mag.magnification));
  setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min.minification));
}

// Art\Wall.TGA and maps/wall.tga both become textures/wall.tga and so share one handle. The prefix
// takes 9 of the kMaxPathLength characters, which leaves 246 for the file part.
int getHandle(const std::string& fileName) {
  const std::string file = filePart(fileName);
  if (file.empty() || file == "." || file == "..") {
    ErrorLog::printError("TextureManager::getHandle: '%s' names no texture file.\n", fileName.c_str());
    return kNoHandle;
  }
  std::string path = kTextureFolder + file;
  if (path.size() > kMaxPathLength) {
    ErrorLog::printError("TextureManager::getHandle: the texture path of '%s' is longer than %zu characters.\n",
                         fileName.c_str(), kMaxPathLength);
    return kNoHandle;
  }
  // Lower-casing comes before the suffix tests, so _A07 counts as well, and before the registry
  // search, which compares names.
  toLowerCase(path);
  const size_t length = path.size();
  const bool animated = length >= 8 && path[length - 8] == '_' && path[length - 7] == 'a';
  if (!animated) return findOrAppend(graphics::StaticTexture(path));
  int mode = graphics::AnimTexture::kLoop;
  // In an ending such as _p15_a07.tga the _p stands 12 characters from the end; a path may be
  // shorter than that, hence the length check.
  if (length >= 12 && path[length - 12] == '_' && path[length - 11] == 'p') mode = graphics::AnimTexture::kPingPong;
  return findOrAppend(graphics::AnimTexture(frameNames(path), kFramesPerSecond, mode));
}

// The pointer stays good while the registry grows, because the vector moves the owning unique_ptrs
// and not the textures. The registry keeps ownership, so callers must not delete it.
graphics::Texture* getTexture(int handle) {
  auto& registry = state().registry;
  if (handle < 0 || static_cast<size_t>(handle) >= registry.size()) return nullptr;
  return registry[static_cast<size_t>(handle)].get();
}

int getNumTextures() { return static_cast<int>(state().registry.size()); }

int genTextureName() {
  GLuint name = 0;
  graphics::glCalls().glGenTextures(1, &name);
  return static_cast<int>(name);
}

void cacheAll() {
  for (auto& texture : state().registry) {
    if (texture->isNotCached()) texture->cache();
  }
  // Uploads go to the bound GL texture, so caching can leave another one bound than the two
  // remembered names say.
  forgetBoundTexture();
}

void uncacheAll() {
  for (auto& texture : state().registry) texture->uncache();
  // GL may hand out a deleted name again; a stale remembered name would then make bindTexture skip
  // a bind that is needed.
  forgetBoundTexture();
}

GLint getIdealTexParameter(GLenum pname) {
  const GLint* value = state().ideal.find(pname);
  return value != nullptr ? *value : static_cast<GLint>(GL_INVALID_ENUM);
}

void setIdealTexParameter(GLenum target, GLenum pname, GLint value) {
  if (target != GL_TEXTURE_2D) return;
  GLint* entry = state().ideal.find(pname);
  if (entry == nullptr) {
    ErrorLog::printWarning("TextureManager::setIdealTexParameter called with an unknown parameter name.\n");
    return;
  }
  *entry = value;
}

GLint getActualTexParameter(GLenum pname) {
  const GLint* value = state().actual.find(pname);
  if (value == nullptr) {
    ErrorLog::printWarning("TextureManager::getActualTexParameter called with an invalid argument.\n");
    return static_cast<GLint>(GL_INVALID_ENUM);
  }
  return *value;
}

// GL keeps these values per texture object while the record here is shared by all, so an equal
// value does not prove that the bound texture has it and the call is not skipped.
void setActualTexParameter(GLenum target, GLenum pname, GLint value) {
  if (target != GL_TEXTURE_2D) return;
  GLint* entry = state().actual.find(pname);
  if (entry == nullptr) {
    ErrorLog::printWarning("TextureManager::setActualTexParameter called with an unknown parameter name.\n");
    return;
  }
  *entry = value;
  ErrorLog::printInfo("Updating OpenGL.\n");
  graphics::glCalls().glTexParameteri(target, pname, value);
}

GLenum getIdealEnvMode() { return state().idealEnvMode; }
void setIdealEnvMode(GLenum mode) { state().idealEnvMode = mode; }

void setEnvMode(GLenum mode) {
  // GL_MODULATE is both the starting value here and GL's own default, so a first request for it is
  // skipped too.
  if (mode == state().envMode) return;
  graphics::glCalls().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode));
  state().envMode = mode;
}

GLenum getEnvMode() { return state().envMode; }

void bindTexture(GLenum target, int name) {
  if (target != GL_TEXTURE_2D) return;
  ManagerState& s = state();
  s.bound = name;
  // While draws are held the bind waits: they bind their own textures, and
  // whatever else reaches GL first draws them, which ends with a bind of
  // the texture asked for last.
  if (name == s.glBound || graphics::isGLHookArmed()) return;
  graphics::glCalls().glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
  s.glBound = name;
}

int getBoundTexture() { return state().bound; }

// No texture name equals -1, so the next bindTexture does not take its texture for the bound one.
void forgetBoundTexture() { state().bound = state().glBound = -1; }

void recordBind(int name, int bytes) {
  ManagerState& s = state();
  // Recording must come before bindTexture of the same name, or the names are equal and nothing is
  // counted. Recording and then binding texture 5 of 100 bytes, 6 of 50 and 5 again, starting from
  // another texture, gives 3 binds, 2 distinct textures, 250 bound bytes and 150 distinct bytes.
  if (name == s.bound) return;
  s.binds.insert(name);
  const bool isNew = s.distinct.insert(name).second;
  s.boundBytes += bytes;
  if (isNew) s.distinctBytes += bytes;
}

int getBindCount() { return static_cast<int>(state().binds.size()); }
int getDistinctTextureCount() { return static_cast<int>(state().distinct.size()); }
int getBoundBytes() { return state().boundBytes; }
int getDistinctBytes() { return state().distinctBytes; }

// The bound texture is kept, so asking for that same one right after a reset is not counted.
void resetBindStatistics() {
  ManagerState& s = state();
  s.binds.clear();
  s.distinct.clear();
  s.boundBytes = 0;
  s.distinctBytes = 0;
}

}  // namespace TextureManager
