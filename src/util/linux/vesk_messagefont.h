#ifndef QV_UTIL_LINUX_VESK_MESSAGEFONT_H
#define QV_UTIL_LINUX_VESK_MESSAGEFONT_H

#include <cstdint>

// The built-in 8 by 8 font of the message screen: 128 glyphs for the
// character codes 0 to 127, each 8 rows of 8 pixels stored as 8 bytes, the
// bottom row first, the leftmost pixel in the most significant bit (the
// layout OpenGL's bitmap drawing takes). Codes below 32 and 127 are blank.

constexpr int kVeskGlyphCount = 128;
constexpr int kVeskGlyphSize = 8;

// The glyph of a code, or null for a code outside 0 to 127.
const uint8_t* vesk_messageglyph(int code);

#endif
