/*
 * Draws shapes and text into an array of pixels kept row by row from the top, and saves it as a
 * Targa picture. The drawing methods all end in set, which drops whatever falls outside, so shapes
 * may hang over the edges. writeTarga reads the pixels back through get and flips the rows for the
 * file.
 */
#include "Canvas.h"

#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "util/linux/vesk_messagefont.h"

#include <algorithm>
#include <cstdio>

namespace {

// The colour step of steps along the way from a to b, in whole numbers: from 40 to 5 at step 1 of
// 2 it adds -17 and gives 23. The max avoids dividing by zero for a picture one row high.
uint8_t mix(uint8_t a, uint8_t b, int step, int steps) {
  return static_cast<uint8_t>(a + (static_cast<int>(b) - a) * step / std::max(steps, 1));
}

// The sign tells on which side of the line from a to b the point lies, and 0 means on it. The
// products are made in 64 bits so that they don't overflow an int.
int64_t edge(int ax, int ay, int bx, int by, int px, int py) {
  return static_cast<int64_t>(bx - ax) * (py - ay) - static_cast<int64_t>(by - ay) * (px - ax);
}

}  // namespace

Canvas::Canvas(int width, int height, Rgb background)
    : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height, background) {}

void Canvas::set(int x, int y, Rgb color) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  mPixels[static_cast<size_t>(y) * mWidth + x] = color;
}

// Unlike set this checks no bounds, so x and y must lie inside the picture.
Rgb Canvas::get(int x, int y) const { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

void Canvas::verticalGradient(Rgb top, Rgb bottom) {
  for (int y = 0; y < mHeight; ++y) {
    // Dividing by the height less 1 gives the last row exactly the bottom colour.
    const Rgb row = {mix(top.red, bottom.red, y, mHeight - 1), mix(top.green, bottom.green, y, mHeight - 1),
                     mix(top.blue, bottom.blue, y, mHeight - 1)};
    for (int x = 0; x < mWidth; ++x) set(x, y, row);
  }
}

// x1 and y1 are left out: 0 to 4 fills 0, 1, 2 and 3, so rectangles that share an edge value meet
// without overlapping.
void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgb color) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) set(x, y, color);
  }
}

// The negative inner radius turns off the ring's hole.
void Canvas::fillDisc(int cx, int cy, int radius, Rgb color) { ring(cx, cy, -1, radius, color); }

void Canvas::ring(int cx, int cy, int inner, int outer, Rgb color) {
  for (int y = cy - outer; y <= cy + outer; ++y) {
    for (int x = cx - outer; x <= cx + outer; ++x) {
      // Squared distances are compared, which needs no square root; pixels exactly on either
      // radius are drawn.
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 <= outer * outer && (inner < 0 || d2 >= inner * inner)) set(x, y, color);
    }
  }
}

void Canvas::fillTriangle(int ax, int ay, int bx, int by, int cx, int cy, Rgb color) {
  const int x0 = std::min({ax, bx, cx});
  const int x1 = std::max({ax, bx, cx});
  const int y0 = std::min({ay, by, cy});
  const int y1 = std::max({ay, by, cy});
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const int64_t e0 = edge(ax, ay, bx, by, x, y);
      const int64_t e1 = edge(bx, by, cx, cy, x, y);
      const int64_t e2 = edge(cx, cy, ax, ay, x, y);
      // Accepting all signs alike, positive or negative, lets the corners come in either turning
      // order. Pixels on an edge count as inside.
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) set(x, y, color);
    }
  }
}

int Canvas::textWidth(const std::string& line, int scale) {
  return static_cast<int>(line.size()) * kVeskGlyphSize * scale;
}

void Canvas::text(const std::string& line, int x, int y, int scale, Rgb color) {
  for (char character : line) {
    // The message screen's font: its rows stored bottom first, the leftmost
    // pixel in the top bit.
    const uint8_t* rows = vesk_messageglyph(static_cast<unsigned char>(character));
    // Skipped before x moves on, so a character without a glyph takes no room.
    if (rows == nullptr) continue;
    for (int row = 0; row < kVeskGlyphSize; ++row) {
      // Turns the stored order round: row 0, the top one, reads the last stored row.
      const uint8_t bits = rows[kVeskGlyphSize - 1 - row];
      for (int column = 0; column < kVeskGlyphSize; ++column) {
        if ((bits & (0x80u >> column)) == 0) continue;
        fillRect(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale, color);
      }
    }
    x += kVeskGlyphSize * scale;
  }
}

bool Canvas::writeTarga(const std::string& path) const {
  constexpr int kBytesPerPixel = 3;
  ImageData image;
  image.width = mWidth;
  image.height = mHeight;
  image.colorDepth = kBytesPerPixel;
  image.data = new uint8_t[static_cast<size_t>(mWidth) * mHeight * kBytesPerPixel];
  image.initialized = true;
  // Blue, green, red; the bottom row first.
  for (int y = 0; y < mHeight; ++y) {
    // In a picture 256 high, row 0 goes to file row 255.
    const int fileRow = mHeight - 1 - y;
    for (int x = 0; x < mWidth; ++x) {
      const Rgb pixel = get(x, y);
      uint8_t* out = image.data + (static_cast<size_t>(fileRow) * mWidth + x) * kBytesPerPixel;
      out[0] = pixel.blue;
      out[1] = pixel.green;
      out[2] = pixel.red;
    }
  }
  if (!Targa::writeTarga(path.c_str(), image)) {
    std::fprintf(stderr, "splashart: could not write %s\n", path.c_str());
    return false;
  }
  return true;
}
