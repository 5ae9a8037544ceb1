/*
 * Makes textures ready for GUI drawing: one function caches and binds a texture object, the other
 * loads a file while the texture manager's shared ideal settings are swapped around a single
 * getHandle call.
 */
#include "gui/GuiEngineLink.h"

#include "graphics/TextureManager.h"

#include <GL/gl.h>

namespace gui {

void cacheAndBind(graphics::Texture* texture) {
  // A null texture leaves the earlier binding in place.
  if (texture == nullptr) return;
  if (texture->isNotCached()) texture->cache();
  texture->bind();
}

int unfilteredTextureHandle(const std::string& fileName) {
  const GLenum parameters[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER};
  const GLint wanted[] = {GL_CLAMP, GL_CLAMP, GL_NEAREST, GL_NEAREST};
  GLint saved[4];
  // saved[i] and wanted[i] belong to parameters[i], so the three arrays must keep the same order
  // and length.
  for (int i = 0; i < 4; ++i) {
    saved[i] = TextureManager::getIdealTexParameter(parameters[i]);
    TextureManager::setIdealTexParameter(GL_TEXTURE_2D, parameters[i], wanted[i]);
  }
  const GLenum savedMode = TextureManager::getIdealEnvMode();
  TextureManager::setIdealEnvMode(GL_MODULATE);
  const int handle = TextureManager::getHandle(fileName);
  TextureManager::setIdealEnvMode(savedMode);
  for (int i = 0; i < 4; ++i) TextureManager::setIdealTexParameter(GL_TEXTURE_2D, parameters[i], saved[i]);
  return handle;
}

}  // namespace gui
