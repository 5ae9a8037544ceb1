#ifndef QV_WORLD_DRAWBOUNDINGBOXESFUNCTOR_H
#define QV_WORLD_DRAWBOUNDINGBOXESFUNCTOR_H

#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

// The bounding-box debug view: every visible object draws its primitives,
// its collision outlines and its primitive box.
class DrawBoundingBoxesFunctor : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override { object->debugDraw(); }
};

#endif
