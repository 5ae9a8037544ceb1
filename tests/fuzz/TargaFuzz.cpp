// Targa images (textures, splash pictures): decoded as the texture loader
// decodes them, then converted to the pixel forms the textures take.

#include "FuzzSupport.h"

#include "assets/ImageData.h"
#include "assets/Targa.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string path = qvfuzz::writeScratchFile("fuzz.tga", data, size);
  ImageData image;
  if (!Targa::readFromFile(path.c_str(), image) || !image.hasPixels() || image.width <= 0 || image.height <= 0) {
    return 0;
  }
  qvfuzz::reachedReader();
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  std::vector<uint8_t> rgba(pixels * 4);
  image.getRGB(rgba.data(), true);
  std::vector<uint8_t> bgr(pixels * 3);
  image.getImageBGR(bgr.data());
  uint8_t red, green, blue, alpha;
  image.getRGB(image.width - 1, image.height - 1, red, green, blue, alpha);
  return 0;
}
