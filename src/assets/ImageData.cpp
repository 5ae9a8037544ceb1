/*
 * Turns stored pixels into red, green, blue, alpha order. Both getRGB forms go through convert,
 * which picks the layout from colorDepth, while getImageBGR copies 3-byte pixels unchanged. All
 * three need data and initialized to be set first.
 */
#include "assets/ImageData.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"

#include <cstring>

namespace {

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kChannelMask = 0xF8;
constexpr uint16_t kAlphaBit = 0x8000;

}  // namespace

ImageData::~ImageData() { freeData(); }

void ImageData::freeData() {
  // Nulling data makes hasPixels false although initialized stays set, and makes a second call
  // harmless.
  delete[] data;
  data = nullptr;
}

void ImageData::clear() {
  colorDepth = 0;
  width = 0;
  height = 0;
  data = nullptr;
  attributeBits = 0;
  initialized = false;
}

bool ImageData::convert(const uint8_t* pixel, uint8_t* rgba) const {
  switch (colorDepth) {
    case 4:
    case 3:
      rgba[0] = pixel[2];
      rgba[1] = pixel[1];
      rgba[2] = pixel[0];
      rgba[3] = colorDepth == 4 ? pixel[3] : kOpaque;
      return true;
    case 2: {
      if (attributeBits != 0 && attributeBits != 1) return false;
      const uint16_t v = static_cast<uint16_t>(pixel[0] | pixel[1] << 8);
      // Each 5-bit channel lands in the top of its byte with the low three bits clear, so full
      // red, 0x7C00, gives 0xF8 rather than 255.
      rgba[0] = static_cast<uint8_t>((v >> 7) & kChannelMask);
      rgba[1] = static_cast<uint8_t>((v >> 2) & kChannelMask);
      rgba[2] = static_cast<uint8_t>((v << 3) & kChannelMask);
      // With one attribute bit, a clear bit 15 means transparent; with none, the pixel is opaque
      // whatever that bit holds.
      rgba[3] = attributeBits == 1 && !(v & kAlphaBit) ? 0 : kOpaque;
      return true;
    }
    default:
      return false;
  }
}

void ImageData::getRGB(uint8_t* destination, bool withAlpha) const {
  if (!hasPixels()) {
    ErrorLog::printWarning("ImageData::getRGB: Image data isn't initialized.\n");
    return;
  }
  const int64_t pixels = static_cast<int64_t>(width) * height;
  const int step = withAlpha ? 4 : 3;
  uint8_t rgba[4];
  for (int64_t i = 0; i < pixels; ++i) {
    // The depth is the same for the whole image, so an unsupported one fails on the first pixel
    // and destination stays unwritten.
    if (!convert(data + i * colorDepth, rgba)) return;
    std::memcpy(destination + i * step, rgba, step);
  }
}

void ImageData::getRGB(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const {
  red = green = blue = alpha = 0;
  if (!hasPixels()) {
    ErrorLog::printWarning("ImageData::getRGB: Image data isn't initialized.\n");
    return;
  }
  QV_ASSERT((x < width) && (y < height));
  // The assertion tests only the upper bounds; this also turns away negative coordinates before an
  // offset is formed.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t rgba[4];
  if (!convert(data + (static_cast<int64_t>(y) * width + x) * colorDepth, rgba)) return;
  red = rgba[0];
  green = rgba[1];
  blue = rgba[2];
  alpha = rgba[3];
}

void ImageData::getImageBGR(uint8_t* destination) const {
  if (!hasPixels()) {
    ErrorLog::printWarning("ImageData::getRGB: Image data isn't initialized.\n");
    return;
  }
  const int64_t bytes = static_cast<int64_t>(width) * height * 3;
  if (colorDepth == 3) {
    std::memcpy(destination, data, bytes);
    return;
  }
  ErrorLog::printWarning("ImageData::getImageBGR: wrong image format.\n");
  std::memset(destination, 0, bytes);
}
