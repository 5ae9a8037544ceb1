#ifndef QV_GRAPHICS_CONE2DPRIMITIVE_H
#define QV_GRAPHICS_CONE2DPRIMITIVE_H

#include "graphics/VisiblePrimitive.h"
#include "util/Cone2D.h"

// A flat cone (a sensor's field) drawn as its outline in the XY plane.
class Cone2DPrimitive : public VisiblePrimitive {
public:
  explicit Cone2DPrimitive(const math::Cone2D& cone) : mCone(cone) {}

  VisiblePrimitive* clone() const override { return new Cone2DPrimitive(*this); }
  void draw() override;
  math::Box getBox(const math::Position& object) const override;
  const math::Cone2D& getCone() const { return mCone; }

private:
  math::Cone2D mCone;
};

#endif
