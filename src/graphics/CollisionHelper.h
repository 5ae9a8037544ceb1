#ifndef QV_GRAPHICS_COLLISIONHELPER_H
#define QV_GRAPHICS_COLLISIONHELPER_H

#include "graphics/Structure.h"
#include "util/Position.h"

// Least form of the collision helper: placing a model records where it
// stands; its world matrices come with the 3D engine.
namespace CollisionHelper {

inline void placeAt(graphics::Structure& object, const math::Position& position) { object.setPlacement(position); }

}  // namespace CollisionHelper

#endif
