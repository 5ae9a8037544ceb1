#include "graphics/TextureManager.h"

namespace {
GLint sWrapS = GL_REPEAT;
GLint sWrapT = GL_REPEAT;
bool sClampToEdge = false;
}  // namespace

namespace TextureManager {

void init() {}
void cacheAll() {}
void uncacheAll() {}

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
