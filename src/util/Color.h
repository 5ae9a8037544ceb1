#ifndef QV_UTIL_COLOR_H
#define QV_UTIL_COLOR_H

#include <cstdint>
#include <iosfwd>

// An RGBA colour of four bytes, red first, stored contiguously so that the
// graphics library can take them as they are (255 alpha is opaque). Integer
// components are stored as their low byte, without clamping.
class Color {
public:
  static constexpr int kPaletteSize = 16;
  static constexpr uint8_t kOpaque = 255;
  // The single-precision 1/255 the float getters multiply by.
  static constexpr float kByteToFloat = 0.003921568859368563f;
  static constexpr float kFloatToByte = 255.0f;

  constexpr Color() : mData{0, 0, 0, kOpaque} {}
  constexpr Color(int red, int green, int blue) : Color(red, green, blue, kOpaque) {}
  constexpr Color(int red, int green, int blue, int alpha)
      : mData{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue),
              static_cast<uint8_t>(alpha)} {}
  // The palette colour of that index; any index outside 0 to 15 gives
  // entry 0 (black).
  explicit Color(int paletteIndex);
  explicit Color(unsigned paletteIndex);

  void set(int red, int green, int blue, int alpha);
  void setRed(unsigned value) { mData[kRed] = static_cast<uint8_t>(value); }
  void setGreen(unsigned value) { mData[kGreen] = static_cast<uint8_t>(value); }
  void setBlue(unsigned value) { mData[kBlue] = static_cast<uint8_t>(value); }
  void setAlpha(unsigned value) { mData[kAlpha] = static_cast<uint8_t>(value); }

  uint8_t getRed() const { return mData[kRed]; }
  uint8_t getGreen() const { return mData[kGreen]; }
  uint8_t getBlue() const { return mData[kBlue]; }
  uint8_t getAlpha() const { return mData[kAlpha]; }
  // The four bytes, red first.
  const uint8_t* getData() const { return mData; }

  float getRedF() const { return mData[kRed] * kByteToFloat; }
  float getGreenF() const { return mData[kGreen] * kByteToFloat; }
  float getBlueF() const { return mData[kBlue] * kByteToFloat; }
  float getAlphaF() const { return mData[kAlpha] * kByteToFloat; }
  // Clamped to [0, 1] (not a number counts as 1), times 255, truncated.
  void setRedF(float value) { mData[kRed] = fromFloat(value); }
  void setGreenF(float value) { mData[kGreen] = fromFloat(value); }
  void setBlueF(float value) { mData[kBlue] = fromFloat(value); }
  void setAlphaF(float value) { mData[kAlpha] = fromFloat(value); }

  bool operator==(const Color& other) const { return key() == other.key(); }
  bool operator!=(const Color& other) const { return !(*this == other); }
  // The bytes as one number with red lowest and alpha highest: alpha decides
  // first, then blue, green and red.
  bool operator<(const Color& other) const { return key() < other.key(); }

private:
  enum Channel { kRed, kGreen, kBlue, kAlpha, kChannels };

  static uint8_t fromFloat(float value);
  uint32_t key() const {
    return uint32_t{mData[kRed]} | uint32_t{mData[kGreen]} << 8 | uint32_t{mData[kBlue]} << 16 |
           uint32_t{mData[kAlpha]} << 24;
  }

  uint8_t mData[kChannels];
};

static_assert(sizeof(Color) == 4, "a colour is four bytes");

// "Color Object, [r,g,b,a]".
std::ostream& operator<<(std::ostream& out, const Color& color);

#endif
