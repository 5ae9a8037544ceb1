/*
 * Holds what textures have in common: wrap, filter and environment settings, and the upload of
 * mPixels to GL. A derived class fills mPixels, mWidth and mHeight, binds its GL texture, calls
 * applyParameters() and then upload(). The minification filter decides whether upload() sends one
 * image or a whole mipmap chain.
 */
#include "graphics/Texture.h"

#include "graphics/GLCalls.h"
#include "graphics/TextureManager.h"

namespace graphics {

namespace {

constexpr float kByteToFloat = 0.003921569f;  // 1/255 in single precision
constexpr float kFloatToByte = 255.0f;
constexpr int kRGBA = 4;
constexpr uint8_t kOpaqueAlphaByte = 255;

bool isMipmapFilter(GLenum filter) {
  return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
         filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

GLenum formatOf(int components) { return components == kRGBA ? GL_RGBA : GL_RGB; }

void texImage(int level, int components, int width, int height, const void* pixels) {
  glCalls().glTexImage2D(GL_TEXTURE_2D, level, components, width, height, 0, formatOf(components),
                         GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

// The settings are taken from TextureManager as they stand at construction; this object does not
// follow later changes by itself.
Texture::Texture()
    : mWrapS(static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S))),
      mWrapT(static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T))),
      mMagFilter(static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_MAG_FILTER))),
      mMinFilter(static_cast<GLenum>(TextureManager::getIdealTexParameter(GL_TEXTURE_MIN_FILTER))),
      mEnvMode(TextureManager::getIdealEnvMode()) {}

// Textures of the same file are equal even if their filters or wrap modes differ.
bool Texture::operator==(const Texture& other) const { return mFileName == other.mFileName; }

// Accepts powers of two from 1 to kMaxSize, so 0, negative sizes and 48 are refused.
bool Texture::isValidSize(int size) {
  for (int valid = 1; valid <= kMaxSize; valid *= 2) {
    if (size == valid) return true;
  }
  return false;
}

void Texture::applyParameters() {
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mWrapS);
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mWrapT);
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mMagFilter);
  TextureManager::setActualTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mMinFilter);
}

void Texture::upload(int components) {
  if (components == kRGBA) {
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. One value below 255 settles
    // the matter, so the scan stops there.
    for (size_t i = kRGBA - 1; i < mPixels.size(); i += kRGBA) {
      if (mPixels[i] != kOpaqueAlphaByte) {
        mOpaque = false;
        break;
      }
    }
  }
  if (isMipmapFilter(mMinFilter)) {
    uploadMipmaps(components);
  } else {
    texImage(0, components, mWidth, mHeight, mPixels.data());
  }
}

void Texture::uploadMipmaps(int components) {
  texImage(0, components, mWidth, mHeight, mPixels.data());
  const size_t stride = static_cast<size_t>(components);
  std::vector<float> level(mPixels.size());
  // Levels are averaged as floats, so the rounding to bytes for one level does not carry over into
  // the next.
  for (size_t i = 0; i < mPixels.size(); ++i) level[i] = mPixels[i] * kByteToFloat;
  // Red, green and blue are averaged; alpha too when there is alpha.
  const size_t averaged = components == kRGBA ? 4 : 3;
  std::vector<float> next;
  std::vector<uint8_t> bytes;
  int w = mWidth;
  int h = mHeight;
  // Mipmap filters need every level down to 1 by 1. An 8 by 2 picture gives 4 by 1, 2 by 1 and 1
  // by 1, as a side that has reached 1 stays there.
  for (int number = 1; w > 1 || h > 1; ++number) {
    const int nw = w < 2 ? 1 : w / 2;
    const int nh = h < 2 ? 1 : h / 2;
    next.assign(static_cast<size_t>(nw) * nh * stride, 0.0f);
    // Captures w by reference: it must remain the width of the source level until this level is
    // done.
    auto at = [&](int x, int y) { return (static_cast<size_t>(y) * w + x) * stride; };
    for (int j = 0; j < nh; ++j) {
      for (int i = 0; i < nw; ++i) {
        float* out = &next[(static_cast<size_t>(j) * nw + i) * stride];
        for (size_t c = 0; c < averaged; ++c) {
          // Four source pixels are averaged when both sides shrink. If one side is already 1, only
          // two neighbours along the other exist, and reading a second row or column would run
          // past the level.
          if (nw < w && nh < h) {
            out[c] = (level[at(2 * i, 2 * j) + c] + level[at(2 * i + 1, 2 * j) + c] + level[at(2 * i, 2 * j + 1) + c] +
                      level[at(2 * i + 1, 2 * j + 1) + c]) *
                     0.25f;
          } else if (nw < w) {
            out[c] = (level[at(2 * i, 0) + c] + level[at(2 * i + 1, 0) + c]) * 0.5f;
          } else {
            out[c] = (level[at(0, 2 * j) + c] + level[at(0, 2 * j + 1) + c]) * 0.5f;
          }
        }
      }
    }
    bytes.resize(next.size());
    // The cast truncates: 255 and 0 average to 127.5 and are stored as 127.
    for (size_t i = 0; i < next.size(); ++i) bytes[i] = static_cast<uint8_t>(next[i] * kFloatToByte);
    texImage(number, components, nw, nh, bytes.data());
    level.swap(next);
    w = nw;
    h = nh;
  }
}

// GL keeps the environment mode with the texture unit, not with the texture object, so it has to
// be set again when binding.
void Texture::applyEnvMode() { TextureManager::setEnvMode(mEnvMode); }

}  // namespace graphics
