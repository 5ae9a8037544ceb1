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
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kLargestPixelSize = 40;
constexpr int kSmallestPixelSize = 4;
const char kCapitalsAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char kDescenders[] = "gjpqy";

constexpr uint32_t kCheckMarkCodePoint = 0x2713;

// The code point drawn for a layout character: the arrows and the check
// mark for the four control characters, the character itself otherwise.
uint32_t codePointOf(char c) {
  switch (c) {
    case FontLayout::kArrowLeft: return 0x2190;
    case FontLayout::kCheckMark: return kCheckMarkCodePoint;
    case FontLayout::kArrowRight: return 0x2192;
    case FontLayout::kArrowDown: return 0x2193;
    default: return static_cast<unsigned char>(c);
  }
}

// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A check mark for a face without one: a short stroke down to the right and
// a long one up to the top right corner, as wide as the pen step and about
// two thirds of the cell high, its edges smoothed.
FontFace::Glyph drawnCheckMark(const FontLayout::Font& font) {
  FontFace::Glyph glyph;
  glyph.width = font.advance;
  glyph.height = std::max(3, font.cellHeight * 2 / 3);
  glyph.left = (font.cellWidth - glyph.width) / 2;
  glyph.top = glyph.height;
  glyph.advance = font.advance;
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  const float w = static_cast<float>(glyph.width), h = static_cast<float>(glyph.height);
  const float half = std::max(0.6f, w / 10.0f);
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = std::min(segmentDistance(px, py, 0.1f * w, 0.55f * h, 0.4f * w, 0.9f * h),
                               segmentDistance(px, py, 0.4f * w, 0.9f * h, 0.92f * w, 0.1f * h));
      const float ink = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
      glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = static_cast<uint8_t>(std::lround(ink * 255.0f));
    }
  }
  return glyph;
}

// The face's check mark at the largest pixel size, from twice the font's
// down, that leaves a row free above and below it in the cell: drawn at the
// letters' size it is a few texels only. The face stays at the font's size.
bool renderCheckMark(FontFace& face, const FontLayout::Font& font, int pixelSize, FontFace::Glyph& glyph) {
  bool found = false;
  for (int pixels = 2 * pixelSize; pixels >= pixelSize && !found; --pixels) {
    found = face.setPixelSize(pixels) && face.render(kCheckMarkCodePoint, glyph) && glyph.width > 0 &&
            glyph.height <= font.cellHeight - 2 && std::max(glyph.left, 0) + glyph.width <= font.cellWidth;
  }
  face.setPixelSize(pixelSize);
  return found;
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
    bool rendered = true;
    if (codePointOf(c) == kCheckMarkCodePoint) {
      if (!renderCheckMark(face, font, fit.pixelSize, glyph)) glyph = drawnCheckMark(font);
    } else {
      rendered = face.render(codePointOf(c), glyph);
    }
    if (!rendered) {
      std::fprintf(stderr, "fontgen: the face has no glyph for U+%04X\n", static_cast<unsigned>(codePointOf(c)));
      return false;
    }
    const int cellX = FontLayout::cellLeft(font, p % FontLayout::kColumns);
    const int cellY = FontLayout::cellTop(font, p / FontLayout::kColumns);
    // Arrows and the check mark stand in the middle of the cell; letters on
    // the baseline.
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
