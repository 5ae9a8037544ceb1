#ifndef QV_GRAPHICS_TEXTUREMANAGER_H
#define QV_GRAPHICS_TEXTUREMANAGER_H

#include <GL/gl.h>

// Least form of the texture manager: the shell's start-up, window and
// shut-down calls, and the wrap parameters later texture loads use. No
// textures are registered yet, so there is nothing to upload or release.
namespace TextureManager {

void init();
void cacheAll();
void uncacheAll();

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
