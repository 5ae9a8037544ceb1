#ifndef QV_TOOLS_FONTGEN_FONTFACE_H
#define QV_TOOLS_FONTGEN_FONTFACE_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

// One TrueType face opened with FreeType, rendered at a pixel size into
// grey coverage bitmaps.
class FontFace {
public:
  struct Glyph {
    int left = 0;     // ink's first column, right of the pen
    int top = 0;      // ink's first row, above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;  // pen step in whole pixels, rounded
    std::vector<uint8_t> coverage;  // width x height, top row first
  };

  explicit FontFace(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool isOpen() const { return mFace != nullptr; }
  bool setPixelSize(int pixels);
  // False when the face has no glyph for the code point or it will not render.
  bool render(uint32_t codePoint, Glyph& glyph) const;

private:
  FT_Library mLibrary = nullptr;
  FT_Face mFace = nullptr;
};

#endif
