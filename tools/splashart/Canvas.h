#ifndef QV_TOOLS_SPLASHART_CANVAS_H
#define QV_TOOLS_SPLASHART_CANVAS_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// A picture being drawn: pixels addressed from the top left, y down, as a
// person looks at it; written as a true-colour Targa file whose first row
// is the bottom one, as the game's textures expect.
class Canvas {
public:
  Canvas(int width, int height, Rgb background);

  int width() const { return mWidth; }
  int height() const { return mHeight; }

  void set(int x, int y, Rgb color);
  Rgb get(int x, int y) const;
  // From the top colour to the bottom colour.
  void verticalGradient(Rgb top, Rgb bottom);
  void fillRect(int x0, int y0, int x1, int y1, Rgb color);
  void fillDisc(int cx, int cy, int radius, Rgb color);
  void ring(int cx, int cy, int inner, int outer, Rgb color);
  void fillTriangle(int ax, int ay, int bx, int by, int cx, int cy, Rgb color);
  // Text in the message screen's 8 by 8 font, each font pixel scale by
  // scale; characters the font lacks are left out.
  void text(const std::string& line, int x, int y, int scale, Rgb color);
  // The width text takes at a scale.
  static int textWidth(const std::string& line, int scale);

  // False (with a message on standard error) when the file was not written.
  bool writeTarga(const std::string& path) const;

private:
  int mWidth;
  int mHeight;
  std::vector<Rgb> mPixels;
};

#endif
