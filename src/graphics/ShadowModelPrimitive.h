#ifndef QV_GRAPHICS_SHADOWMODELPRIMITIVE_H
#define QV_GRAPHICS_SHADOWMODELPRIMITIVE_H

#include "graphics/FlatUglyShadow.h"
#include "graphics/ModelPrimitive.h"

// A model drawn with a flat shadow under it. Like any model primitive it is
// drawn in the opaque pass unless its fade makes it translucent.
class ShadowModelPrimitive : public ModelPrimitive {
public:
  using ModelPrimitive::ModelPrimitive;

  VisiblePrimitive* clone() const override { return new ShadowModelPrimitive(*this); }
  // The structure, then its flat shadow.
  void draw() override {
    ModelPrimitive::draw();
    mShadow.draw({&structure()});
  }

private:
  FlatUglyShadow mShadow;
};

#endif
