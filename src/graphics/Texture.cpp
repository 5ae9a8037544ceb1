#include "graphics/Texture.h"

#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "graphics/GLCalls.h"
#include "util/ErrorLog.h"

#include <vector>

namespace graphics {

namespace {
const char kTextureFolder[] = "textures/";
constexpr int kRGBA = 4;
}  // namespace

Texture::~Texture() { release(); }

bool Texture::load() {
  if (!isNotCached()) return true;
  const std::string path = kTextureFolder + mFileName;
  ImageData image;
  if (!Targa::readFromFile(path.c_str(), image) || !image.hasPixels() || image.width <= 0 || image.height <= 0) {
    ErrorLog::printError("Texture::load: cannot load the picture %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(image.width) * image.height * kRGBA);
  image.getRGB(pixels.data(), true);
  GLCalls& gl = glCalls();
  if (gl.genTextures == nullptr || *gl.genTextures == nullptr) return false;
  (*gl.genTextures)(1, &mGLName);
  callGL(gl.bindTexture, static_cast<GLenum>(GL_TEXTURE_2D), mGLName);
  // No mipmaps are made, so the filters must not ask for them.
  callGL(gl.texParameteri, static_cast<GLenum>(GL_TEXTURE_2D), static_cast<GLenum>(GL_TEXTURE_MIN_FILTER),
         static_cast<GLint>(GL_LINEAR));
  callGL(gl.texParameteri, static_cast<GLenum>(GL_TEXTURE_2D), static_cast<GLenum>(GL_TEXTURE_MAG_FILTER),
         static_cast<GLint>(GL_LINEAR));
  callGL(gl.texImage2D, static_cast<GLenum>(GL_TEXTURE_2D), 0, static_cast<GLint>(GL_RGBA),
         static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0, static_cast<GLenum>(GL_RGBA),
         static_cast<GLenum>(GL_UNSIGNED_BYTE), static_cast<const void*>(pixels.data()));
  return true;
}

void Texture::release() {
  if (isNotCached()) return;
  callGL(glCalls().deleteTextures, 1, static_cast<const GLuint*>(&mGLName));
  mGLName = 0;
}

void Texture::bind() {
  if (!isNotCached()) callGL(glCalls().bindTexture, static_cast<GLenum>(GL_TEXTURE_2D), mGLName);
}

}  // namespace graphics
