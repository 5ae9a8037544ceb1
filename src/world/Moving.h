#ifndef QV_WORLD_MOVING_H
#define QV_WORLD_MOVING_H

#include "util/Point.h"
#include "util/Position.h"
#include "util/Vector.h"
#include "world/Kinematics.h"
#include "world/Visible.h"

class PhysicsData;

// A world object that moves under physics: a Visible that forwards its
// position to its kinematics, projects its motion each frame, answers
// collisions with impulses and keeps its last position inside the arena.
//
// Masses stay positive: the weight and the moment of inertia refuse values
// not greater than 0, the added weight negative values and values that
// would leave the total mass at or below 0 (error line, old value kept).
class Moving : public Visible {
public:
  // Restitution against standing objects and between movers.
  static constexpr float kStaticRestitution = 1.9f;
  static constexpr float kMovingRestitution = 1.8f;
  // The speed at which a contact point is pushed away from an obstacle.
  static constexpr float kSeparationSpeed = 0.075f;

  Moving* asMoving() override { return this; }
  // Approach speeds above this are logged.
  static constexpr float kReportedApproach = 0.005f;
  // Levers shorter than this (squared) are replaced by the bounding radius.
  static constexpr float kMinLeverSquared = 0.001f;
  static constexpr int kContactFrames = 2;

  Moving() = default;
  Moving(const Moving&) = default;
  ~Moving() override = default;

  Visible* clone() const override { return new Moving(*this); }
  bool respondToArena(Arena* arena, CollisionData& data) override;
  bool respondToVisible(Visible& other, CollisionData& data) override;
  using Visible::addModel;
  int addModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
               graphics::Structure* loaded) override;
  int addVisModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                  graphics::Structure* loaded) override;
  // Placing a mover also makes the place its last good position, so that a
  // reset in its first frame puts it back there.
  void setPosition(const math::Position& position) override;
  math::Position getPosition() override { return mKinematics.getPosition(); }
  math::Position getAbsolutePosition() override { return mKinematics.getPosition(); }
  const math::Position& getPositionRef() override { return mKinematics.getPosition(); }

  virtual float getTime() const { return static_cast<float>(mKinematics.getTickTime()); }
  virtual void setTime(float time) { mKinematics.setTickTime(time); }
  virtual void projectMotion(const double& time);
  // The Visible part and both snapshots take the current kinematics
  // position; the last good position stays.
  virtual void syncVisiblePosition() { placeAt(mKinematics.getPosition()); }
  virtual void FinalizeKinematics();
  virtual void resetToLastGoodPosition() { mKinematics.restoreGoodPosition(); }
  virtual void clearForces();
  virtual bool setWeight(const float& weight);
  virtual float getWeight() const { return mKinematics.getBodyMass(); }
  virtual bool setAddedWeight(const float& weight);
  virtual float getAddedWeight() const { return mKinematics.getChildMass(); }
  virtual float getTotalWeight() const { return mKinematics.getTotalMass(); }
  virtual bool setMomentOfInertia(const float& inertia);
  virtual void setMotion(const PhysicsData& physics);
  virtual void updateKinematics(const double& time) { mKinematics.update(time); }
  virtual bool isInContact() const { return mContactCounter != 0; }
  virtual void setInContact(bool inContact);

  Kinematics& getKinematics() { return mKinematics; }
  int getContactCounter() const { return mContactCounter; }
  math::Vector getVelocity() const { return mKinematics.getVelocity(); }
  void setVelocity(const math::Vector& velocity) { mKinematics.setVelocity(velocity); }
  math::Vector getAngularVelocity() const { return math::Vector(0.0f, 0.0f, mKinematics.getVRotational()); }
  // The yaw rate becomes the vector's z; x and y are ignored.
  void setAngularVelocity(const math::Vector& velocity);
  math::Vector getVelocityDirection() const;
  math::Vector getAngularVelocityDirection() const;
  // The velocity of a point given in the body frame.
  math::Vector getPointVelocity(const math::Point& bodyPoint) const { return mKinematics.getPointVelocity(bodyPoint); }
  void applyLocalForce(const math::Vector& forceNormal, const float& magnitude, const math::Point& pointOfForce) {
    mKinematics.ApplyLocalForce(forceNormal, magnitude, pointOfForce);
  }
  bool respondToStatic(Visible* other, CollisionData& data);
  bool respondToMoving(Moving* other, CollisionData& data);
  // Moves the object, its box and its parts by the offset, its motion left
  // as it is (the place is not recorded as a good one).
  void pushBy(const math::Vector& offset);

private:
  void placeAt(const math::Position& position);
  // The contact point in the body frame and its lever (bounding radius
  // when the point is too close to the centre).
  void contactLever(const math::Point& worldPoint, math::Point& bodyPoint, math::Vector& lever);
  // Box and matrices again after a response moved the object, for its
  // components as well.
  void refreshAfterResponse();
  // The answer to two movers whose centres share one spot.
  static void separateOnOneSpot(Moving& A, Moving& B, math::Vector N, double T);

  int mContactCounter = 0;
  Kinematics mKinematics;
};

#endif
