/*
 * Opens a font file with FreeType and copies single glyphs out as grey coverage; a pixel size has
 * to be set before glyphs are rendered.
 */
#include "FontFace.h"

// Does not throw: a failure leaves mFace null, which the other methods test.
FontFace::FontFace(const std::string& path) {
  if (FT_Init_FreeType(&mLibrary) != 0) {
    mLibrary = nullptr;
    return;
  }
  if (FT_New_Face(mLibrary, path.c_str(), 0, &mFace) != 0) mFace = nullptr;
}

FontFace::~FontFace() {
  // The face goes first, since it belongs to the library.
  if (mFace != nullptr) FT_Done_Face(mFace);
  if (mLibrary != nullptr) FT_Done_FreeType(mLibrary);
}

bool FontFace::setPixelSize(int pixels) {
  // Width 0 tells FreeType to use the height for both.
  return mFace != nullptr && FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(pixels)) == 0;
}

bool FontFace::render(uint32_t codePoint, Glyph& glyph) const {
  constexpr int kFixedPointShift = 6;
  constexpr long kHalfPixel = 32;
  if (mFace == nullptr) return false;
  const FT_UInt index = FT_Get_Char_Index(mFace, codePoint);
  if (index == 0) return false;
  if (FT_Load_Glyph(mFace, index, FT_LOAD_DEFAULT) != 0) return false;
  if (FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_GlyphSlot slot = mFace->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A blank glyph has no rows, so its pixel mode does not matter.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0) return false;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  // The advance is in 64ths of a pixel: 608 (9.5 pixels) gives 640 >> 6 = 10.
  glyph.advance = static_cast<int>((slot->advance.x + kHalfPixel) >> kFixedPointShift);
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    }
  }
  return true;
}
