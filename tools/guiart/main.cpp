// guiart OUTPUT_DIR: draws the GUI's own pictures into Targa files in the
// output directory. txbs_outline.tga is the default texture of thick GUI
// lines: white, with u running along the line (every column alike, so it
// repeats) and v across it, its alpha rising softly from the two sides to
// full in the middle.
#include "assets/ImageData.h"
#include "assets/Targa.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kOutlineWidth = 32;
constexpr int kOutlineHeight = 32;
constexpr int kBytesPerPixel = 4;
constexpr double kPi = 3.14159265358979323846;

// The alpha across the line at v in [0, 1]: 0 at both sides, 255 in the
// middle, a raised sine between.
uint8_t outlineAlpha(double v) {
  const double s = std::sin(kPi * v);
  return static_cast<uint8_t>(std::lround(255.0 * std::sqrt(s)));
}

bool writeOutline(const std::string& folder) {
  ImageData image;
  image.width = kOutlineWidth;
  image.height = kOutlineHeight;
  image.colorDepth = kBytesPerPixel;
  image.attributeBits = 8;
  image.data = new uint8_t[static_cast<size_t>(kOutlineWidth) * kOutlineHeight * kBytesPerPixel];
  image.initialized = true;
  // File row r is texture row r: v grows with it.
  for (int row = 0; row < kOutlineHeight; ++row) {
    const double v = (row + 0.5) / kOutlineHeight;
    for (int x = 0; x < kOutlineWidth; ++x) {
      uint8_t* out = image.data + (static_cast<size_t>(row) * kOutlineWidth + x) * kBytesPerPixel;
      out[0] = out[1] = out[2] = 255;
      out[3] = outlineAlpha(v);
    }
  }
  const std::string path = folder + "/txbs_outline.tga";
  if (!Targa::writeTarga(path.c_str(), image)) {
    std::fprintf(stderr, "guiart: could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: guiart OUTPUT_DIR\n");
    return 2;
  }
  return writeOutline(argv[1]) ? 0 : 1;
}
