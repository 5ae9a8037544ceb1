/*
 * Plays a list of Targa pictures as one animated texture. cache loads each frame into a GL texture
 * of its own, and bind picks one from the physics time since restart by way of frameAt, so cache
 * must come before bind. mNumFrames and mGLNames are shared by loading, binding and deletion, and
 * a zero first name marks the texture as having nothing to delete. readFile only finds out whether
 * the picture has alpha, without touching GL.
 */
#include "graphics/AnimTexture.h"

#include "assets/ImageData.h"
#include "assets/PackedFile.h"
#include "assets/Targa.h"
#include "graphics/EngineClock.h"
#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"

#include <cmath>

namespace graphics {

namespace {

constexpr int kRGB = 3;
constexpr int kRGBA = 4;
constexpr int kFallbackSize = 32;
constexpr int kBytesPerTexel = 2;  // the estimate of texture memory per pixel
const uint8_t kPink[kRGB] = {255, 128, 192};
const uint8_t kGreen[kRGB] = {0, 255, 0};

// The missing-picture pattern over a frame of the animation's size.
void fillPattern(uint8_t* pixels, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Opposite quarters share a colour. In a 32 by 32 frame, x 20 with y 5 is pink, and x 20
      // with y 20 is green.
      const uint8_t* colour = ((x > width / 2) != (y > height / 2)) ? kPink : kGreen;
      uint8_t* out = pixels + (static_cast<size_t>(y) * width + x) * kRGB;
      for (int c = 0; c < kRGB; ++c) out[c] = colour[c];
    }
  }
}

}  // namespace

AnimTexture::AnimTexture(const std::vector<std::string>& frameNames, int framesPerSecond, int playMode)
    : fnames(frameNames), mFramesPerSecond(framesPerSecond), mPlayMode(playMode) {
  if (!fnames.empty()) mFileName = fnames.back();
}

AnimTexture& AnimTexture::operator=(const AnimTexture& other) {
  // Without this, self-assignment would delete the GL textures whose names it then keeps.
  if (this == &other) return *this;
  // Must come before the copies below, which overwrite the names and the count it needs.
  deleteGLNames();
  Texture::operator=(other);
  fnames = other.fnames;
  mFrameBytes = other.mFrameBytes;
  mGLNames = other.mGLNames;
  mNumFrames = other.mNumFrames;
  mStartTime = other.mStartTime;
  mFramesPerSecond = other.mFramesPerSecond;
  mPlayMode = other.mPlayMode;
  return *this;
}

std::unique_ptr<Texture> AnimTexture::clone() const { return std::make_unique<AnimTexture>(*this); }

void AnimTexture::restart() { mStartTime = engineClock().getPhysicsTime(); }

// Frames are appended at mNumFrames, so it must be zero on entry; uncache sets it back. A frame
// that cannot be read does not end the loop but gets the pattern instead, so frame numbers keep
// matching the positions in fnames.
void AnimTexture::cache() {
  mCached = true;
  mGLNames[0] = 0;
  mOpaque = true;
  bool failure = false;
  bool first = true;
  if (fnames.size() > kMaxFrames) {
    ErrorLog::printError("AnimTexture::cache(): Animated texture with frame '%s' contains more than 30 frames!!\n",
                         fnames.front().c_str());
  }
  int components = kRGB;
  PackedFile file;
  // Names beyond kMaxFrames are reported above and then left out, as the per-frame arrays have no
  // room for them.
  for (size_t i = 0; i < fnames.size() && i < kMaxFrames; ++i) {
    const char* name = fnames[i].c_str();
    if (!file.open(fnames[i])) {
      ErrorLog::printError("MISSING ASSET?: Couldn't get texture file %s.\n", name);
      failure = true;
    }
    ImageData image;
    if (!Targa::readFromPak(file, image) || !image.hasPixels()) {
      ErrorLog::printError("CORRUPTED ASSET?: Error occurred while reading texture '%s'.\n", name);
      failure = true;
    }
    // The first frame sets the size and the pixel buffer for the whole animation. If it falls back
    // to 32 by 32, later frames of any other size fail the size check and show the pattern too.
    if (first) {
      components = image.colorDepth == kRGBA ? kRGBA : kRGB;
      mWidth = image.width;
      mHeight = image.height;
      bool badSize = false;
      if (!isValidSize(mWidth)) {
        ErrorLog::printError("CORRUPTED ASSET?: Texture %s has invalid width.\n", name);
        badSize = true;
      }
      if (!isValidSize(mHeight)) {
        ErrorLog::printError("CORRUPTED ASSET?: Texture %s has invalid height.\n", name);
        badSize = true;
      }
      if (badSize) {
        failure = true;
        mWidth = kFallbackSize;
        mHeight = kFallbackSize;
        components = kRGB;
      }
      mPixels.assign(static_cast<size_t>(mWidth) * mHeight * components, 0);
    } else if (image.width != mWidth || image.height != mHeight) {
      ErrorLog::printError("CORRUPTED ASSET?: Animated texture frame '%s' is a different size from the others!!\n",
                           name);
      failure = true;
    }
    if (failure) {
      // Reset so that the next frame is judged on its own.
      failure = false;
      // The pattern has three bytes a pixel, which always fits the buffer, sized for three or
      // four. The change lasts: later frames are loaded without alpha, and mHasAlpha ends up
      // false.
      components = kRGB;
      // Also lasting: one failed frame slows the whole animation to one frame a second.
      mFramesPerSecond = 1;
      fillPattern(mPixels.data(), mWidth, mHeight);
    } else {
      image.getRGB(mPixels.data(), components == kRGBA);
    }
    // A 64 by 64 frame counts as 8192 bytes.
    mFrameBytes[static_cast<size_t>(mNumFrames)] = mWidth * mHeight * kBytesPerTexel;
    mGLNames[static_cast<size_t>(mNumFrames)] = TextureManager::genTextureName();
    // The new texture must be bound first, since GL sets parameters and image data on the bound
    // one.
    glCalls().glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mGLNames[static_cast<size_t>(mNumFrames)]));
    applyParameters();
    upload(components);
    first = false;
    ++mNumFrames;
  }
  mHasAlpha = components == kRGBA;
  // The pixels were needed only for the uploads; clear alone would keep the memory.
  mPixels.clear();
  mPixels.shrink_to_fit();
}

