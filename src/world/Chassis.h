#ifndef QV_WORLD_CHASSIS_H
#define QV_WORLD_CHASSIS_H

#include "util/Vector.h"

class Kinematics;
class Vehicle;
class VirtualMachine;
class VmData;

// How a vehicle moves: each frame its vehicle asks the chassis to add its
// forces and its friction, then to move the vehicle; a chassis that moved
// the vehicle itself answers true, and the kinematics' own integration is
// skipped for that step. The time handed to the three steps is the world
// time the motion is being advanced to; each kind derives its own step.
//
// A chassis knows its vehicle (not owned) and its dimensions: the wheel
// base (the width between wheels or treads), the length (wheel base of the
// bicycle model of the wheeled kind) and a third dimension, the height of a
// hover hull.
class Chassis {
public:
  static constexpr float kDefaultWheelBase = 0.3f;
  static constexpr float kDefaultLength = 0.4f;
  static constexpr float kDefaultThirdDimension = 0.2f;

  Chassis() = default;
  Chassis(const Chassis&) = default;
  Chassis& operator=(const Chassis&) = default;
  virtual ~Chassis() = default;

  // Reads what the kind needs from the chassis class; nothing by default.
  virtual void initFromClass(VirtualMachine* vm, const VmData& chassisObject);
  virtual void applyForces(double time) = 0;
  virtual bool moveParent(double time) = 0;
  virtual void applyFriction(double time) = 0;

  void setParent(Vehicle* newParent);
  Vehicle* getParent() const { return mParent; }
  float getWheelBase() const { return mWheelBase; }
  // A value not greater than 0 is reported and stored all the same.
  void setWheelBase(float newWheelBase);
  float getLength() const { return mLength; }
  void setLength(float newLength);
  float getThirdDimension() const { return mThirdDimension; }
  void setThirdDimension(float value) { mThirdDimension = value; }

  // The parent's net force without its vertical part, and that force over
  // the parent's total mass; zero without a parent.
  math::Vector getParentForce() const;
  math::Vector getParentAcceleration() const;

protected:
  // The parent's kinematics; null, after the failed condition went to the
  // assertion handler under the source's name, when there is no parent.
  Kinematics* parentKinematics(const char* source, int line, const char* condition) const;

  Vehicle* mParent = nullptr;
  float mWheelBase = kDefaultWheelBase;
  float mLength = kDefaultLength;
  float mThirdDimension = kDefaultThirdDimension;
};

#endif
