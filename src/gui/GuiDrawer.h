#ifndef QV_GUI_GUIDRAWER_H
#define QV_GUI_GUIDRAWER_H

// Flat GUI geometry in GUI units in the current GUI frame: thick polylines
// and closed loops with mitred joins (optionally textured), filled or
// outlined rectangles, and rectangles with cut corners. Points carry GUI x
// in x and GUI y in z. A drawer is a small value made on the stack by
// whoever draws; the vertex buffers of the lines are shared and reused.
#include "util/Color.h"
#include "util/Point.h"

#include <vector>

namespace graphics {
class Texture;
}

class GuiDrawer {
public:
  // The default texture of textured lines.
  static constexpr const char* kOutlineTexture = "textures/txbs_outline.tga";
  // Line widths given as 0 pixels mean this many.
  static constexpr int kDefaultLineWidth = 2;

  GuiDrawer() = default;

  void setU0(float u) { mU0 = u; }
  void setU1(float u) { mU1 = u; }
  void setV0(float v) { mV0 = v; }
  void setV1(float v) { mV1 = v; }
  float getU0() const { return mU0; }
  float getU1() const { return mU1; }
  float getV0() const { return mV0; }
  float getV1() const { return mV1; }

  // A polyline of at least two points (a loop closes it), halfWidth GUI
  // units to each side; textured with the texture, or the outline texture
  // when it is null.
  void drawLines(const std::vector<math::Point>& points, Color color, bool loop, float halfWidth, bool textured,
                 graphics::Texture* texture);
  // The same with the whole width in pixels.
  void drawLinesPixels(const std::vector<math::Point>& points, Color color, bool loop, float widthPixels,
                       bool textured, graphics::Texture* texture);
  void drawLine(float x1, float y1, float x2, float y2, Color color, int widthPixels);
  void drawRectangle(float x1, float y1, float x2, float y2, Color color, bool filled, int lineWidthPixels);
  void drawChamferedRectangle(float x1, float y1, float x2, float y2, Color color, bool filled,
                              int lineWidthPixels);

  // The outline texture as fetched, or null before the first textured line
  // without a texture of its own.
  static graphics::Texture* outlineTexture();

private:
  float mU0 = 0.0f;
  float mU1 = 1.0f;
  float mV0 = 0.0f;
  float mV1 = 1.0f;
};

#endif
