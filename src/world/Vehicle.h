#ifndef QV_WORLD_VEHICLE_H
#define QV_WORLD_VEHICLE_H

#include "world/ComponentHolder.h"
#include "world/Moving.h"
#include "world/Thinking.h"

#include <memory>

class Chassis;
class VmData;

// One robot vehicle of a running scenario: a moving object whose class runs
// in a VehicleVM together with its chassis object and its components, whose
// physical components are mounted on its attach-point grids, and whose
// chassis decides each frame how it moves.
//
// A vehicle always has a chassis; a new one is a hovercraft with default
// dimensions until the arena gives it the kind its chassis class names.
class Vehicle : public Moving, public Thinking, public ComponentHolder {
public:
  Vehicle* asVehicle() override { return this; }
  enum ChassisType { kHovercraft = 0, kFourWheeled = 1, kTreaded = 2 };

  Vehicle();
  // A copy of the moving and holder parts with a fresh hovercraft chassis
  // and no machine.
  Vehicle(const Vehicle& other);
  Vehicle& operator=(const Vehicle&) = delete;
  // Leaves its team, tells each component VehicleDead, then the chassis and
  // the machine go, in that order.
  ~Vehicle() override;

  Visible* clone() const override { return new Vehicle(*this); }
  void setPosition(const math::Position& position) override { Moving::setPosition(position); }
  // The chassis's forces, friction and move; the kinematics integrate only
  // when the chassis did not move the vehicle itself.
  void updateKinematics(const double& time) override;
  void newVm() override;
  // The components' weight adds to the vehicle's own in its physics.
  void setTotalWeight(float weight) override;

  // Replaces the chassis by a new one of the type (0 hover, 1 four-wheeled,
  // 2 treaded; any other type is reported and gives a hovercraft). Wheel
  // base and length carry over.
  void setChassis(int type);
  Chassis* getChassis() const { return mChassis.get(); }
  // The chassis object of the vehicle's VehicleVM; the null value while the
  // machine is not one (before the vehicle class is loaded).
  const VmData& getChassisObject() const;

private:
  std::unique_ptr<Chassis> mChassis;
};

#endif
