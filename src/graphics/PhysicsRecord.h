/*
 * Keeps the physical set-up that arrives through the PhysicsSink setters and hands it back through
 * const getters. A repeated setter call overwrites the earlier value, while footprints pile up in
 * call order. Nothing is rejected: setMass and addAttachPointSet report a value that is not above
 * zero, not a number included, and store it anyway, so a reader must be ready to meet one.
 */
#ifndef QV_GRAPHICS_PHYSICSRECORD_H
#define QV_GRAPHICS_PHYSICSRECORD_H

#include "graphics/PhysicsSink.h"

#include <vector>

namespace graphics {

// The engine's own physics record: keeps every value and footprint it is
// handed. A footprint without width or depth is reported ("newXWidth > 0",
// "newYWidth > 0") and kept all the same, as the world's grids do.
class PhysicsRecord : public PhysicsSink {
public:
  // addAttachPointSet fills this by position in braces, so the two widths must stay in this order
  // ahead of the centre.
  struct Footprint {
    float xWidth;
    float yWidth;
    math::Point center;
  };

  void setOrigin(const math::Point& origin) override { mOrigin = origin; }
  void setInitialVelocity(const math::Vector& velocity) override { mInitialVelocity = velocity; }
  void setInitialSpin(const math::Vector& spin) override { mInitialSpin = spin; }
  void setSpinCenter(const math::Point& center) override { mSpinCenter = center; }
  void setLinearAcceleration(const math::Vector& acceleration) override { mLinearAcceleration = acceleration; }
  void setSpinAcceleration(const math::Vector& acceleration) override { mSpinAcceleration = acceleration; }
  void setSpinAccelerationCenter(const math::Point& center) override { mSpinAccelerationCenter = center; }
  void setMass(float mass) override;
  // The setters count from 1 and getExtra from 0: a value given to setExtra1 is read with
  // getExtra(0).
  void setExtra1(float value) override { mExtra[0] = value; }
  void setExtra2(float value) override { mExtra[1] = value; }
  void setExtra3(float value) override { mExtra[2] = value; }
  void addAttachPointSet(float xWidth, float yWidth, const math::Point& center) override;

  const math::Point& getOrigin() const { return mOrigin; }
  const math::Vector& getInitialVelocity() const { return mInitialVelocity; }
  const math::Vector& getInitialSpin() const { return mInitialSpin; }
  const math::Point& getSpinCenter() const { return mSpinCenter; }
  const math::Vector& getLinearAcceleration() const { return mLinearAcceleration; }
  const math::Vector& getSpinAcceleration() const { return mSpinAcceleration; }
  const math::Point& getSpinAccelerationCenter() const { return mSpinAccelerationCenter; }
  float getMass() const { return mMass; }
  // The index is not checked; i must be 0, 1 or 2.
  float getExtra(int i) const { return mExtra[i]; }
  // A later addAttachPointSet may move the vector's storage, so references to single footprints do
  // not outlast it.
  const std::vector<Footprint>& getFootprints() const { return mFootprints; }

private:
  math::Point mOrigin;
  math::Vector mInitialVelocity{0.0f, 0.0f, 0.0f};
  math::Vector mInitialSpin{0.0f, 0.0f, 0.0f};
  math::Point mSpinCenter;
  math::Vector mLinearAcceleration{0.0f, 0.0f, 0.0f};
  math::Vector mSpinAcceleration{0.0f, 0.0f, 0.0f};
  math::Point mSpinAccelerationCenter;
  // A set-up that names no mass reads as 1, which meets the above-zero rule that setMass checks.
  float mMass = 1.0f;
  float mExtra[3] = {0.0f, 0.0f, 0.0f};
  std::vector<Footprint> mFootprints;
};

}  // namespace graphics

#endif
