#include "gui/GuiEngineLink.h"

#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "gui/GuiGL.h"

namespace gui {

void enableClientArray(GLenum array) { gl().glEnableClientState(array); }
void disableClientArray(GLenum array) { gl().glDisableClientState(array); }

void resetViewMatrix() {}

void cacheAndBind(graphics::Texture* texture) {
  if (texture == nullptr) return;
  if (texture->isNotCached()) texture->load();
  texture->bind();
}

int textureHandle(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return TextureManager::getHandle(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
}

int unfilteredTextureHandle(const std::string& fileName) {
  const GLint wrapS = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S);
  const GLint wrapT = TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  const int handle = textureHandle(fileName);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
  return handle;
}

}  // namespace gui