void AnimTexture::deleteGLNames() {
  if (mNumFrames <= 0 || mGLNames[0] == 0) return;
  GLuint names[kMaxFrames];
  for (int i = 0; i < mNumFrames; ++i) names[i] = static_cast<GLuint>(mGLNames[static_cast<size_t>(i)]);
  glCalls().glDeleteTextures(mNumFrames, names);
}

void AnimTexture::uncache() {
  if (mGLNames[0] == 0) return;
  // Needs the names and the count, so both are reset only afterwards.
  deleteGLNames();
  mCached = false;
  mNumFrames = 0;
  mGLNames.fill(0);
}

// Looks at the first frame only and drops the picture afterwards. An empty list, a missing file or
// an unreadable picture counts as having no alpha.
void AnimTexture::readFile() {
  if (fnames.empty()) ErrorLog::suspend("AnimTexture", __LINE__, "fnames.size() > 0");
  if (fnames.empty()) {
    mHasAlpha = false;
    return;
  }
  const char* name = fnames.front().c_str();
  PackedFile file;
  if (!file.open(fnames.front())) {
    ErrorLog::printError("MISSING ASSET?: Error opening file (%s).\n", name);
    mHasAlpha = false;
    return;
  }
  ImageData image;
  if (!Targa::readFromPak(file, image)) {
    ErrorLog::printError("CORRUPTED ASSET?: Error occurred while reading texture %s from file.\n", name);
    mHasAlpha = false;
    return;
  }
  mHasAlpha = image.colorDepth == kRGBA;
}

// Turns elapsed seconds into a frame number from 0 to mNumFrames - 1. The early return also
// catches a NaN time, and one-frame animations, for which the ping-pong period would be 0.
int AnimTexture::frameAt(float elapsed) const {
  const int64_t n = mNumFrames;
  // Before the start (the clock was reset after restart), with one frame or
  // none, frame 0 shows.
  if (!(elapsed >= 0) || n <= 1) return 0;
  const double shown = std::floor(static_cast<double>(elapsed) * mFramesPerSecond);
  // Far beyond any period the count is held, so it never overflows.
  const int64_t k = shown < 1e15 ? static_cast<int64_t>(shown) : static_cast<int64_t>(1e15);
  switch (mPlayMode) {
    case kPingPong: {
      // The end frames show once per period. With 4 frames the period is 6 and runs 0, 1, 2, 3, 2,
      // 1: f = 4 becomes 8 - 4 - 2 = 2.
      int64_t f = k % (2 * n - 2);
      if (f >= n) f = 2 * n - f - 2;
      return static_cast<int>(f);
    }
    // At 10 frames a second, 1.25 seconds gives k = 12, which is frame 0 of 4.
    case kLoop: return static_cast<int>(k % n);
    // Stays on the last frame once the run is over.
    case kOnce: return static_cast<int>(k >= n ? n - 1 : k);
    default: return 0;
  }
}

void AnimTexture::bind() {
  if (isNotCached()) {
    ErrorLog::printError("AnimTexture:: You tried to use a texture you hadn't loaded!\n");
    return;
  }
  if (mNumFrames <= 0) return;
  // The frame is worked out afresh at each bind, so nothing has to advance the animation between
  // binds.
  const int frame = frameAt(engineClock().getPhysicsTime() - mStartTime);
  applyEnvMode();
  TextureManager::bindTexture(GL_TEXTURE_2D, mGLNames[static_cast<size_t>(frame)]);
}

}  // namespace graphics
