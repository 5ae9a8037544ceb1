#ifndef QV_GUI_FONTLAYOUT_H
#define QV_GUI_FONTLAYOUT_H

// The measures of the three bitmap fonts and the order of the characters in
// their textures, shared by the game's text drawing and the font generator
// that makes the textures. All measures are pixels.
#include <cstdint>

namespace FontLayout {

constexpr int kSizeCount = 3;
constexpr int kColumns = 11;
constexpr int kRows = 9;

// Character p of the layout sits in column p % kColumns, row p / kColumns.
// Of the four control characters three are arrows and one is the check
// mark that starts a completed scenario's row.
constexpr char kCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789`~!@#$%^&*()-_=+[{]}\\|;:'\",<.>/?\x16\x17\x14\x15 ";
constexpr int kCharacterCount = static_cast<int>(sizeof(kCharacters)) - 1;
static_assert(kCharacterCount == kColumns * kRows, "the layout fills the grid");

// Whether a typed character has a glyph of its own: a printable one of the
// layout (the control characters are drawn, never typed).
constexpr bool hasPrintableGlyph(char c) {
  if (c < ' ') return false;
  for (int p = 0; p < kCharacterCount; ++p) {
    if (kCharacters[p] == c) return true;
  }
  return false;
}

// The control characters.
constexpr char kArrowLeft = '\x16';
constexpr char kArrowRight = '\x17';
constexpr char kCheckMark = '\x14';
constexpr char kArrowDown = '\x15';

struct Font {
  int size;
  const char* name;
  const char* texture;
  uint16_t textureWidth;
  uint16_t textureHeight;
  uint16_t cellWidth;
  uint16_t cellHeight;
  uint16_t pitchX;
  uint16_t pitchY;
  int advance;
};

constexpr Font kFonts[kSizeCount] = {
    {0, "Small", "textures/font_small2.tga", 128, 128, 8, 9, 9, 10, 6},
    {1, "Medium", "textures/font_medium2.tga", 128, 128, 9, 11, 10, 12, 7},
    {2, "Large", "textures/font_large2.tga", 256, 256, 12, 15, 13, 16, 9},
};

// The texel of a cell's top-left corner, counted from the image's top-left.
constexpr int cellLeft(const Font& font, int column) { return column * font.pitchX + 1; }
constexpr int cellTop(const Font& font, int row) { return row * font.pitchY + 1; }

}  // namespace FontLayout

#endif
