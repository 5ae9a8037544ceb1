#ifndef QV_GRAPHICS_STATICTEXTURE_H
#define QV_GRAPHICS_STATICTEXTURE_H

// A texture of one picture. A picture that cannot be read shows a 32 by 32
// pattern of green and pink quadrants; one whose width or height is not a
// power of two up to 256 is left without a GL texture (it draws with GL
// texture 0).
#include "graphics/Texture.h"

namespace graphics {

class StaticTexture : public Texture {
public:
  StaticTexture() = default;
  explicit StaticTexture(const std::string& fileName);
  // A picture in memory (components 3 or 4), uploaded at once; it has no
  // file name and no size check.
  StaticTexture(const uint8_t* pixels, int width, int height, int components);
  StaticTexture(const StaticTexture&) = default;
  // Deletes its own GL texture before taking the other's fields.
  StaticTexture& operator=(const StaticTexture& other);

  std::unique_ptr<Texture> clone() const override;
  void cache() override;
  void uncache() override;
  void readFile() override;
  void bind() override;

  // -1 before the first cache, 0 without a GL texture.
  int getGLName() const { return mGLName; }

  // The stand-in of a picture that cannot be read.
  static constexpr int kPatternSize = 32;
  static void fillMissingPattern(std::vector<uint8_t>& pixels);

private:
  void deleteGLName();

  std::string mName;
  int mGLName = 0;
};

}  // namespace graphics

#endif
