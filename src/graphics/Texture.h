#ifndef QV_GRAPHICS_TEXTURE_H
#define QV_GRAPHICS_TEXTURE_H

#include <GL/gl.h>

#include <string>

namespace graphics {

// One picture file under "textures/" and its copy in GL memory. The file
// is read and uploaded by load and the GL copy dropped by release, so a
// texture can be loaded for a few frames and let go again.
class Texture {
public:
  explicit Texture(std::string fileName) : mFileName(std::move(fileName)) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  bool isNotCached() const { return mGLName == 0; }
  // Reads the picture and uploads it; a picture that cannot be read is
  // reported and leaves the texture not cached (false).
  virtual bool load();
  // Deletes the GL copy; nothing when there is none.
  virtual void release();
  // Binds the GL copy to GL_TEXTURE_2D (nothing when there is none).
  virtual void bind();

  const std::string& getFileName() const { return mFileName; }

private:
  std::string mFileName;
  GLuint mGLName = 0;
};

}  // namespace graphics

#endif
