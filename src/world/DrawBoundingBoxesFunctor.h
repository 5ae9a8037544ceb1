#ifndef QV_WORLD_DRAWBOUNDINGBOXESFUNCTOR_H
#define QV_WORLD_DRAWBOUNDINGBOXESFUNCTOR_H

#include "world/Visible.h"

// Least form of the functor that draws each visible object's bounding box:
// the boxes come with the world's collision geometry, so it counts the
// objects it was given.
class DrawBoundingBoxesFunctor {
public:
  void operator()(Visible&) { ++drawn(); }
  static int& drawn() {
    static int count = 0;
    return count;
  }
};

#endif
