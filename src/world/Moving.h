#ifndef QV_WORLD_MOVING_H
#define QV_WORLD_MOVING_H

#include "world/Visible.h"

// Least form of a moving object: a Visible of a kind of its own, so that
// the pool's Moving list and walks exist. Its motion comes with the
// kinematics.
class Moving : public Visible {
public:
  Moving() = default;
  Moving(const Moving&) = default;
  Visible* clone() const override { return new Moving(*this); }
};

#endif
