#ifndef QV_GRAPHICS_TEXTUREMANAGER_H
#define QV_GRAPHICS_TEXTUREMANAGER_H

// Least form of the texture manager: textures are registered by the file
// name of their picture under "textures/" and known by a handle. The
// filter settings and bulk caching come with the 3D engine.
#include "graphics/Texture.h"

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

}  // namespace TextureManager

#endif
