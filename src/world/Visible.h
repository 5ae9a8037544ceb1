#ifndef QV_WORLD_VISIBLE_H
#define QV_WORLD_VISIBLE_H

// Least form of a visible world object: its position, and what it was last
// asked to do with its geometry and animations. Models and drawing
// primitives come with the world simulation.
#include "util/Position.h"

#include <cstdint>

class Visible {
public:
  explicit Visible(int flags = 1) : mFlags(flags) {}
  virtual ~Visible() = default;

  void setPosition(const math::Position& position) { mPosition = position; }
  const math::Position& getPosition() const { return mPosition; }
  // Moves the drawing primitives and collision area to the position.
  void updateGeometry() { ++mGeometryUpdates; }
  int getGeometryUpdates() const { return mGeometryUpdates; }
  // True when a drawing primitive took the animation; none do yet.
  bool playAnimation(int32_t number) {
    mLastAnimation = number;
    return false;
  }
  int32_t getLastAnimation() const { return mLastAnimation; }
  int getFlags() const { return mFlags; }

private:
  int mFlags;
  math::Position mPosition;
  int mGeometryUpdates = 0;
  int32_t mLastAnimation = -1;
};

// The object pool's register of visibles by object ID. The pool does not
// own them.
int32_t RegisterVisible(Visible* object);
void UnregisterVisible(int32_t id);
// The visible of the ID; ObjectIDException when the ID names none.
Visible* GetVisible(int32_t id);

#endif
