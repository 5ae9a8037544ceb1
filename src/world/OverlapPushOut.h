#ifndef QV_WORLD_OVERLAPPUSHOUT_H
#define QV_WORLD_OVERLAPPUSHOUT_H

#include "util/Box.h"
#include "util/Vector.h"

class Moving;

// The shortest move along the ground that takes box a out of box b, with
// a small margin, in the plane of the two boxes' ground axes. Zero when the
// boxes' outlines do not overlap.
math::Vector pushOutOfBox(const math::Box& a, const math::Box& b);

// Pushes a mover out of every solid box it overlaps: fully out of a
// standing object, half-way each when the other is a mover too (the other
// takes the other half). Rounds over what it still overlaps, as long as the
// pushes free it. True when the mover ends free of every solid box; the
// collision responses themselves, which move by speeds, cannot get a deep
// overlap apart within one frame.
bool pushMoverOutOfOverlaps(Moving* mover);

// Whether the mover overlaps a solid visible other than its own parts and
// shots.
bool overlapsSolid(Moving* mover);

#endif
