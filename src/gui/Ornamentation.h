#ifndef QV_GUI_ORNAMENTATION_H
#define QV_GUI_ORNAMENTATION_H

// A screen's decoration: coloured or textured rectangles, then thick lines
// over them, each in the order added, in the component's own frame. The
// pointer never hits it, so whatever lies beneath stays reachable.
#include "gui/ConsoleComponent.h"
#include "util/Color.h"

#include <vector>

namespace graphics {
class Texture;
}

class Ornamentation : public ConsoleComponent {
public:
  // A texture scale at most this far from 0 stretches one copy over the
  // rectangle.
  static constexpr float kNoScale = 0.0001f;
  // A scale of s repeats the texture s times per 1000 GUI units.
  static constexpr float kScaleUnit = 0.001f;

  struct Line {
    float x0, z0, x1, z1;
    float width;  // half width, GUI units
    Color color;
  };
  struct Rect {
    float x0, z0, x1, z1;
    graphics::Texture* texture;  // the texture manager's, or null
    Color color;
    float textureScalarX, textureScalarZ;
  };

  Ornamentation() = default;
  ~Ornamentation() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event&) override { return false; }
  std::string componentAt(float, float) override { return std::string(); }

  void addLine(float x0, float z0, float x1, float z1, float width, Color color);
  void addRect(float x0, float z0, float x1, float z1, Color color, graphics::Texture* texture,
               float textureScalarX, float textureScalarZ);
  const std::vector<Line>& getLines() const { return mLines; }
  const std::vector<Rect>& getRects() const { return mRects; }

private:
  void drawRect(const Rect& rect);

  std::vector<Line> mLines;
  std::vector<Rect> mRects;
};

#endif
