#ifndef QV_GRAPHICS_TEXTURE_H
#define QV_GRAPHICS_TEXTURE_H

// One picture (or one animation of pictures) that is loaded from Targa
// files and uploaded into GL texture objects by cache, dropped from GL by
// uncache, and bound for drawing. Textures are made and owned by the
// texture manager and reached through their handles. Making a texture reads
// no file and calls no GL; it takes the manager's ideal wrap, filter and
// environment values of that moment and applies them when it is cached.
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphics {

class Texture {
public:
  Texture();
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;
  virtual ~Texture() = default;

  // Equal file names.
  virtual bool operator==(const Texture& other) const;
  // A heap copy of the same class; it shares the source's GL textures.
  virtual std::unique_ptr<Texture> clone() const = 0;
  // Loads the picture(s) and creates and fills the GL texture(s).
  virtual void cache() = 0;
  // Deletes the GL texture(s).
  virtual void uncache() = 0;
  // Reads the picture only to learn whether it has alpha (no GL call).
  virtual void readFile() = 0;
  // Sets the environment mode and binds the GL texture for drawing.
  virtual void bind() = 0;

  bool isNotCached() const { return !mCached; }
  bool hasAlpha() const { return mHasAlpha; }
  // Every texel uploaded since the last cache is fully opaque (no alpha, or
  // alpha 255 throughout): the alpha test drops none of its fragments that
  // it would not drop untextured. False until cached.
  bool isOpaque() const { return mOpaque; }
  void setHasAlpha(bool alpha) { mHasAlpha = alpha; }
  const std::string& getFileName() const { return mFileName; }
  void setFileName(const std::string& name) { mFileName = name; }
  int getWidth() const { return mWidth; }
  GLenum getWrapS() const { return mWrapS; }
  GLenum getWrapT() const { return mWrapT; }
  int getHeight() const { return mHeight; }
  // After drawing with the texture; nothing to undo.
  void unbind() {}

  // The widths and heights a texture may have: powers of two up to this.
  static constexpr int kMaxSize = 256;
  static bool isValidSize(int size);

protected:
  // The four wrap and filter values onto the bound GL texture.
  void applyParameters();
  // mPixels as level 0 (and the software mipmaps when the minification
  // filter asks for them) of the bound GL texture; clears mOpaque when a
  // texel of mPixels is not fully opaque (caching sets it first).
  void upload(int components);
  void uploadMipmaps(int components);
  void applyEnvMode();

  bool mCached = false;
  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint8_t> mPixels;  // only while caching
  bool mHasAlpha = false;
  bool mOpaque = false;
  GLenum mWrapS;
  GLenum mWrapT;
  GLenum mMagFilter;
  GLenum mMinFilter;
  GLenum mEnvMode;
  std::string mFileName;
};

}  // namespace graphics

#endif
