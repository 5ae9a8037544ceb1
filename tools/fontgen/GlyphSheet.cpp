/*
 * Holds coverage in one array, row by row from the top, and expands it to four-byte texels only
 * when the sheet is written.
 */
#include "GlyphSheet.h"

#include "assets/ImageData.h"
#include "assets/Targa.h"

#include <cstdio>

GlyphSheet::GlyphSheet(int width, int height)
    : mWidth(width), mHeight(height), mCoverage(static_cast<size_t>(width) * height, 0) {}

uint8_t GlyphSheet::get(int x, int y) const {
  // Reading outside the sheet gives 0, the same as an empty texel.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return mCoverage[static_cast<size_t>(y) * mWidth + x];
}

void GlyphSheet::set(int x, int y, uint8_t coverage) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  mCoverage[static_cast<size_t>(y) * mWidth + x] = coverage;
}

bool GlyphSheet::writeTarga(const std::string& path) const {
  constexpr int kBytesPerPixel = 4;
  constexpr uint8_t kWhite = 255;
  ImageData image;
  image.width = mWidth;
  image.height = mHeight;
  image.colorDepth = kBytesPerPixel;
  image.attributeBits = 8;
  image.data = new uint8_t[static_cast<size_t>(mWidth) * mHeight * kBytesPerPixel];
  image.initialized = true;
  // Blue, green, red, alpha; the bottom row first.
  for (int y = 0; y < mHeight; ++y) {
    // Turns the rows over for the file: in a sheet 64 high, row 0 goes to file row 63.
    const int fileRow = mHeight - 1 - y;
    for (int x = 0; x < mWidth; ++x) {
      uint8_t* out = image.data + (static_cast<size_t>(fileRow) * mWidth + x) * kBytesPerPixel;
      // Colour is white even where coverage is 0, so filtering at a glyph's edge blends alpha only
      // and brings in no dark fringe.
      out[0] = kWhite;
      out[1] = kWhite;
      out[2] = kWhite;
      out[3] = get(x, y);
    }
  }
  if (!Targa::writeTarga(path.c_str(), image)) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    return false;
  }
  return true;
}
