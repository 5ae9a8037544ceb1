#ifndef QV_TESTS_SUPPORT_SCREENSHOTPIXELS_H
#define QV_TESTS_SUPPORT_SCREENSHOTPIXELS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// A screenshot the game wrote (an uncompressed 24- or 32-bit Targa file),
// read for pixel checks: regions and colours compared with a tolerance,
// never whole images byte for byte.
class ScreenshotPixels {
public:
  struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
  };

  // Empty (width 0) when the file is missing or not such a Targa file.
  static ScreenshotPixels read(const std::string& path);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  bool empty() const { return mWidth == 0; }

  // Writes the image as a PNG file (8-bit RGB, stored without
  // compression) for a look after the test; false when it cannot be written.
  bool writePng(const std::string& path) const;

  // (0, 0) is the top-left corner, as on the screen.
  Rgb at(int x, int y) const;
  // The mean colour of the pixels x0 <= x < x1, y0 <= y < y1 (clipped).
  Rgb mean(int x0, int y0, int x1, int y1) const;
  // The frame above the line y = bottom (the whole frame for -1) cut into
  // a grid of columns by rows: the cells whose mean colour differs from
  // the other image's by more than the tolerance in any channel (0 to 255).
  // Images of other sizes differ everywhere.
  int differingCells(const ScreenshotPixels& other, int columns, int rows, float tolerance, int bottom = -1) const;
  // The cells whose brightest pixel is at least that bright in every
  // channel and whose mean is not: small bright spots such as sparks.
  int cellsWithSpotsBrighterThan(int columns, int rows, float brightness, int bottom = -1) const;

private:
  // The frame above the line y = bottom cut into the grid: the cells for
  // which counts answers true.
  int countCells(int columns, int rows, int bottom, const std::function<bool(int x0, int y0, int x1, int y1)>& counts) const;

  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint8_t> mRgb;  // rows top to bottom, 3 bytes a pixel
};

}  // namespace qvtest

#endif
