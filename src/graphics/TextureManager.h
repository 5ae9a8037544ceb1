#ifndef QV_GRAPHICS_TEXTUREMANAGER_H
#define QV_GRAPHICS_TEXTUREMANAGER_H

// Least form of the texture manager: textures are registered by the file
// name of their picture under "textures/" and known by a handle, and the
// wrap parameters later texture loads use are kept. The filter settings
// come with the 3D engine.
#include "graphics/Texture.h"

#include <GL/gl.h>

#include <string>

namespace TextureManager {

using Handle = int;
constexpr Handle kNoHandle = -1;

void init();
// Loads and uploads every registered texture that is not in GL memory.
void cacheAll();
// Releases every texture's GL copy.
void uncacheAll();
// The handle of the picture, registered on first use.
Handle getHandle(const std::string& fileName);
// The texture of a handle, or null for a handle that names none.
graphics::Texture* getTexture(Handle handle);

// The value textures loaded from now on get for GL_TEXTURE_WRAP_S or
// GL_TEXTURE_WRAP_T (GL_REPEAT until set); 0 for any other parameter.
GLint getIdealTexParameter(GLenum parameter);
// Sets it for the GL_TEXTURE_2D target; other targets and parameters are
// ignored.
void setIdealTexParameter(GLenum target, GLenum parameter, GLint value);

}  // namespace TextureManager

// Whether the clamp-to-edge wrap mode is in use; the engine's extension
// check sets it once a GL context exists.
bool hasClampToEdge();
void setClampToEdge(bool available);

#endif
