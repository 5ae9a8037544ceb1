#ifndef QV_ASSETS_IMAGEDATA_H
#define QV_ASSETS_IMAGEDATA_H

#include <cstdint>
#include <string>

// A picture in memory, its pixels in the byte order Targa files store them:
// blue, green, red, then alpha when present; 2-byte pixels are one
// little-endian value with 5 bits each of blue, green and red and bit 15 the
// alpha bit when attributeBits is 1. Rows stay in file order (the first row
// is the bottom one for an ordinary Targa file, as OpenGL wants textures).
class ImageData {
public:
  ImageData() = default;
  ~ImageData();
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // Deletes the pixel block; the image then holds no pixels.
  void freeData();
  // Zeroes every field without freeing anything (for an owner that took the
  // pixel block elsewhere).
  void clear();

  // width x height pixels of red, green, blue (and alpha, withAlpha), in
  // data order.
  void getRGB(uint8_t* destination, bool withAlpha = false) const;
  // One pixel: x from the row start, y from the first row in data. Outside
  // the image (reported) all four are 0.
  void getRGB(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const;
  // The pixel block as it stands for 3-byte pixels; zeros for any other.
  void getImageBGR(uint8_t* destination) const;

  // True when the image holds pixels.
  bool hasPixels() const { return initialized && data != nullptr; }
  // Bytes of the pixel block.
  int64_t byteCount() const { return static_cast<int64_t>(width) * height * colorDepth; }

  int colorDepth = 0;  // bytes per pixel: 2, 3 or 4 (1 is read but not converted)
  int width = 0;
  int height = 0;
  uint8_t* data = nullptr;  // owned
  int attributeBits = 0;    // alpha bits per pixel, from the file's descriptor
  bool initialized = false;
  std::string name;

private:
  // One pixel in red, green, blue, alpha; false when the depth has no
  // conversion.
  bool convert(const uint8_t* pixel, uint8_t* rgba) const;
};

#endif
