#ifndef QV_GRAPHICS_SHADOWMODELPRIMITIVE_H
#define QV_GRAPHICS_SHADOWMODELPRIMITIVE_H

#include "graphics/FlatUglyShadow.h"
#include "graphics/ModelPrimitive.h"

// A model drawn with a flat shadow under it; the shadow is blended, so the
// primitive is drawn in the alpha pass.
class ShadowModelPrimitive : public ModelPrimitive {
public:
  using ModelPrimitive::ModelPrimitive;

  VisiblePrimitive* clone() const override { return new ShadowModelPrimitive(*this); }
  // The structure, then its flat shadow.
  void draw() override {
    ModelPrimitive::draw();
    mShadow.draw({&structure()});
  }
  bool isOpaque() const override { return false; }

private:
  FlatUglyShadow mShadow;
};

#endif
