#ifndef QV_GRAPHICS_LINE2DPRIMITIVE_H
#define QV_GRAPHICS_LINE2DPRIMITIVE_H

#include "graphics/VisiblePrimitive.h"
#include "util/Line2D.h"

// A line segment in the object's frame.
class Line2DPrimitive : public VisiblePrimitive {
public:
  explicit Line2DPrimitive(const math::Line2D& line) : mLine(line) {}

  VisiblePrimitive* clone() const override { return new Line2DPrimitive(*this); }
  void draw() override;
  void drawDebug() override { drawBoxAtPlace(); }
  math::Box getBox(const math::Position& object) const override;
  const math::Line2D& getLine() const { return mLine; }
  void setLineData(const math::Line2D& line) { mLine = line; }

  // The box along the line in the owner's frame: first axis along the line,
  // third +Z. A line without length has the axes +X, +Y, +Z and no extent.
  const math::Box& getLocalBox() override;

private:
  math::Line2D mLine;
  math::Box mLocalBox;
};

#endif
