#ifndef QV_GRAPHICS_PHYSICSSINK_H
#define QV_GRAPHICS_PHYSICSSINK_H

#include "util/Point.h"
#include "util/Vector.h"

namespace graphics {

// Where the model reader puts the physical set-up a model file carries:
// the fields of its physics chunk and the attach-point footprints of its
// "AP" objects. The world's physics data implements it; the engine's own
// PhysicsRecord stands in where there is no world.
class PhysicsSink {
public:
  virtual ~PhysicsSink() = default;

  virtual void setOrigin(const math::Point& origin) = 0;
  virtual void setInitialVelocity(const math::Vector& velocity) = 0;
  virtual void setInitialSpin(const math::Vector& spin) = 0;
  virtual void setSpinCenter(const math::Point& center) = 0;
  virtual void setLinearAcceleration(const math::Vector& acceleration) = 0;
  virtual void setSpinAcceleration(const math::Vector& acceleration) = 0;
  virtual void setSpinAccelerationCenter(const math::Point& center) = 0;
  virtual void setMass(float mass) = 0;
  virtual void setExtra1(float value) = 0;
  virtual void setExtra2(float value) = 0;
  virtual void setExtra3(float value) = 0;
  // A footprint: its widths along x and y and its centre (z the height of
  // the surface).
  virtual void addAttachPointSet(float xWidth, float yWidth, const math::Point& center) = 0;
};

}  // namespace graphics

#endif
