#ifndef QV_WORLD_PHYSICSDATA_H
#define QV_WORLD_PHYSICSDATA_H

#include "graphics/PhysicsSink.h"
#include "util/Point.h"
#include "util/Vector.h"
#include "wiring/APGridList.h"
#include "wiring/AttachPointSet.h"

// The physical attributes of a model, read from its model file: the
// reference point, the initial motion, the mass and three coefficients, and
// the attach-point grids found in its polygons. Filled once when the model
// is read. The model reader fills it through the engine's physics sink.
class PhysicsData : public graphics::PhysicsSink {
public:
  PhysicsData() { resetDefaults(); }

  // Mass and coefficients 1.0, the four vectors zero; points and grids stay.
  void resetDefaults();

  void setOrigin(const math::Point& p) override { origin = p; }
  void setInitialVelocity(const math::Vector& v) override { initialVelocity = v; }
  void setInitialSpin(const math::Vector& v) override { initialSpin = v; }
  void setSpinCentre(const math::Point& p) { spinCentre = p; }
  void setAcceleration(const math::Vector& v) { acceleration = v; }
  void setSpinAcceleration(const math::Vector& v) override { spinAcceleration = v; }
  void setSpinAccelerationCentre(const math::Point& p) { spinAccelerationCentre = p; }
  // A mass not above 0 is reported and stored all the same; the moving
  // objects refuse it.
  void setMass(float newMass) override;
  void setCoefficientA(float value) { coefficientA = value; }
  void setCoefficientB(float value) { coefficientB = value; }
  void setCoefficientC(float value) { coefficientC = value; }

  // The sink's names for the same fields.
  void setSpinCenter(const math::Point& p) override { setSpinCentre(p); }
  void setLinearAcceleration(const math::Vector& v) override { setAcceleration(v); }
  void setSpinAccelerationCenter(const math::Point& p) override { setSpinAccelerationCentre(p); }
  void setExtra1(float value) override { setCoefficientA(value); }
  void setExtra2(float value) override { setCoefficientB(value); }
  void setExtra3(float value) override { setCoefficientC(value); }
  void addAttachPointSet(float xWidth, float yWidth, const math::Point& center) override {
    addAttachPoints(AttachPointSet(xWidth, yWidth, center));
  }

  const math::Point& getOrigin() const { return origin; }
  const math::Vector& getInitialVelocity() const { return initialVelocity; }
  const math::Vector& getInitialSpin() const { return initialSpin; }
  const math::Point& getSpinCentre() const { return spinCentre; }
  const math::Vector& getAcceleration() const { return acceleration; }
  const math::Vector& getSpinAcceleration() const { return spinAcceleration; }
  const math::Point& getSpinAccelerationCentre() const { return spinAccelerationCentre; }
  float getMass() const { return mass; }
  float getCoefficientA() const { return coefficientA; }
  float getCoefficientB() const { return coefficientB; }
  float getCoefficientC() const { return coefficientC; }

  APGridList& getAPGridList() { return mGrids; }
  const APGridList& getAPGridList() const { return mGrids; }
  // An attach-point footprint read from the model.
  void addAttachPoints(const AttachPointSet& set) { mGrids.addAttachPointSet(set); }

private:
  math::Point origin;
  math::Vector initialVelocity{0.0f, 0.0f, 0.0f};
  math::Vector initialSpin{0.0f, 0.0f, 0.0f};
  math::Point spinCentre;
  math::Vector acceleration{0.0f, 0.0f, 0.0f};
  math::Vector spinAcceleration{0.0f, 0.0f, 0.0f};
  math::Point spinAccelerationCentre;
  float mass = 1.0f;
  float coefficientA = 1.0f;
  float coefficientB = 1.0f;
  float coefficientC = 1.0f;
  APGridList mGrids;
};

#endif
