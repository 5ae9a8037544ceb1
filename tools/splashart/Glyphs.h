#ifndef QV_TOOLS_SPLASHART_GLYPHS_H
#define QV_TOOLS_SPLASHART_GLYPHS_H

#include <cstdint>

// A 5 by 7 pixel letter face for the pictures' lettering: the capitals,
// the digits, '.', '-' and ' '.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// The rows of a character, top first, the leftmost pixel in bit 4; null for
// a character the face lacks.
const uint8_t* glyphRows(char character);

#endif
