#include "support/ScreenshotPixels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace qvtest {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kTopDownBit = 0x20;

int word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

}  // namespace

ScreenshotPixels ScreenshotPixels::read(const std::string& path) {
  ScreenshotPixels image;
  std::ifstream in(path, std::ios::binary);
  if (!in) return image;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kHeaderSize || bytes[2] != kTrueColour || bytes[1] != 0) return image;
  const int width = word(bytes, 12);
  const int height = word(bytes, 14);
  const int bytesPerPixel = bytes[16] / 8;
  if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) return image;
  const size_t start = kHeaderSize + bytes[0];
  const size_t needed = static_cast<size_t>(width) * height * bytesPerPixel;
  if (bytes.size() < start + needed) return image;
  const bool topDown = (bytes[17] & kTopDownBit) != 0;
  image.mWidth = width;
  image.mHeight = height;
  image.mRgb.resize(static_cast<size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    const int fileRow = topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const size_t from = start + (static_cast<size_t>(fileRow) * width + x) * bytesPerPixel;
      const size_t to = (static_cast<size_t>(row) * width + x) * 3;
      image.mRgb[to] = bytes[from + 2];
      image.mRgb[to + 1] = bytes[from + 1];
      image.mRgb[to + 2] = bytes[from];
    }
  }
  return image;
}

ScreenshotPixels::Rgb ScreenshotPixels::at(int x, int y) const {
  Rgb colour;
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return colour;
  const size_t at = (static_cast<size_t>(y) * mWidth + x) * 3;
  colour.r = mRgb[at];
  colour.g = mRgb[at + 1];
  colour.b = mRgb[at + 2];
  return colour;
}

ScreenshotPixels::Rgb ScreenshotPixels::mean(int x0, int y0, int x1, int y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, mWidth);
  y1 = std::min(y1, mHeight);
  Rgb sum;
  if (x1 <= x0 || y1 <= y0) return sum;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb p = at(x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
    }
  }
  const float count = static_cast<float>((x1 - x0) * (y1 - y0));
  sum.r /= count;
  sum.g /= count;
  sum.b /= count;
  return sum;
}

int ScreenshotPixels::countCells(int columns, int rows, int bottom,
                                 const std::function<bool(int x0, int y0, int x1, int y1)>& counts) const {
  const int height = bottom < 0 || bottom > mHeight ? mHeight : bottom;
  int counted = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (counts(column * mWidth / columns, row * height / rows, (column + 1) * mWidth / columns,
                 (row + 1) * height / rows)) {
        ++counted;
      }
    }
  }
  return counted;
}

int ScreenshotPixels::differingCells(const ScreenshotPixels& other, int columns, int rows, float tolerance,
                                     int bottom) const {
  if (mWidth != other.mWidth || mHeight != other.mHeight) return columns * rows;
  return countCells(columns, rows, bottom, [&](int x0, int y0, int x1, int y1) {
    const Rgb a = mean(x0, y0, x1, y1);
    const Rgb b = other.mean(x0, y0, x1, y1);
    return std::fabs(a.r - b.r) > tolerance || std::fabs(a.g - b.g) > tolerance || std::fabs(a.b - b.b) > tolerance;
  });
}

int ScreenshotPixels::cellsWithSpotsBrighterThan(int columns, int rows, float brightness, int bottom) const {
  return countCells(columns, rows, bottom, [&](int x0, int y0, int x1, int y1) {
    bool spot = false;
    for (int y = y0; y < y1 && !spot; ++y) {
      for (int x = x0; x < x1 && !spot; ++x) {
        const Rgb p = at(x, y);
        spot = p.r >= brightness && p.g >= brightness && p.b >= brightness;
      }
    }
    const Rgb m = mean(x0, y0, x1, y1);
    return spot && !(m.r >= brightness && m.g >= brightness && m.b >= brightness);
  });
}

}  // namespace qvtest
