/*
 * Holds the colour palette and the parts of the colour type that need it, along with float
 * conversion and text output.
 */
#include "util/Color.h"

#include <ostream>

namespace {

// The sixteen standard colours scripts and console code name by index.
constexpr Color kPalette[Color::kPaletteSize] = {
    Color(0, 0, 0),       Color(128, 128, 128), Color(0, 0, 128),   Color(128, 0, 0),
    Color(0, 128, 0),     Color(64, 0, 128),    Color(192, 64, 0),  Color(0, 128, 128),
    Color(255, 255, 255), Color(192, 192, 192), Color(64, 64, 64),  Color(0, 0, 255),
    Color(0, 255, 255),   Color(0, 255, 0),     Color(255, 0, 0),   Color(255, 255, 0),
};

}  // namespace

// A negative index becomes 16, the first one past the palette, so the unsigned constructor's range
// check turns it into entry 0.
Color::Color(int paletteIndex)
    : Color(paletteIndex >= 0 ? static_cast<unsigned>(paletteIndex) : static_cast<unsigned>(kPaletteSize)) {}

Color::Color(unsigned paletteIndex) : Color(kPalette[paletteIndex < kPaletteSize ? paletteIndex : 0]) {}

void Color::set(int red, int green, int blue, int alpha) { *this = Color(red, green, blue, alpha); }

uint8_t Color::fromFloat(float value) {
  // Written as a negated comparison because every comparison with not a number is false.
  if (!(value <= 1.0f)) value = 1.0f;  // also not a number
  if (value < 0.0f) value = 0.0f;
  // Truncates: 0.5 gives 127.5 and is stored as 127.
  return static_cast<uint8_t>(value * kFloatToByte);
}

// The components are widened to unsigned because a stream would write a uint8_t as a character.
std::ostream& operator<<(std::ostream& out, const Color& color) {
  return out << "Color Object, [" << unsigned{color.getRed()} << ',' << unsigned{color.getGreen()} << ','
             << unsigned{color.getBlue()} << ',' << unsigned{color.getAlpha()} << ']';
}
