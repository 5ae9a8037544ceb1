#ifndef QV_TOOLS_FONTGEN_GLYPHSHEET_H
#define QV_TOOLS_FONTGEN_GLYPHSHEET_H

#include <cstdint>
#include <string>
#include <vector>

// A font texture being drawn: one coverage byte per texel, addressed from
// the top left, y down. Written as a 32-bit Targa file of white texels with
// the coverage in alpha, the bottom row first.
class GlyphSheet {
public:
  GlyphSheet(int width, int height);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  uint8_t get(int x, int y) const;
  // Texels outside the sheet are ignored.
  void set(int x, int y, uint8_t coverage);

  // False (with a message on standard error) when the file was not written.
  bool writeTarga(const std::string& path) const;

private:
  int mWidth;
  int mHeight;
  std::vector<uint8_t> mCoverage;
};

#endif
