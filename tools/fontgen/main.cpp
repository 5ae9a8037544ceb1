// fontgen FONT_FILE OUTPUT_DIR: renders the game's three bitmap fonts from a
// TrueType face into font_small2.tga, font_medium2.tga and font_large2.tga
// in the output directory. Each texture holds the character grid of
// gui/FontLayout.h: white texels with the glyph's coverage in alpha, one
// empty texel between cells. The pixel size of each font is the largest
// whose pen step rounds to the font's advance and whose capitals and
// descenders fit the cell height together. The same FreeType gives the same
// bytes.
#include "FontFace.h"
#include "GlyphSheet.h"
#include "gui/FontLayout.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kLargestPixelSize = 40;
constexpr int kSmallestPixelSize = 4;
const char kCapitalsAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char kDescenders[] = "gjpqy";

// The code point drawn for a layout character: the arrows for the four
// control characters, the character itself otherwise.
uint32_t codePointOf(char c) {
  switch (c) {
    case FontLayout::kArrowLeft: return 0x2190;
    case FontLayout::kArrowUp: return 0x2191;
    case FontLayout::kArrowRight: return 0x2192;
    case FontLayout::kArrowDown: return 0x2193;
    default: return static_cast<unsigned char>(c);
  }
}

struct Fit {
  int pixelSize = 0;
  int ascent = 0;   // rows above the baseline that capitals need
  int descent = 0;  // rows below it that descenders need
};

// The largest pixel size whose advance is the font's and whose capitals and
// descenders fit the cell; pixel size 0 when none does.
Fit chooseSize(FontFace& face, const FontLayout::Font& font) {
  for (int pixels = kLargestPixelSize; pixels >= kSmallestPixelSize; --pixels) {
    if (!face.setPixelSize(pixels)) continue;
    FontFace::Glyph glyph;
    if (!face.render('M', glyph) || glyph.advance != font.advance) continue;
    Fit fit;
    fit.pixelSize = pixels;
    for (const char* c = kCapitalsAndDigits; *c != '\0'; ++c) {
      if (face.render(static_cast<unsigned char>(*c), glyph)) fit.ascent = std::max(fit.ascent, glyph.top);
    }
    for (const char* c = kDescenders; *c != '\0'; ++c) {
      if (face.render(static_cast<unsigned char>(*c), glyph)) {
        fit.descent = std::max(fit.descent, glyph.height - glyph.top);
      }
    }
    if (fit.ascent + fit.descent <= font.cellHeight) return fit;
  }
  return Fit();
}

// Copies the glyph's ink into the cell, cut at the cell's edges.
void drawGlyph(GlyphSheet& sheet, const FontLayout::Font& font, int cellX, int cellY, int baseline,
               const FontFace::Glyph& glyph) {
  for (int y = 0; y < glyph.height; ++y) {
    const int row = baseline - glyph.top + y;
    if (row < 0 || row >= font.cellHeight) continue;
    for (int x = 0; x < glyph.width; ++x) {
      const int column = glyph.left + x;
      if (column < 0 || column >= font.cellWidth) continue;
      sheet.set(cellX + column, cellY + row, glyph.coverage[static_cast<size_t>(y) * glyph.width + x]);
    }
  }
}

bool makeFont(FontFace& face, const FontLayout::Font& font, const std::string& folder) {
  const Fit fit = chooseSize(face, font);
  if (fit.pixelSize == 0) {
    std::fprintf(stderr, "fontgen: no pixel size fits the %s font's %dx%d cell\n", font.name, font.cellWidth,
                 font.cellHeight);
    return false;
  }
  face.setPixelSize(fit.pixelSize);
  // What the cell has beyond capitals and descenders goes half above.
  const int baseline = fit.ascent + (font.cellHeight - fit.ascent - fit.descent) / 2;
  GlyphSheet sheet(font.textureWidth, font.textureHeight);
  for (int p = 0; p < FontLayout::kCharacterCount; ++p) {
    const char c = FontLayout::kCharacters[p];
    if (c == ' ') continue;
    FontFace::Glyph glyph;
    if (!face.render(codePointOf(c), glyph)) {
      std::fprintf(stderr, "fontgen: the face has no glyph for U+%04X\n", static_cast<unsigned>(codePointOf(c)));
      return false;
    }
    const int cellX = FontLayout::cellLeft(font, p % FontLayout::kColumns);
    const int cellY = FontLayout::cellTop(font, p / FontLayout::kColumns);
    // Arrows stand in the middle of the cell; letters on the baseline.
    int glyphBaseline = baseline;
    if (codePointOf(c) > 0xFF) glyphBaseline = glyph.top + (font.cellHeight - glyph.height) / 2;
    drawGlyph(sheet, font, cellX, cellY, glyphBaseline, glyph);
  }
  const std::string file = std::string(font.texture);
  const std::string path = folder + "/" + file.substr(file.rfind('/') + 1);
  return sheet.writeTarga(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen FONT_FILE OUTPUT_DIR\n");
    return 2;
  }
  FontFace face(argv[1]);
  if (!face.isOpen()) {
    std::fprintf(stderr, "fontgen: cannot open the font %s\n", argv[1]);
    return 1;
  }
  for (const FontLayout::Font& font : FontLayout::kFonts) {
    if (!makeFont(face, font, argv[2])) return 1;
  }
  return 0;
}
