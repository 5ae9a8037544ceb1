#ifndef QV_WORLD_HOVERCRAFT_H
#define QV_WORLD_HOVERCRAFT_H

#include "world/Chassis.h"

// The chassis of hover vehicles. It has no drive of its own (thrusters push
// the vehicle through scripts); it adds only resistance: drag on the front
// and side faces of its hull, drag against the yaw rate, and a friction
// that removes a speed-dependent share of the velocity. The kinematics then
// integrate as for any mover. Its hull is wheel base wide, length long and
// third dimension high; the drag constant comes from the chassis class.
class Hovercraft : public Chassis {
public:
  static constexpr float kDefaultDragConstant = 1.0f;
  // The side face's angle (a little short of a right angle).
  static constexpr float kSideFaceAngle = 1.57075f;
  // Slower than this gets no friction.
  static constexpr float kMinFrictionSpeed = 0.01f;

  Hovercraft() = default;

  // Asks the chassis class's getDragConstant; a failed call keeps the value.
  void initFromClass(VirtualMachine* vm, const VmData& chassisObject) override;
  void applyForces(double time) override;
  bool moveParent(double) override { return false; }
  void applyFriction(double time) override;

  void setDragConstant(float value) { dragConstant = value; }
  float getDragConstant() const { return dragConstant; }

private:
  float dragConstant = kDefaultDragConstant;
};

#endif
