/*
 * Loads one picture and owns the steps that turn it into a GL texture. cache() reads the file,
 * checks its size, falls back to a pattern if reading fails, and uploads; uncache() deletes the GL
 * texture again, and bind() selects it for drawing. mGLName carries the state between them:
 * positive for a real texture, 0 for none, -1 for never cached.
 */
#include "graphics/StaticTexture.h"

#include "assets/ImageData.h"
#include "assets/PackedFile.h"
#include "assets/Targa.h"
#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"

namespace graphics {

namespace {
constexpr int kRGB = 3;
constexpr int kRGBA = 4;
constexpr float kWidestRatio = 8.0f;
constexpr float kNarrowestRatio = 0.125f;
const uint8_t kPink[kRGB] = {255, 128, 192};
const uint8_t kGreen[kRGB] = {0, 255, 0};
}  // namespace

// The name is kept twice: mName is what gets opened, and mFileName is what the base class compares
// in operator==.
StaticTexture::StaticTexture(const std::string& fileName) : mName(fileName), mGLName(-1) { mFileName = fileName; }

StaticTexture::StaticTexture(const uint8_t* pixels, int width, int height, int components) {
  mWidth = width;
  mHeight = height;
  mCached = true;
  mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height * components);
  mGLName = TextureManager::genTextureName();
  glCalls().glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mGLName));
  applyParameters();
  // upload() can only clear mOpaque, so it has to be set to true beforehand.
  mOpaque = true;
  upload(components);
  mHasAlpha = components == kRGBA;
  mPixels.clear();
  mPixels.shrink_to_fit();
}

StaticTexture& StaticTexture::operator=(const StaticTexture& other) {
  // Without this test, self-assignment would delete the GL texture and then keep its name.
  if (this == &other) return *this;
  deleteGLName();
  Texture::operator=(other);
  mName = other.mName;
  // Both objects now hold the same GL name; nothing is uploaded again.
  mGLName = other.mGLName;
  return *this;
}

std::unique_ptr<Texture> StaticTexture::clone() const { return std::make_unique<StaticTexture>(*this); }

void StaticTexture::fillMissingPattern(std::vector<uint8_t>& pixels) {
  pixels.resize(static_cast<size_t>(kPatternSize) * kPatternSize * kRGB);
  const int half = kPatternSize / 2;
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      // Pink where exactly one coordinate is in the upper half, else green. With a half of 16,
      // pixel (20, 3) is pink, while (3, 3) and (20, 20) are green.
      const uint8_t* colour = ((x >= half) != (y >= half)) ? kPink : kGreen;
      uint8_t* out = &pixels[(static_cast<size_t>(y) * kPatternSize + x) * kRGB];
      for (int c = 0; c < kRGB; ++c) out[c] = colour[c];
    }
  }
}

void StaticTexture::cache() {
  mCached = true;
  // Set before the size checks, whose early returns leave the texture marked as cached with GL
  // name 0.
  mGLName = 0;
  ErrorLog::printWarning("Caching static texture %s...\n", mName.c_str());
  PackedFile file;
  bool failed = false;
  if (!file.open(mName)) {
    ErrorLog::printError("MISSING ASSET?: Error opening file (%s).\n", mName.c_str());
    failed = true;
  }
  ImageData image;
  if (!Targa::readFromPak(file, image) || !image.hasPixels()) {
    ErrorLog::printError("CORRUPTED ASSET?: Error occurred while reading texture %s from file.\n", mName.c_str());
    failed = true;
  }
  int components = kRGB;
  if (failed) {
    mWidth = kPatternSize;
    mHeight = kPatternSize;
    fillMissingPattern(mPixels);
  } else {
    // A depth other than 4 is handled as plain RGB.
    components = image.colorDepth == kRGBA ? kRGBA : kRGB;
    mWidth = image.width;
    mHeight = image.height;
    if (!isValidSize(mWidth)) {
      ErrorLog::printError("StaticTexture: cache(): Texture %s has invalid width.\n", mName.c_str());
      return;
    }
    if (!isValidSize(mHeight)) {
      ErrorLog::printError("StaticTexture: cache(): Texture %s has invalid height.\n", mName.c_str());
      return;
    }
    const float ratio = static_cast<float>(mWidth) / static_cast<float>(mHeight);
    // This only logs, and loading goes on. 256 by 32 gives exactly 8 and passes; 256 by 16 gives
    // 16 and is reported.
    if (ratio > kWidestRatio || ratio < kNarrowestRatio) {
      ErrorLog::printError(
          "StaticTexture: cache(): Texture %s has an aspect ratio of %f (more than 8 to 1).  May not work on 3dfx "
          "hardware (it'll look untextured where the texture was supposed to be.)\n",
          mName.c_str(), static_cast<double>(ratio));
    }
    mPixels.resize(static_cast<size_t>(mWidth) * mHeight * components);
    image.getRGB(mPixels.data(), components == kRGBA);
  }
  mGLName = TextureManager::genTextureName();
  // The new name must be bound before the upload, because glTexImage2D writes to whichever texture
  // is bound.
  glCalls().glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mGLName));
  applyParameters();
  mOpaque = true;
  upload(components);
  mHasAlpha = components == kRGBA;
  // GL has its own copy by now. clear() alone would keep the capacity, hence the request to
  // shrink.
  mPixels.clear();
  mPixels.shrink_to_fit();
}

// Leaves mGLName as it was, so the caller must overwrite it at once, as operator= and uncache()
// do.
void StaticTexture::deleteGLName() {
  if (mGLName <= 0) return;
  const GLuint name = static_cast<GLuint>(mGLName);
  glCalls().glDeleteTextures(1, &name);
}

void StaticTexture::uncache() {
  // -1 (never cached) and 0 (no GL texture) name nothing to delete.
  if (mGLName <= 0) return;
  deleteGLName();
  mGLName = 0;
  mCached = false;
}

// Finds out whether the picture has alpha without touching GL or the stored size; an unreadable
// file counts as having none.
void StaticTexture::readFile() {
  PackedFile file;
  if (!file.open(mName)) {
    ErrorLog::printError("MISSING ASSET?: Error opening file (%s).\n", mName.c_str());
    mHasAlpha = false;
    return;
  }
  ImageData image;
  if (!Targa::readFromPak(file, image)) {
    ErrorLog::printError("CORRUPTED ASSET?: Error occurred while reading texture %s from file.\n", mName.c_str());
    mHasAlpha = false;
    return;
  }
  mHasAlpha = image.colorDepth == kRGBA;
}

void StaticTexture::bind() {
  applyEnvMode();
  // Never cached yet: GL texture 0, not the -1 that names nothing.
  TextureManager::bindTexture(GL_TEXTURE_2D, mGLName < 0 ? 0 : mGLName);
}

}  // namespace graphics
