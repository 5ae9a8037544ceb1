/*
 * Makes Targa pictures from pixel lists in red, green, blue order, swapping them to the blue-first
 * order the format stores. One path writes into a temporary folder and registers the file in the
 * asset tree under its game name; the one-colour variant only builds the pixel list for it. The
 * other path just saves a picture to the test temp directory.
 */
#include "support/TargaFiles.h"

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace qvtest {

std::string fileTarga(const std::string& gameName, int width, int height, int bytesPerPixel,
                      const std::vector<uint8_t>& pixels) {
  const size_t bytes = static_cast<size_t>(width) * height * bytesPerPixel;
  ImageData image;
  image.width = width;
  image.height = height;
  image.colorDepth = bytesPerPixel;
  image.attributeBits = bytesPerPixel == 4 ? 8 : 0;
  // Zeroed, so pixels the list does not supply stay black, with alpha 0 in the 4-byte case.
  image.data = new uint8_t[bytes]();
  image.initialized = true;
  // Copies whole pixels only, stopping at the shorter of the list and the image.
  for (size_t i = 0; i + bytesPerPixel <= pixels.size() && i + bytesPerPixel <= bytes; i += bytesPerPixel) {
    // Targa pixels are blue, green, red.
    image.data[i] = pixels[i + 2];
    image.data[i + 1] = pixels[i + 1];
    image.data[i + 2] = pixels[i];
    if (bytesPerPixel == 4) image.data[i + 3] = pixels[i + 3];
  }
  // "textures/Sky.tga" becomes "textures_Sky.tga", so no subfolder has to exist.
  std::string flat = gameName;
  for (char& c : flat) {
    if (c == '/') c = '_';
  }
  const std::string path = makeTempDir("qvtarga") + "/" + flat;
  EXPECT_TRUE(Targa::writeTarga(path.c_str(), image)) << path;
  EXPECT_TRUE(AssetTree::getInstance()->insert(gameName, new FilesystemFile(path))) << gameName;
  return path;
}

std::string fileTargaOfColour(const std::string& gameName, int width, int height, const std::vector<uint8_t>& colour) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
  // The number of colour entries, 3 or 4, becomes the bytes per pixel.
  return fileTarga(gameName, width, height, static_cast<int>(colour.size()), pixels);
}

void keepPicture(const std::vector<uint8_t>& rgba, int width, int height, const std::string& name) {
  ImageData image;
  image.width = width;
  image.height = height;
  image.colorDepth = 3;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  image.data = new uint8_t[count * 3];
  image.initialized = true;
  for (size_t i = 0; i < count; ++i) {
    // Reads channels 2, 1, 0 and drops alpha; rgba must hold width * height * 4 bytes.
    for (int c = 0; c < 3; ++c) image.data[i * 3 + c] = rgba[i * 4 + 2 - c];
  }
  Targa::writeTarga((testing::TempDir() + "/" + name).c_str(), image);
}

}  // namespace qvtest
