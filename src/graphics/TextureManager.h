#ifndef QV_GRAPHICS_TEXTUREMANAGER_H
#define QV_GRAPHICS_TEXTUREMANAGER_H

// The engine's texture registry. A texture is named by its file name and
// known by an integer handle: the name's directory is dropped and the rest
// lower-cased under "textures/", so equal names share one texture. A name
// ending like "_a07.tga" is an animation of the frames _a00 to _a07 (ping-
// pong when it ends like "_p15_a07.tga", looping otherwise). Handles are
// dense, start at 0 and are never reused.
//
// The manager also keeps the ideal wrap, filter and environment values new
// textures take over, the values last set in GL, and two GL caches: the
// texture bound to GL_TEXTURE_2D and the texture environment mode.
#include "graphics/Texture.h"

#include <GL/gl.h>

#include <string>

namespace TextureManager {

// The handle of a name that cannot be registered.
constexpr int kNoHandle = -1;
// The longest texture path ("textures/..." after lower-casing).
constexpr size_t kMaxPathLength = 255;

// Reads the filter settings "user/graphics/demos/magfilter" and
// "user/graphics/demos/minfilter" into the ideal filters.
void init();
// The texture's handle, registered on first use; kNoHandle (with an error
// line) for a path that is too long or has no file name. Reads no file.
int getHandle(const std::string& fileName);
// The texture of a handle, or null for one outside the registry.
graphics::Texture* getTexture(int handle);
int getNumTextures();
// A new GL texture name.
int genTextureName();
// Caches every texture that is not cached, in handle order; the bound
// texture is unknown afterwards.
void cacheAll();
// Uncaches every texture; the bound texture is unknown afterwards.
void uncacheAll();

// GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER or
// GL_TEXTURE_MIN_FILTER for textures made from now on; GL_INVALID_ENUM for
// any other name.
GLint getIdealTexParameter(GLenum pname);
void setIdealTexParameter(GLenum target, GLenum pname, GLint value);
// The value last set in GL.
GLint getActualTexParameter(GLenum pname);
// Sets it on the bound GL texture, every time.
void setActualTexParameter(GLenum target, GLenum pname, GLint value);
GLenum getIdealEnvMode();
void setIdealEnvMode(GLenum mode);
// glTexEnvi of GL_TEXTURE_ENV_MODE, skipped when it is the cached mode.
void setEnvMode(GLenum mode);
GLenum getEnvMode();
// glBindTexture of GL_TEXTURE_2D, skipped when it is the cached texture
// (-1 means unknown); while draws are held (see BatchGeometry.h) it waits
// for the held draws to be drawn. getBoundTexture is the texture asked for.
void bindTexture(GLenum target, int name);
int getBoundTexture();
// A new context has none of the textures bound: the next bind reaches GL.
void forgetBoundTexture();

// Statistics of texture binds.
void recordBind(int name, int bytes);
int getBindCount();
int getDistinctTextureCount();
int getBoundBytes();
int getDistinctBytes();
void resetBindStatistics();

}  // namespace TextureManager

#endif
