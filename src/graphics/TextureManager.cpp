#include "graphics/TextureManager.h"

#include <memory>
#include <vector>

namespace {
GLint sWrapS = GL_REPEAT;
GLint sWrapT = GL_REPEAT;
bool sClampToEdge = false;
}  // namespace

namespace TextureManager {
namespace {

std::vector<std::unique_ptr<graphics::Texture>>& textures() {
  static std::vector<std::unique_ptr<graphics::Texture>> registered;
  return registered;
}

}  // namespace

void init() {}

void cacheAll() {
  for (auto& texture : textures()) {
    if (texture->isNotCached()) texture->load();
  }
}

void uncacheAll() {
  for (auto& texture : textures()) texture->release();
}

Handle getHandle(const std::string& fileName) {
  auto& all = textures();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]->getFileName() == fileName) return static_cast<Handle>(i);
  }
  all.push_back(std::make_unique<graphics::Texture>(fileName));
  return static_cast<Handle>(all.size() - 1);
}

graphics::Texture* getTexture(Handle handle) {
  auto& all = textures();
  if (handle < 0 || static_cast<size_t>(handle) >= all.size()) return nullptr;
  return all[static_cast<size_t>(handle)].get();
}

GLint getIdealTexParameter(GLenum parameter) {
  if (parameter == GL_TEXTURE_WRAP_S) return sWrapS;
  if (parameter == GL_TEXTURE_WRAP_T) return sWrapT;
  return 0;
}

void setIdealTexParameter(GLenum target, GLenum parameter, GLint value) {
  if (target != GL_TEXTURE_2D) return;
  if (parameter == GL_TEXTURE_WRAP_S) sWrapS = value;
  if (parameter == GL_TEXTURE_WRAP_T) sWrapT = value;
}

}  // namespace TextureManager

bool hasClampToEdge() { return sClampToEdge; }
void setClampToEdge(bool available) { sClampToEdge = available; }
