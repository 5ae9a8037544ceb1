#ifndef QV_GRAPHICS_TEXTUREMANAGER_H
#define QV_GRAPHICS_TEXTUREMANAGER_H

// Least form of the texture manager: the shell's start-up, window and
// shut-down calls. No textures are registered yet, so there is nothing to
// upload or release.
namespace TextureManager {

void init();
void cacheAll();
void uncacheAll();

}  // namespace TextureManager

#endif
